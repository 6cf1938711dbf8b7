/*
 * Offers to bring back the fallen hero or a fallen partner, and builds the revived actor. After
 * create, either createUI or createPartnerUI loads the shared layout, shows the offer if no revive
 * has been used and binds the buttons. A button reaches the battle through the layer's parent,
 * reports the choice to it as a BattleOverlayHost and removes the layer. The static reviveHero and
 * revivePartner put the new actor into the scene and count the revive last, so an attempt that
 * fails is not counted.
 */
#include "game/battle/ResurrectLayer.h"

#include "engine/core/DelayTime.h"
#include "engine/core/FadeIn.h"
#include "engine/core/FadeOut.h"
#include "engine/core/Log.h"
#include "engine/core/RepeatForever.h"
#include "engine/core/Sequence.h"
#include "engine/core/Sprite.h"
#include "engine/ui/ActionTimeline.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/UIHelper.h"
#include "game/actors/Partner.h"
#include "game/actors/Player.h"
#include "game/battle/BattleOverlayHost.h"
#include "game/battle/OverlayRules.h"
#include "game/partners/PartnerInfoManager.h"
#include "game/profile/PlayerInfoMgr.h"

using Phase = OverlayUI::Phase;

namespace {

// The parent is looked up when a button is pressed, so the layer must be a direct child of the
// battle scene. Under any other parent the choice is logged and dropped, and the layer still
// closes.
BattleOverlayHost* hostOf(engine::Node* layer) {
    auto* host = dynamic_cast<BattleOverlayHost*>(layer->getParent());
    if (!host) engine::log("ResurrectLayer: not on a battle scene; the choice goes nowhere");
    return host;
}

constexpr int kCloseCode = 22;

} // namespace

// The new layer is still empty: createUI or createPartnerUI has to follow before there is anything
// to press.
ResurrectLayer* ResurrectLayer::create() {
    auto* r = new ResurrectLayer();
    if (r->init()) {
        r->autorelease();
        return r;
    }
    delete r;
    return nullptr;
}

bool ResurrectLayer::init() {
    if (!Layer::init()) return false;
    _partnerId = 0;
    setTouchEnabled(true);
    return true;
}

void ResurrectLayer::createUI() {
    SoundManager::getInstance()->playCommonSound(SoundManager::LOSE);
    _layout = engine::ui::LayoutReader::createNode("UI/reviviscence");
    _heroRevivesUsed = OverlayRules::heroRevivesUsed();
    engine::Node* heroGroup = OverlayUI::node(_layout, "Node_3");
    engine::Node* partnerGroup = OverlayUI::node(_layout, "Node_4");
    // One layout holds the hero's and the partner's offer, so the group that is not wanted has to
    // be hidden.
    if (partnerGroup) partnerGroup->setVisible(false);
    if (_heroRevivesUsed == 0) {
        // The guide joins the layer before the layout does, but its z order of 1000 keeps it drawn
        // above. It appears only while the offer is open.
        setNewHandGuide(337, 100, "newHandGuide_frame6.png", "newHandGuide/rising.png", 63, -77);
        if (heroGroup) {
            heroGroup->setVisible(true);
            // The search starts at the group and not at the layout, because the partner's group
            // has its own enter_btn.
            OverlayUI::bind(heroGroup, "enter_btn", [this](engine::Ref* s, Phase p) { buttonEvemt(s, p); });
        }
    } else {
        if (heroGroup) heroGroup->setVisible(false);
        // Nothing to offer: say why, so the player knows the close button is the way on.
        if (auto* used = OverlayUI::node(_layout, "heroUsedTip")) used->setVisible(true);
    }
    OverlayUI::bind(_layout, "Close_btn", [this](engine::Ref* s, Phase p) { exitLayer(s, p); });
    addChild(_layout);
}

// The partner's counterpart of createUI, without the sound and the hand guide. It depends on the
// partner revive count, so a used hero revive does not close this offer.
void ResurrectLayer::createPartnerUI(int partnerId) {
    _layout = engine::ui::LayoutReader::createNode("UI/reviviscence");
    _partnerRevivesUsed = OverlayRules::partnerRevivesUsed();
    engine::Node* heroGroup = OverlayUI::node(_layout, "Node_3");
    engine::Node* partnerGroup = OverlayUI::node(_layout, "Node_4");
    if (heroGroup) heroGroup->setVisible(false);
    if (partnerGroup) {
        partnerGroup->setVisible(_partnerRevivesUsed == 0);
        if (_partnerRevivesUsed == 0)
            OverlayUI::bind(partnerGroup, "enter_btn",
                            [this](engine::Ref* s, Phase p) { buttonEvemtPartnerUI(s, p); });
    }
    if (_partnerRevivesUsed != 0)
        if (auto* used = OverlayUI::node(_layout, "partnerUsedTip")) used->setVisible(true);
    // The close button is bound whether or not a revive is left, so there is a way out in both
    // cases.
    OverlayUI::bind(_layout, "Close_btn", [this](engine::Ref* s, Phase p) { exitLayerPartnerUI(s, p); });
    addChild(_layout);
    // Kept for buttonEvemtPartnerUI, which passes it to the host when the offer is taken.
    _partnerId = partnerId;
}

