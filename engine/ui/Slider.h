#pragma once
// A slider: a bar picture, a progress picture shown from the left up to the percent, and a ball
// at the percent. Touching the bar (or the ball) moves the percent to the touch and dragging
// follows it; every change made by touch reports ON_PERCENTAGE_CHANGED (setPercent from code
// reports nothing). Percent is a whole number 0..100.

#include <functional>
#include <string>

#include "engine/ui/Widget.h"

namespace engine::ui {

class Slider : public Widget {
public:
    enum class EventType { ON_PERCENTAGE_CHANGED, ON_SLIDEBALL_DOWN, ON_SLIDEBALL_UP, ON_SLIDEBALL_CANCEL };
    using Callback = std::function<void(Ref* sender, EventType type)>;

    [[nodiscard]] static Slider* create();
    [[nodiscard]] static Slider* create(const std::string& bar, const std::string& ballNormal);
    bool init() override;

    void loadBarTexture(const std::string& picture);
    void loadProgressBarTexture(const std::string& picture);
    void loadSlidBallTextures(const std::string& normal, const std::string& pressed = {},
                              const std::string& disabled = {});
    [[nodiscard]] const std::string& getBarTexture() const { return _bar; }
    [[nodiscard]] const std::string& getProgressBarTexture() const { return _progress; }
    [[nodiscard]] const std::string& getBallTexture() const { return _ballNormal; }

    void setPercent(int percent);
    [[nodiscard]] int getPercent() const { return _percent; }
    void addEventListener(Callback callback) { _callback = std::move(callback); }
    void setContentSize(const Size& size) override;

    // The percent a world point stands for (its x along the bar).
    [[nodiscard]] int percentAt(const Vec2& worldPoint) const;
    // The ball's centre in local space.
    [[nodiscard]] Vec2 getBallPosition() const;
    // The bar, widened by half the ball on each side and to the ball's height.
    [[nodiscard]] bool hitTest(const Vec2& worldPoint) const override;

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;
    [[nodiscard]] const char* getWidgetType() const override { return "Slider"; }

protected:
    Slider() = default;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;
    void moveTo(const Vec2& worldPoint);
    void fire(EventType type);
    [[nodiscard]] Size ballSize() const;

    std::string _bar;
    std::string _progress;
    std::string _ballNormal;
    std::string _ballPressed;
    std::string _ballDisabled;
    int _percent = 0;
    bool _sizeSet = false;
    Callback _callback;
};

} // namespace engine::ui
