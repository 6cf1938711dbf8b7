/*
 * Builds the tutorial pointer's node tree for a screen and takes it down again. show() picks scale
 * and finger offset from the frame's file name, wires the touch listener and adds the tree to the
 * screen, where find() later reaches it by tag. remove() and the listener share the name
 * kRetiredName: remove() sets it on a pointer whose button is held, and the listener deletes the
 * node once that touch ends.
 */
#include "game/partners/PartnerScreenGuide.h"

#include "engine/core/FadeIn.h"
#include "engine/core/FadeOut.h"
#include "engine/core/Ref.h"
#include "engine/core/RepeatForever.h"
#include "engine/core/Sequence.h"
#include "engine/core/Sprite.h"
#include "engine/ui/ActionTimeline.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutReader.h"
#include "game/foundation/QebSaveData.h"
#include "game/profile/PlayerInfoMgr.h"

namespace {

constexpr const char* kRetiredName = "retiredGuide";

struct FrameLook {
    float scaleX, scaleY;
    engine::Vec2 finger; // from the button's lower-left corner
};

// Falls back to the unscaled look for a frame name not listed, so another frame picture still gets
// a finger, placed at (10, -65).
FrameLook lookOf(const std::string& frame) {
    if (frame == PartnerScreenGuide::kCloseFrame) return {0.71f, 0.71f, {-10, -100}};
    if (frame == "newHandGuide_frame6.png") return {0.7f, 0.68f, {10, -85}};
    if (frame == "newHandGuide_frame5.png") return {1.5f, 1.5f, {10, -65}};
    return {1.f, 1.f, {10, -65}};
}

} // namespace

engine::Node* PartnerScreenGuide::show(engine::Node* screen, const Spec& spec, Handler handler) {
    if (!screen) return nullptr;
    const FrameLook look = lookOf(spec.frame);
    engine::Node* guide = engine::Node::create();
    guide->setPosition(spec.position);
    guide->setTag(spec.frame == kCloseFrame ? kCloseTag : kTag);
    guide->setName("newHandGuide");

    auto* button = engine::ui::Button::create(spec.frame);
    button->setName("newHandGuideBtn");
    button->setTag(kButtonTag);
    button->setAnchorPoint(engine::Vec2(0, 0));
    button->setScale(look.scaleX, look.scaleY);
    // One blink lasts 0.8 seconds, 0.4 out and 0.4 in, and repeats for as long as the button is
    // there.
    button->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::FadeOut::create(0.4f), engine::FadeIn::create(0.4f))));
    button->setTouchEnabled(true);
    button->setSwallowTouches(spec.swallow);
    if (spec.swallow) {
        button->addTouchEventListener([guide, handler](engine::Ref* sender, Phase phase) {
            // The handler may close the screen and with it the pointer.
            engine::RefPtr<engine::Node> keep(guide);
            // The handler runs before the name is checked, so a pointer it retires during this
            // very ENDED call is still removed by the lines below.
            if (handler) handler(sender, phase);
            // A pointer retired during its own touch leaves when that touch is over.
            if ((phase == Phase::ENDED || phase == Phase::CANCELLED) && guide->getName() == kRetiredName)
                guide->removeFromParent();
        });
    }
    guide->addChild(button);

    const std::string fingerLayout = "effect/finger";
    // When createNode() returns null the pointer is shown without its finger; the frame button is
    // already in place.
    if (engine::Node* finger = engine::ui::LayoutReader::createNode(fingerLayout)) {
        finger->setName("finger");
        finger->setAnchorPoint(engine::Vec2(0, 0));
        finger->setPosition(look.finger);
        if (engine::ui::ActionTimeline* loop = engine::ui::LayoutReader::createTimeline(fingerLayout)) {
            finger->runAction(loop);
            loop->gotoFrameAndPlay(0, true);
        }
        guide->addChild(finger, kFingerZOrder);
    }
    if (!spec.textPicture.empty()) {
        engine::Sprite* hint = engine::Sprite::create(spec.textPicture);
        hint->setName("hint");
        // The hint starts at its point and reads rightwards (its tail points back at the frame),
        // so a pointer near the left edge keeps its words on the screen.
        hint->setAnchorPoint(engine::Vec2(0.f, 0.5f));
        hint->setPosition(spec.textPosition);
        guide->addChild(hint);
    }
    screen->addChild(guide, kZOrder);
    return guide;
}

engine::Node* PartnerScreenGuide::find(engine::Node* screen, int tag) {
    return screen ? screen->getChildByTag(tag) : nullptr;
}

void PartnerScreenGuide::remove(engine::Node* guide) {
    if (!guide) return;
    auto* button = dynamic_cast<engine::ui::Widget*>(guide->getChildByTag(kButtonTag));
    if (button && button->isHighlighted()) {
        // Tag -1 hides the retired node from find(), so show() can add a successor under the same
        // tag at once, while the name tells the listener to delete this one.
        guide->setTag(-1);
        guide->setName(kRetiredName);
        guide->setVisible(false);
        return;
    }
    guide->removeFromParent();
}

void PartnerScreenGuide::removeFrom(engine::Node* screen, int tag) {
    remove(find(screen, tag));
}

// A slot that has not stored the step yet reads as 0, which keeps it apart from the -1 for no
// slot.
int PartnerScreenGuide::slotStep() {
    auto* profile = PlayerInfoMgr::getInstance();
    if (!profile->getIsSlotLoaded()) return -1;
    return QebSaveData::getInstance()->getIntegerForKey(profile->getSaveFileStr("NewHandGuideStep"), 0);
}
