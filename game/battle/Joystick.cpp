/*
 * Turns a finger's offset from the stick's centre into one of eight directions and passes it to a
 * callback. A listener added by onRun feeds the touch handlers: a touch that begins sets
 * _touchActive, moves are measured from the node's origin and pinned to the circle once they reach
 * it, and the end goes back to DEFAULT. Evaluated moves report even an unchanged direction, while
 * a reset reports only a real change. Radii and auto position must be set after initWithJoystick,
 * which clears them; onDisable also drops the circle and auto position, but not the dead zone.
 */
#include "game/battle/Joystick.h"

#include <cmath>

#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerTouchOneByOne.h"
#include "engine/core/Sprite.h"
#include "engine/core/Touch.h"

using engine::Vec2;

Joystick* Joystick::create(const std::string& backgroundPicture, const std::string& dotPicture) {
    auto* stick = new Joystick();
    if (stick->initWithJoystick(backgroundPicture, dotPicture)) {
        stick->autorelease();
        return stick;
    }
    delete stick;
    return nullptr;
}

Joystick::~Joystick() {
    if (_listener) {
        if (auto* dispatcher = getEventDispatcher()) dispatcher->removeEventListener(_listener);
        _listener->release();
        _listener = nullptr;
    }
}

bool Joystick::initWithJoystick(const std::string& backgroundPicture, const std::string& dotPicture) {
    if (!Layer::init()) return false;
    _background = engine::Sprite::create(backgroundPicture);
    _dot = engine::Sprite::create(dotPicture);
    // Both sprites sit on the node's origin, so a touch converted to node space is directly its
    // offset from the centre. They stay hidden until a touch is taken.
    for (auto* sprite : {_background, _dot}) {
        sprite->setVisible(false);
        sprite->setOpacity(150);
        sprite->setPosition(Vec2(0, 0));
    }
    addChild(_background, 0);
    addChild(_dot, 1);
    _dieRadius = 0.f;
    _dieRadiusSet = false;
    _failRadius = 0.f;
    _autoPosition = false;
    _dotClamped = false;
    _touchActive = false;
    _canTouch = true;
    _direction = DEFAULT;
    return true;
}

void Joystick::setDieRadius(float radius) {
    _dieRadius = radius;
    _dieRadiusSet = true;
}

void Joystick::setCanTouch(bool canTouch) {
    // Only switching off under a held finger needs the cleanup. Clearing _touchActive makes the
    // rest of that touch's moves do nothing, and switching on again does not revive it: a new
    // touch has to begin.
    _canTouch = canTouch;
    if (canTouch || !_touchActive) return;
    _touchActive = false;
    _dotClamped = false;
    _dot->setPosition(Vec2(0, 0));
    resetState();
}

void Joystick::setVisibleJoystick(bool visible) {
    _background->setVisible(visible);
    _dot->setVisible(visible);
}

void Joystick::onRun() {
    auto* dispatcher = getEventDispatcher();
    // A second call while listening does nothing, so handlers are never registered twice. The
    // retain keeps the pointer valid for the later removal and is paired with the release in
    // onDisable or the destructor.
    if (!dispatcher || _listener) return;
    _listener = engine::EventListenerTouchOneByOne::create();
    _listener->retain();
    _listener->setSwallowTouches(false);
    _listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    _listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    _listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    _listener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchCancelled(t, e); };
    dispatcher->addEventListenerWithSceneGraphPriority(_listener, this);
}

void Joystick::onDisable() {
    if (_listener) {
        if (auto* dispatcher = getEventDispatcher()) dispatcher->removeEventListener(_listener);
        _listener->release();
        _listener = nullptr;
    }
    _dieRadiusSet = false;
    _autoPosition = false;
    _dotClamped = false;
}

JoystickEnum Joystick::directionForAngle(float a, JoystickEnum previous) {
    // Sector edges are exclusive: a finger exactly on one keeps the last direction. Straight left
    // (atan2 gives +-180, which in float may come out a hair beyond) is taken as left, or the
    // stick could never report left for a finger level with its centre.
    if (a > -22.5f && a < 22.5f) return D_RIGHT;
    if (a > 22.5f && a < 67.5f) return D_RIGHT_UP;
    if (a > 67.5f && a < 112.5f) return D_UP;
    if (a > 112.5f && a < 157.5f) return D_LEFT_UP;
    if (a > 157.5f || a < -157.5f) return D_LEFT;
    if (a > -157.5f && a < -112.5f) return D_LEFT_DOWN;
    if (a > -112.5f && a < -67.5f) return D_DOWN;
    if (a > -67.5f && a < -22.5f) return D_RIGHT_DOWN;
    // Reached on an exact edge: at 22.5 a stick that pointed right stays right, and one at DEFAULT
    // stays at DEFAULT.
    return previous;
}

