#pragma once
// Blinks a node `blinks` times over a duration (hidden in the first half of each blink, shown in
// the second). When it ends or is stopped the node has the visibility it had at the start.

#include "engine/core/ActionInterval.h"

namespace engine {

class Blink : public ActionInterval {
public:
    [[nodiscard]] static Blink* create(float duration, int blinks);
    void startWithTarget(Node* target) override;
    void update(float t) override;
    void stop() override;
    [[nodiscard]] Blink* clone() const override;

protected:
    bool initWithDuration(float duration, int blinks);
    int _blinks = 1;
    bool _originalVisible = true;
};

} // namespace engine
