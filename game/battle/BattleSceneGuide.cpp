// The battle's pointers: the tutorial stage's three pointers, the lessons of the first entries to
// 1-1, 1-3, 1-5 (a new skill flies in) and 2-1 (the auto-heal slider), and the first-heal pointers
// of a save slot. Every pointer hides the joystick and keeps it dead until its target is touched.
#include "engine/core/Director.h"
#include "engine/core/FadeIn.h"
#include "engine/core/FadeOut.h"
#include "engine/core/Log.h"
#include "engine/core/MoveTo.h"
#include "engine/core/RepeatForever.h"
#include "engine/core/ScaleTo.h"
#include "engine/core/Sequence.h"
#include "engine/core/Spawn.h"
#include "engine/core/Sprite.h"
#include "engine/ui/ActionTimeline.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/UIHelper.h"
#include "game/actors/Partner.h"
#include "game/actors/Player.h"
#include "game/battle/BattleScene.h"
#include "game/battle/GameOverLayer.h"
#include "game/battle/GuideRules.h"
#include "game/foundation/QebSaveData.h"
#include "game/foundation/StageId.h"
#include "game/profile/PlayerInfoMgr.h"

using engine::Vec2;

namespace {

constexpr int kGuideTag = 50;
constexpr int kGuideZ = GuideRules::kPointerZOrder;
constexpr float kNextPointerDelay = 0.2f;
constexpr float kSkillTipSeconds = 0.7f;
constexpr uint8_t kDimOpacity = 50;

// The result is nonzero for a pointer that counts as seen. A key that was never written reads as
// 0, so a fresh slot still gets its pointers, while a missing slot gives 1 and suppresses them.
int slotFlag(const char* name) {
    auto* profile = PlayerInfoMgr::getInstance();
    if (!profile->getIsSlotLoaded()) return 1; // without a slot nothing is taught
    return QebSaveData::getInstance()->getIntegerForKey(profile->getSaveFileStr(name), 0);
}

void setSlotFlag(const char* name) {
    auto* profile = PlayerInfoMgr::getInstance();
    if (profile->getIsSlotLoaded())
        QebSaveData::getInstance()->setIntegerForKey(profile->getSaveFileStr(name), 1);
}

void setTouchable(engine::ui::Widget* w, bool touchable) {
    if (w) w->setTouchEnabled(touchable);
}

} // namespace

// Chooses between two openings. The tutorial stage starts its pointer chain at step 1 with the
// attack and skill buttons dead, and returns. Any other stage asks GuideRules for a lesson, which
// depends on the highest dungeon reached as well as on the stage, so a replay can get a different
// answer.
void BattleScene::startStageLessons() {
    if (StageId(_stageId).isTutorial()) {
        // The step has to be set before the pointer is built, because setNewHandGuide picks the
        // finger layout, finger scale and frame picture from _guideStep rather than from its
        // arguments.
        _guideStep = 1;
        const auto p = GuideRules::tutorialPointer(1);
        setNewHandGuide(p.picture, p.hintX, p.hintY, p.fingerX, p.fingerY, p.targetX, p.targetY, p.scaleX,
                        p.scaleY);
        setTouchable(_attackButton, false);
        for (int d = DIAL_SKILL1; d <= DIAL_SKILL3; ++d)
            setTouchable(_dialButtons[d], false);
        if (auto* xp = _dialButtons[DIAL_SKILL4]) {
            // Zero opacity only hides the button. Touch is switched off separately so that an
            // invisible button cannot be pressed.
            xp->setOpacity(0);
            xp->setTouchEnabled(false);
        }
        return;
    }
    const GuideRules::Lesson lesson =
        GuideRules::stageLesson(PlayerInfoMgr::getInstance()->getNowMaxFubenID(), _stageId);
    if (!lesson.any) return;
    for (int i = 0; i < 3; ++i) {
        if (!lesson.locked[i] || !_dialButtons[i]) continue;
        _dialButtons[i]->setTouchEnabled(false);
        _dialButtons[i]->setOpacity(kDimOpacity);
    }
    // For a flying skill the flag stays set until enemyMoveAndPlayerRun clears it, 0.5 s of flight
    // plus 0.7 s of tip later. For a pointer, removeNewHandGuide clears it.
    if (lesson.guideActive) _guideActive = true;
    if (!lesson.newSkill.empty()) showNewSkillAndMove(lesson.newSkill, lesson.skillX, lesson.skillY, 0.5f);
    if (lesson.sliderPointer) {
        const auto p = GuideRules::sliderPointer();
        setNewHandGuide(p.picture, p.hintX, p.hintY, p.fingerX, p.fingerY, p.targetX, p.targetY, p.scaleX,
                        p.scaleY);
    }
}

