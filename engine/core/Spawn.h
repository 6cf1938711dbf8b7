/*
 * Declares the parallel counterpart of a sequence: the factories gather the children into one
 * vector and hand it to initWithActions, which keeps the non-null ones. The overrides then pass
 * start, update and stop on to those children.
 */
#pragma once
// Runs actions at the same time on the same node; it lasts as long as the longest.

#include <initializer_list>
#include <type_traits>
#include <vector>

#include "engine/core/ActionInterval.h"

namespace engine {

class Spawn : public ActionInterval {
public:
    [[nodiscard]] static Spawn* create(std::initializer_list<FiniteTimeAction*> actions);
    [[nodiscard]] static Spawn* create(const std::vector<FiniteTimeAction*>& actions);
    template <typename... Rest> static Spawn* create(FiniteTimeAction* first, Rest... rest) {
        std::vector<FiniteTimeAction*> v{first};
        (pushIfAction(v, rest), ...);
        return create(v);
    }
    [[nodiscard]] static Spawn* createWithTwoActions(FiniteTimeAction* a, FiniteTimeAction* b) {
        return create({a, b});
    }

    ~Spawn() override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    [[nodiscard]] Spawn* clone() const override;

protected:
    // A literal nullptr has its own type and is dropped at compile time; a null action pointer is
    // dropped at run time.
    template <typename A> static void pushIfAction(std::vector<FiniteTimeAction*>& v, A a) {
        if constexpr (!std::is_same_v<A, std::nullptr_t>) {
            if (a) v.push_back(a);
        }
    }
    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);

    std::vector<FiniteTimeAction*> _actions; // retained
    // Same length and order as _actions; true once that child has ended in this run.
    std::vector<bool> _finished;
};

} // namespace engine
