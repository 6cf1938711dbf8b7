/*
 * Creation sets all three points alike, so the first delta is zero; each move shifts the current
 * point into the previous one.
 */
#include "engine/core/Touch.h"

namespace engine {

Touch* Touch::create(int id, const Vec2& location) {
    auto* t = new Touch();
    t->_id = id;
    t->_location = t->_previous = t->_start = location;
    t->autorelease();
    return t;
}

void Touch::setTouchInfo(int id, const Vec2& location) {
    _id = id;
    _previous = _location;
    _location = location;
}

} // namespace engine