// Builds one pointer under a single tagged node, so removing that tag takes down the hint, finger,
// frame and touch button together. Callers set _guideStep first. The joystick stays off until
// removeNewHandGuide runs, which the touch button triggers.
void BattleScene::setNewHandGuide(int picture, int hintX, int hintY, int fingerX, int fingerY, int targetX,
                                  int targetY, float scaleX, float scaleY) {
    if (_joystick) {
        _joystick->setCanTouch(false);
        _joystick->setVisibleJoystick(false);
    }
    // At most one pointer exists at a time; a new one replaces whatever is still showing under the
    // tag.
    removeChildByTag(kGuideTag);
    engine::Node* guide = engine::Node::create();

    engine::Sprite* hint = engine::Sprite::create("newHandGuide/" + std::to_string(picture) + ".png");
    hint->setName("hint");
    hint->setAnchorPoint(engine::Vec2(0, 0));
    const engine::Size hintSize(hint->getContentSize().width * hint->getScaleX(),
                                hint->getContentSize().height * hint->getScaleY());
    hint->setPosition(GuideRules::hintInside(Vec2(static_cast<float>(hintX), static_cast<float>(hintY)),
                                             hintSize, engine::Director::getInstance()->getVisibleRect()));
    guide->addChild(hint, 2000);

    const std::string fingerLayout = GuideRules::fingerLayout(_guideStep);
    engine::Node* finger = engine::ui::LayoutReader::createNode(fingerLayout);
    finger->setName("finger");
    finger->setAnchorPoint(engine::Vec2(0, 0));
    finger->setPosition(static_cast<float>(fingerX), static_cast<float>(fingerY));
    finger->setScale(GuideRules::fingerScale(_guideStep));
    engine::ui::ActionTimeline* loop = engine::ui::LayoutReader::createTimeline(fingerLayout);
    finger->runAction(loop);
    loop->gotoFrameAndPlay(0, true);
    guide->addChild(finger, 3000);

    const std::string framePicture = GuideRules::framePicture(_guideStep);
    // Picture 9 gives its target as the centre of the frame, the others as its lower left corner.
    // Frame and touch button share this anchor so that they cover the same area.
    const engine::Vec2 anchor = picture == 9 ? engine::Vec2(0.5f, 0.5f) : engine::Vec2(0, 0);
    const engine::Vec2 target(static_cast<float>(targetX), static_cast<float>(targetY));
    engine::Sprite* frame = engine::Sprite::create(framePicture);
    frame->setName("select_frame");
    frame->setAnchorPoint(anchor);
    frame->setPosition(target);
    frame->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::FadeIn::create(0.4f), engine::FadeOut::create(0.4f)})));
    // A scale of 0, 0 means the frame keeps its own size; one nonzero value is enough for both to
    // be applied.
    if (scaleX != 0.f || scaleY != 0.f) frame->setScale(scaleX, scaleY);
    // Picture 10 shows no frame, yet the frame is still built and scaled because the touch button
    // copies its scale below.
    frame->setVisible(picture != 10);
    guide->addChild(frame, 1000);

    auto* touch = engine::ui::Button::create(framePicture);
    touch->setName("touchBtn");
    // The button is invisible but still takes touches. It has the highest z-order of the four
    // parts, so the finger and hint drawn over the target do not cover it.
    touch->setOpacity(0);
    touch->setAnchorPoint(anchor);
    touch->setPosition(target);
    touch->setScale(frame->getScaleX(), frame->getScaleY());
    touch->addTouchEventListener([this](engine::Ref* s, TouchType t) { removeNewHandGuide(s, t); });
    guide->addChild(touch, 20000);

    addChild(guide, kGuideZ, kGuideTag);
    _pointerPicture = picture;
}