void ResurrectLayer::buttonEvemt(engine::Ref*, Phase phase) {
    if (phase != Phase::ENDED) return;
    // Removing the layer can release its last reference while this handler is running; hold delays
    // that until the return.
    engine::RefPtr<ResurrectLayer> hold(this);
    SoundManager::getInstance()->playCommonSound(SoundManager::REVIVE);
    // The host is the parent, so it has to be asked before removeFromParent cuts that link.
    if (auto* host = hostOf(this)) host->playerResurrect();
    removeFromParent();
}

void ResurrectLayer::exitLayer(engine::Ref*, Phase phase) {
    if (phase == Phase::BEGAN) OverlayUI::playCommon(SoundManager::CHANGE_SCENE);
    if (phase != Phase::ENDED) return;
    engine::RefPtr<ResurrectLayer> hold(this);
    PlayerInfoMgr::getInstance()->sendCloseUILog(kCloseCode);
    if (auto* host = hostOf(this)) host->setGameOverLayer(false);
    removeFromParent();
}

void ResurrectLayer::buttonEvemtPartnerUI(engine::Ref*, Phase phase) {
    if (phase != Phase::ENDED) return;
    engine::RefPtr<ResurrectLayer> hold(this);
    SoundManager::getInstance()->playCommonSound(SoundManager::REVIVE);
    // The partner is added first and the host's panel flag cleared after it. exitLayerPartnerUI
    // clears the same flag, so it is reset whichever button closes the panel.
    if (auto* host = hostOf(this)) {
        host->addOnePartner(_partnerId);
        host->setRevivePartnerUI(false);
    }
    removeFromParent();
}

void ResurrectLayer::exitLayerPartnerUI(engine::Ref*, Phase phase) {
    if (phase == Phase::BEGAN) OverlayUI::playCommon(SoundManager::CHANGE_SCENE);
    if (phase != Phase::ENDED) return;
    engine::RefPtr<ResurrectLayer> hold(this);
    if (auto* host = hostOf(this)) host->setRevivePartnerUI(false);
    removeFromParent();
}

void ResurrectLayer::setNewHandGuide(int x, int y, const std::string& framePicture,
                                     const std::string& hintPicture, int hintX, int hintY) {
    engine::Node* guide = engine::Node::create();
    // With the anchor at the lower left, x and y are the guide's corner, and its children are
    // placed relative to that point.
    guide->setAnchorPoint(engine::Vec2(0, 0));
    guide->setPosition(static_cast<float>(x), static_cast<float>(y));

    auto* frame = engine::ui::Button::create(framePicture);
    frame->setAnchorPoint(engine::Vec2(0, 0));
    frame->setPosition(engine::Vec2(0, 0));
    if (framePicture == "newHandGuide_frame6.png") frame->setScale(0.9f, 0.8f);
    // Fades in for 0.4 seconds and out for 0.4, so the frame blinks in a cycle of 0.8 seconds for
    // as long as it exists.
    frame->runAction(engine::RepeatForever::create(
        engine::Sequence::create({engine::FadeIn::create(0.4f), engine::FadeOut::create(0.4f)})));
    frame->setSwallowTouches(false);
    frame->setTouchEnabled(false); // no handler: the revive button below takes the touch
    guide->addChild(frame, 100);

    engine::Node* finger = engine::ui::LayoutReader::createNode("effect/finger");
    finger->setName("finger");
    finger->setAnchorPoint(engine::Vec2(0, 0));
    // The frame sits at the guide's origin, so the finger ends up at (35, -100) within the guide.
    finger->setPosition(frame->getPositionX() + 35, frame->getPositionY() - 100);
    engine::ui::ActionTimeline* loop = engine::ui::LayoutReader::createTimeline("effect/finger");
    // The timeline has to be running on the finger before it is told to play; true makes it loop
    // from frame 0.
    finger->runAction(loop);
    loop->gotoFrameAndPlay(0, true);
    guide->addChild(finger, 200);

    // The hint picture is optional. Its z order of 300 puts it above the finger at 200 and the
    // frame at 100.
    if (!hintPicture.empty()) {
        engine::Sprite* hint = engine::Sprite::create(hintPicture);
        hint->setPosition(static_cast<float>(hintX), static_cast<float>(hintY));
        guide->addChild(hint, 300);
    }
    addChild(guide, 1000, kGuideTag);
}

