#pragma once
// Runs actions one after the other. Each runs on the same node; an instant one between two
// others happens exactly when the earlier one ends. When a step ends several of them (a long dt),
// every one of them is finished in order.
//
//   node->runAction(Sequence::create({MoveTo::create(1, p), CallFunc::create(done)}));
//   node->runAction(Sequence::create(a, b, c, nullptr));

#include <initializer_list>
#include <type_traits>
#include <vector>

#include "engine/core/ActionInterval.h"

namespace engine {

class Sequence : public ActionInterval {
public:
    // Null entries are skipped; an empty list makes a sequence that is done at once.
    [[nodiscard]] static Sequence* create(std::initializer_list<FiniteTimeAction*> actions);
    [[nodiscard]] static Sequence* create(const std::vector<FiniteTimeAction*>& actions);
    // The list-ending nullptr is optional.
    template <typename... Rest> static Sequence* create(FiniteTimeAction* first, Rest... rest) {
        std::vector<FiniteTimeAction*> v{first};
        (pushIfAction(v, rest), ...);
        return create(v);
    }
    [[nodiscard]] static Sequence* createWithTwoActions(FiniteTimeAction* a, FiniteTimeAction* b) {
        return create({a, b});
    }

    ~Sequence() override;
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    [[nodiscard]] Sequence* clone() const override;

    [[nodiscard]] const std::vector<FiniteTimeAction*>& getActions() const { return _actions; }

protected:
    template <typename A> static void pushIfAction(std::vector<FiniteTimeAction*>& v, A a) {
        if constexpr (!std::is_same_v<A, std::nullptr_t>) {
            if (a) v.push_back(a);
        }
    }
    bool initWithActions(const std::vector<FiniteTimeAction*>& actions);

    std::vector<FiniteTimeAction*> _actions; // retained
    std::vector<float> _starts;              // start time of each action within the sequence
    size_t _current = 0;                     // the action now running (or next to start)
    bool _currentStarted = false;
};

} // namespace engine
