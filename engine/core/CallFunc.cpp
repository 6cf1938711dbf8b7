#include "engine/core/CallFunc.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> fn) {
    auto* a = new CallFunc();
    a->_fn = std::move(fn);
    a->autorelease();
    return a;
}

void CallFunc::update(float) {
    if (!_fn) return;
    // A copy: the function may end up releasing the action that holds it.
    std::function<void()> fn = _fn;
    fn();
}

CallFunc* CallFunc::clone() const {
    return CallFunc::create(_fn);
}

} // namespace engine
