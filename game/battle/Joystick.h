#pragma once
// The floating stick that moves the hero. It appears under the finger when the left part of the
// screen is touched, follows the finger when it is dragged past the stick's circle, turns the
// finger's direction into one of eight directions and reports every direction to the battle
// through a callback (the battle turns it into the stick x and y of the hero's walk).

#include <functional>
#include <string>

#include "engine/core/Layer.h"
#include "engine/core/Types.h"
#include "game/foundation/Qeb_Utility.h"

namespace engine {
class EventListenerTouchOneByOne;
class Sprite;
class Touch;
} // namespace engine

// The eight directions and "none".
enum JoystickEnum {
    DEFAULT = 0,
    D_UP = 1,
    D_DOWN = 2,
    D_LEFT = 3,
    D_RIGHT = 4,
    D_LEFT_UP = 5,
    D_LEFT_DOWN = 6,
    D_RIGHT_UP = 7,
    D_RIGHT_DOWN = 8,
};

class Joystick : public engine::Layer, public Qeb_Utility {
public:
    // Only touches that start left of and below this point are taken by the stick.
    static constexpr float kTouchLimit = 500.f;

    [[nodiscard]] static Joystick* create(const std::string& backgroundPicture,
                                          const std::string& dotPicture);
    bool initWithJoystick(const std::string& backgroundPicture, const std::string& dotPicture);
    ~Joystick() override;

    void setDirectionCallback(std::function<void(JoystickEnum)> callback) { _callback = std::move(callback); }
    void setDieRadius(float radius);
    void setFailRadius(float radius) { _failRadius = radius; }
    void setAutoPosition(bool autoPosition) { _autoPosition = autoPosition; }
    void setVisibleJoystick(bool visible);
    // Switched off with a finger on it (a tutorial pointer takes over), the stick lets go of its
    // direction: the hero stops instead of walking on by itself until the finger is lifted.
    void setCanTouch(bool canTouch);
    [[nodiscard]] bool getCanTouch() const { return _canTouch; }

    // Starts (stops) listening to touches.
    void onRun();
    void onDisable();

    // Direction from a vector in the stick's coordinates, then the callback.
    void changeAngle(const engine::Vec2& v);
    void callDirectionFun();
    // Back to "none" (with the callback) unless it already is.
    void resetState();
    // Puts the dot at dotPosition; inside the dead zone the direction is reset.
    void setTouchDotPosition(const engine::Vec2& v, const engine::Vec2& dotPosition);

    // The direction whose sector holds the angle (degrees, as atan2 gives them); an angle on a
    // sector edge keeps `previous`.
    static JoystickEnum directionForAngle(float degrees, JoystickEnum previous);
    // What the battle makes of a direction: stick x and y, each -1, 0 or 1.
    static void toStick(JoystickEnum direction, int& stickX, int& stickY);

    [[nodiscard]] JoystickEnum getDirection() const { return _direction; }
    [[nodiscard]] bool isTouchActive() const { return _touchActive; }
    [[nodiscard]] engine::Sprite* getBackgroundSprite() const { return _background; }
    [[nodiscard]] engine::Sprite* getDotSprite() const { return _dot; }

    // The stick's touch handlers (also what its listener calls).
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

protected:
    Joystick() = default;

private:
    std::function<void(JoystickEnum)> _callback;
    float _dieRadius = 0.f;
    bool _dieRadiusSet = false;
    float _failRadius = 0.f;
    bool _autoPosition = false;
    bool _dotClamped = false;
    bool _touchActive = false;
    bool _canTouch = true;
    JoystickEnum _direction = DEFAULT;
    engine::Sprite* _background = nullptr;                   // child, z 0
    engine::Sprite* _dot = nullptr;                          // child, z 1
    engine::EventListenerTouchOneByOne* _listener = nullptr; // registered while running
};