Player* ResurrectLayer::reviveHero(engine::Node* scene, Player* dead) {
    if (!scene) return nullptr;
    engine::Vec2 where;
    // The position is copied before the old hero leaves the scene, since removing it may destroy
    // it. Without an old hero the new one stands at the default position.
    if (dead) {
        where = dead->getPosition();
        dead->removeFromParent();
    }
    Player* hero = Player::create(0, "");
    if (!hero) return nullptr;
    scene->addChild(hero, 10);
    hero->setPosition(where);
    hero->specialEffect(1);
    hero->setInvincible(true);
    // The scheduled callback owns a reference, so the hero object still exists when the protection
    // ends, even if it has left the scene by then.
    engine::RefPtr<Player> keep(hero);
    scene->scheduleOnce([keep](float) { keep->setInvincible(false); }, kInvincibleSeconds,
                        "reviveInvincible");
    // Reached only with a hero in the scene; the early returns above leave the count as it was.
    OverlayRules::countHeroRevive();
    return hero;
}

Partner* ResurrectLayer::revivePartner(engine::Node* scene, const engine::Vec2& heroPosition, int partnerId,
                                       engine::Node* partnerUI) {
    if (!scene) return nullptr;
    // The formation grid, places 0 to 8, as the battle sets the partners out.
    static constexpr float kPlaces[9][2] = {{-1, 1}, {0, 1},   {1, 1},  {-1, 0}, {0, 0},
                                            {1, 0},  {-1, -1}, {0, -1}, {1, -1}};
    const auto formation = PlayerInfoMgr::getInstance()->getPartnerFormation();
    Partner* partner = nullptr;
    // Every path past the id test leaves the loop, so an id that stands twice in the formation is
    // revived once, at its first place.
    for (size_t i = 0; i < formation.size() && i < 9; ++i) {
        if (formation[i] != partnerId) continue;
        partner = Partner::create(partnerId, PartnerInfoManager::getInstance()->getPartnerLv(partnerId));
        if (!partner) break;
        // Place 5 gives (70, 0), so beside a hero at (300, 200) the partner appears at (370, 200).
        const engine::Vec2 offset(kPlaces[i][0] * 70, kPlaces[i][1] * 70);
        partner->setFormationOffset(offset);
        partner->setPosition(heroPosition + offset);
        scene->addChild(partner, 10);
        // The HUD parts are found from the id: partner 12 has a portrait named "12", a caption
        // tagged 1012 and a bar named "partner_hp_bar012". Without partnerUI the partner is
        // revived all the same.
        if (partnerUI) {
            const std::string id = std::to_string(partnerId);
            if (engine::Node* portrait = engine::ui::UIHelper::seekNodeByName(partnerUI, id)) {
                portrait->setColor(OverlayUI::kWhite);
            }
            if (auto* caption = engine::ui::UIHelper::seekNodeByTagOrNull(partnerUI, 1000 + partnerId))
                caption->setVisible(false);
            if (auto* bar = engine::ui::UIHelper::seekByNameOrNull<engine::ui::LoadingBar>(
                    partnerUI, "partner_hp_bar0" + id)) {
                const int max = partner->getMaxHealth();
                // The casts avoid integer division, which would turn 150 of 200 into 0 instead of
                // 75; the test keeps a maximum of 0 from being divided by.
                bar->setPercent(max > 0 ? static_cast<float>(partner->getHealth()) / static_cast<float>(max) *
                                              100.f
                                        : 0.f);
            }
        }
        break;
    }
    // A partner that could not be brought back does not use up the slot's free revive.
    if (!partner) {
        engine::log("ResurrectLayer: partner %d is not in the formation", partnerId);
        return nullptr;
    }
    OverlayRules::countPartnerRevive();
    return partner;
}

// The buttons are bound before the layer joins the scene, so it is complete when it first appears.
// scene must not be null, as it is used without a test.
void ResurrectLayer::offerRevive(engine::Node* scene) {
    if (auto* layer = create()) {
        layer->createUI();
        scene->addChild(layer, kZOrder);
    }
}
