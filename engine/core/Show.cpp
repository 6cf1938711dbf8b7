/*
 * Shows the target on update and ignores the progress value; without a target it does nothing.
 */
#include "engine/core/Show.h"

#include "engine/core/Node.h"

namespace engine {

Show* Show::create() {
    auto* a = new Show();
    a->autorelease();
    return a;
}

void Show::update(float) {
    if (_target) _target->setVisible(true);
}

Show* Show::clone() const {
    return Show::create();
}

} // namespace engine
