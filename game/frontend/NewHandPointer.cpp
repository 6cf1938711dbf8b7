/*
 * Builds the two parts of a tutorial pointer, a blinking button and a looping finger, and hands
 * them back without a parent. The caller places them and adds them to its own node, as
 * SelectStageScene does. Neither function keeps any state, so taking the parts away again is the
 * caller's job too.
 */
#include "game/frontend/NewHandPointer.h"

#include "engine/core/FadeIn.h"
#include "engine/core/FadeOut.h"
#include "engine/core/RepeatForever.h"
#include "engine/core/Sequence.h"
#include "engine/ui/ActionTimeline.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutReader.h"

engine::ui::Button* NewHandPointer::createFrame(const std::string& picture, const engine::Vec2& anchor,
                                                const engine::Vec2& scale, std::function<void()> onUp,
                                                std::function<void()> onDown) {
    auto* frame = engine::ui::Button::create(picture);
    frame->setAnchorPoint(anchor);
    frame->setScale(scale.x, scale.y);
    frame->setSwallowTouches(false);
    frame->setTouchEnabled(true);
    // One blink lasts 0.8 s: 0.4 s in, then 0.4 s out.
    frame->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::FadeIn::create(0.4f), engine::FadeOut::create(0.4f)})));
    // Both callbacks are moved into the listener, so they live as long as it does; an empty one is
    // skipped.
    frame->addTouchEventListener([onUp = std::move(onUp), onDown = std::move(onDown)](
                                     engine::Ref*, engine::ui::Widget::TouchEventType type) {
        if (type == engine::ui::Widget::TouchEventType::BEGAN && onDown) onDown();
        if (type == engine::ui::Widget::TouchEventType::ENDED && onUp) onUp();
    });
    return frame;
}

engine::Node* NewHandPointer::createFinger() {
    engine::Node* finger = engine::ui::LayoutReader::createNode("effect/finger");
    finger->setName("finger");
    if (engine::ui::ActionTimeline* loop = engine::ui::LayoutReader::createTimeline("effect/finger")) {
        finger->runAction(loop);
        loop->gotoFrameAndPlay(0, true);
    }
    return finger;
}