// The picture number alone is not enough, since it is only a record of the last pointer built; the
// tagged node must still be on the scene too.
bool BattleScene::isSliderPointerShown() const {
    return _pointerPicture == GuideRules::sliderPointer().picture && getChildByTag(kGuideTag) != nullptr;
}

// Closes the pointer on the first contact, not on release. The joystick becomes touchable here,
// but its visibility is left to doNextNewHandGuide, which runs 0.2 s later and decides what
// follows.
void BattleScene::removeNewHandGuide(engine::Ref*, TouchType type) {
    if (type != TouchType::BEGAN) return;
    if (_joystick) _joystick->setCanTouch(true);
    removeChildByTag(kGuideTag);
    _pointerPicture = 0;
    _guideActive = false;
    scheduleOnce([this](float dt) { doNextNewHandGuide(dt); }, kNextPointerDelay, "doNextNewHandGuide");
}

// Works from the step of the pointer just closed and advances _guideStep even when that step has
// no follow-up. Closing tutorial pointer 1 makes the step 2, so if another pointer follows,
// tutorialPointer(2) is drawn with the art of step 2.
void BattleScene::doNextNewHandGuide(float) {
    const int step = _guideStep;
    _guideStep = step + 1;
    const GuideRules::Controls c = GuideRules::afterPointer(step);
    if (!c.act) return;
    if (_joystick) {
        _joystick->setCanTouch(c.joystick);
        _joystick->setVisibleJoystick(c.joystick);
    }
    setTouchable(_attackButton, c.attack);
    for (int i = 0; i < 3; ++i)
        setTouchable(_dialButtons[i], c.skills[i]);
    // This comes after the controls are set, because setNewHandGuide turns the joystick off again
    // whatever c.joystick said.
    if (c.nextPointer) {
        const auto p = GuideRules::tutorialPointer(step + 1);
        setNewHandGuide(p.picture, p.hintX, p.hintY, p.fingerX, p.fingerY, p.targetX, p.targetY, p.scaleX,
                        p.scaleY);
    }
    if (c.startFight) {
        if (auto* xp = _dialButtons[DIAL_SKILL4]) {
            xp->setOpacity(0);
            xp->setTouchEnabled(false);
        }
        // The check keeps a second call from scheduling the enemy AI again; it ticks every 0.5 s.
        if (!isScheduled("enemyAIMove")) schedule([this](float dt) { enemyAIMove(dt); }, 0.5f, "enemyAIMove");
        if (StageId(_stageId).isTutorial())
            if (auto* aid = engine::ui::UIHelper::seekWidgetByNameOrNull(_uiRoot, "aid_Btn"))
                aid->setVisible(true);
    }
}

// The skill picture starts at double size at (400, 240), then moves to its place and shrinks to
// 0.7 at the same time. The tip is scheduled with the same duration, so it appears as the flight
// ends.
void BattleScene::showNewSkillAndMove(const std::string& picture, int x, int y, float duration) {
    auto* skill = engine::ui::Button::create(picture);
    skill->setName("skillBtn");
    skill->setAnchorPoint(engine::Vec2(0, 0));
    skill->setPosition(400, 240);
    skill->setScale(2.f);
    addChild(skill, kGuideZ);
    skill->runAction(engine::Spawn::create(
        {engine::MoveTo::create(duration, engine::Vec2(static_cast<float>(x), static_cast<float>(y))),
         engine::ScaleTo::create(duration, 0.7f)}));
    scheduleOnce([this](float dt) { showNewSkillTip(dt); }, duration, "showNewSkillTip");
}

void BattleScene::showNewSkillTip(float) {
    auto* tip = engine::ui::Button::create("newHandGuide/skillopen.png");
    tip->setName("skillopen");
    tip->setAnchorPoint(engine::Vec2(0, 0));
    tip->setPosition(500, 200);
    addChild(tip, kGuideZ);
    scheduleOnce([this](float dt) { enemyMoveAndPlayerRun(dt); }, kSkillTipSeconds, "enemyMoveAndPlayerRun");
}

