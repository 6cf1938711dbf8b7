/*
 * Hides the target on each update whatever the progress value, and does nothing without a target.
 */
#include "engine/core/Hide.h"

#include "engine/core/Node.h"

namespace engine {

Hide* Hide::create() {
    auto* a = new Hide();
    a->autorelease();
    return a;
}

void Hide::update(float) {
    if (_target) _target->setVisible(false);
}

Hide* Hide::clone() const {
    return Hide::create();
}

} // namespace engine