void Joystick::toStick(JoystickEnum direction, int& stickX, int& stickY) {
    switch (direction) {
    case D_UP:
        stickX = 0, stickY = 1;
        break;
    case D_DOWN:
        stickX = 0, stickY = -1;
        break;
    case D_LEFT:
        stickX = -1, stickY = 0;
        break;
    case D_RIGHT:
        stickX = 1, stickY = 0;
        break;
    case D_LEFT_UP:
        stickX = -1, stickY = 1;
        break;
    case D_LEFT_DOWN:
        stickX = -1, stickY = -1;
        break;
    case D_RIGHT_UP:
        stickX = 1, stickY = 1;
        break;
    case D_RIGHT_DOWN:
        stickX = 1, stickY = -1;
        break;
    default:
        stickX = 0, stickY = 0;
        break;
    }
}

void Joystick::changeAngle(const Vec2& v) {
    // The factor is 180 / pi, radians to degrees. For v = (10, 10) the angle is 45, which gives
    // D_RIGHT_UP.
    float a = std::atan2(v.y, v.x) * 57.29578f;
    _direction = directionForAngle(a, _direction);
    callDirectionFun();
}

void Joystick::callDirectionFun() {
    if (_callback) _callback(_direction);
}

void Joystick::resetState() {
    // The guard keeps DEFAULT from being reported twice, for example when the finger lifts after
    // setCanTouch(false) has already reset the stick.
    if (_direction != DEFAULT) {
        _direction = DEFAULT;
        callDirectionFun();
    }
}

void Joystick::setTouchDotPosition(const Vec2& v, const Vec2& dotPosition) {
    _dot->setPosition(dotPosition);
    // The finger's offset v decides here, not the dot's place. A dead zone radius of 0 switches
    // the check off.
    if (_failRadius > 0.f && v.length() < _failRadius)
        resetState();
    else
        changeAngle(v);
}

bool Joystick::onTouchBegan(engine::Touch* touch, engine::Event*) {
    Vec2 p = touch->getLocation();
    // The limit is tested in screen coordinates, before any conversion. Returning false means the
    // dispatcher sends this listener no moves or end for the touch.
    if (!(p.x < kTouchLimit && p.y < kTouchLimit) || !_canTouch) return false;
    setVisibleJoystick(true);
    _touchActive = true;
    Vec2 v = convertToNodeSpace(p);
    if (_autoPosition) {
        // The stick jumps under the finger; the direction comes with the first move.
        setPosition(getPosition() + v);
        _dot->setPosition(Vec2(0, 0));
        return true;
    }
    // A touch outside the circle is refused, so the visibility and the active flag set above are
    // taken back.
    if (_dieRadiusSet && v.length() > _dieRadius) {
        setVisibleJoystick(false);
        _touchActive = false;
        return false;
    }
    _dot->setPosition(v);
    if (v.length() > _failRadius) changeAngle(v);
    return true;
}

void Joystick::onTouchMoved(engine::Touch* touch, engine::Event*) {
    if (!_touchActive || !_canTouch) return;
    Vec2 p = touch->getLocation();
    Vec2 v = convertToNodeSpace(p);
    // Inside the circle the dot is shifted by the touch's delta, while the direction comes from v.
    if (_dieRadiusSet && v.length() < _dieRadius) {
        if (_dotClamped) {
            _dot->setPosition(v);
            _dotClamped = false;
        }
        setTouchDotPosition(v, _dot->getPosition() + touch->getDelta());
    } else if (_dieRadiusSet) {
        _dotClamped = true;
        // With a radius of 50 and v = (60, 80), length 100, w is (30, 40). With auto position the
        // stick then moves by v - w = (30, 40), which leaves the finger 50 from the centre again.
        Vec2 w = v.getNormalized() * _dieRadius;
        _dot->setPosition(w);
        // The stick is dragged along so the finger stays on its circle.
        if (_autoPosition) setPosition(getPosition() + (v - w));
        changeAngle(v);
    } else {
        setTouchDotPosition(v, _dot->getPosition() + touch->getDelta());
    }
}

// Runs even when the touch was already dropped by setCanTouch(false), and is then what hides the
// sprites.
void Joystick::onTouchEnded(engine::Touch*, engine::Event*) {
    setVisibleJoystick(false);
    _dot->setPosition(Vec2(0, 0));
    _touchActive = false;
    _dotClamped = false;
    resetState();
}

void Joystick::onTouchCancelled(engine::Touch* touch, engine::Event* event) {
    onTouchEnded(touch, event);
}