// Ends the lesson begun by showNewSkillAndMove: both pictures go, found by the names given to
// them, and the button dimmed in startStageLessons comes back to life.
void BattleScene::enemyMoveAndPlayerRun(float) {
    removeChildByName("skillBtn");
    removeChildByName("skillopen");
    // Maps the stage to the dial button it unlocks, so 10300 gives index 1, the second skill.
    // Another stage gives -1 and no button is touched, but the guide flag is still cleared.
    const int skill = _stageId == 10100 ? 0 : _stageId == 10300 ? 1 : _stageId == 10500 ? 2 : -1;
    if (skill >= 0 && _dialButtons[skill]) {
        _dialButtons[skill]->setTouchEnabled(true);
        _dialButtons[skill]->setOpacity(250);
    }
    _guideActive = false;
}

// Only a seen result is remembered in the caller's flag. While the pointer is unseen, each call
// reads the save again.
bool BattleScene::pointerSeen(const char* flag, bool& seen) {
    if (!seen) seen = slotFlag(flag) != 0;
    return seen;
}

// The literal 0 passed to the rule stands for an unseen flag; pointerSeen then has the last word,
// and short-circuiting spares the save lookup while the hero needs no healing.
void BattleScene::checkHeroHealPointer() {
    if (!_hero) return;
    const int bottles = PlayerInfoMgr::getInstance()->getItemNum(PlayerInfoMgr::kHealingBottle);
    // The slot's flag is read only when the pointer would be wanted were it unseen.
    if (!GuideRules::wantsHeroHealPointer(getChildByTag(GameOverLayer::kTag) != nullptr, _stageId,
                                          _hero->getHealth(), _hero->getMaxHealth(), 0, bottles) ||
        pointerSeen("FirstBlood", _heroPointerSeen))
        return;
    _guideActive = true;
    // Step 4 selects the art for this pointer and is also what doNextNewHandGuide receives once it
    // is closed.
    _guideStep = 4;
    const auto p = GuideRules::heroHealPointer();
    setNewHandGuide(p.picture, p.hintX, p.hintY, p.fingerX, p.fingerY, p.targetX, p.targetY, p.scaleX,
                    p.scaleY);
    // The flag is written when the pointer is shown, not when it is touched, so leaving the battle
    // early does not bring it back in this slot.
    setSlotFlag("FirstBlood");
    _heroPointerSeen = true;
}

// Looks at no more than the first five partners and points at the first one in list order that
// qualifies. Once the slot's flag is set the search stops, since it covers all partners and not
// just this one.
void BattleScene::checkPartnerHealPointer() {
    const int bottles = PlayerInfoMgr::getInstance()->getItemNum(PlayerInfoMgr::kHealingBottle);
    for (size_t i = 0; i < _partners.size() && i < 5; ++i) {
        Partner* partner = _partners[i].get();
        if (!GuideRules::wantsPartnerHealPointer(getChildByTag(GameOverLayer::kTag) != nullptr, _stageId,
                                                 partner->getHealth(), partner->getMaxHealth(), 0, bottles))
            continue;
        if (pointerSeen("partnerFirstBlood", _partnerPointerSeen)) return;
        engine::Node* partnerUI =
            _uiRoot ? engine::ui::UIHelper::seekNodeByNameOrNull(_uiRoot, "partnerUI") : nullptr;
        // Stays at its default if the partner panel or the portrait frame is not found; the
        // pointer is shown regardless.
        engine::Vec2 at;
        if (partnerUI)
            if (auto* frame = engine::ui::UIHelper::seekNodeByNameOrNull(
                    partnerUI, "partner0" + std::to_string(partner->getPartnerID()) + "_frame"))
                at = frame->getPosition();
        _guideActive = true;
        _guideStep = 6;
        setSlotFlag("partnerFirstBlood");
        _partnerPointerSeen = true;
        // The first argument is the place in the list counted from 1, while the frame was looked
        // up by partner ID. A partner with ID 3 at index 0 uses "partner03_frame" but passes 1.
        const auto p = GuideRules::partnerHealPointer(static_cast<int>(i) + 1, at.x, at.y);
        setNewHandGuide(p.picture, p.hintX, p.hintY, p.fingerX, p.fingerY, p.targetX, p.targetY, p.scaleX,
                        p.scaleY);
        return;
    }
}
