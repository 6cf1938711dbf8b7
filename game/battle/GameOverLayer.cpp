/*
 * Runs the result of a battle from payment to the way out. A win is paid first, may show a new
 * partner's panel, then the star screen, then the reward cards; a loss goes straight to its own
 * screen with leave buttons. One screen at a time hangs under _panel, and the card screen works on
 * _cardKinds, _flipsUsed and _battleGold, which the earlier steps fill. The battle's data is read
 * until the outcome screen is built, so cleanBattleState() must come after that; the ways out pass
 * through leave(), which does it.
 */
#include "game/battle/GameOverLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Sprite.h"
#include "engine/ui/ActionTimeline.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/UIHelper.h"
#include "game/actors/Partner.h"
#include "game/battle/BattleExits.h"
#include "game/battle/BattleInfoMgr.h"
#include "game/battle/LootDraw.h"
#include "game/battle/MapInfoMgr.h"
#include "game/foundation/AndroidEventMgr.h"
#include "game/foundation/QebSaveData.h"
#include "game/partners/PartnerData.h"
#include "game/profile/EquipData.h"
#include "game/profile/PlayerInfoMgr.h"
#include "game/ui/CenterMsg.h"

using Phase = OverlayUI::Phase;
using engine::ui::LayoutReader;
using engine::ui::UIHelper;

namespace {

constexpr int kSourceResult = 2;
constexpr int kBackpackFullText = 151;

std::string cardName(const char* prefix, int card) {
    return prefix + std::to_string(card);
}

// The picture is shared by a hundred ids: 13201 / 100 is 132, which gives "equip/132.png".
std::string equipPicture(int id) {
    return "equip/" + std::to_string(id / 100) + ".png";
}

// The bottle is no equipment entry, so its caption is fixed here; an id without a "name" gets an
// empty caption.
std::string equipCaption(int id) {
    if (id == LootDraw::kBottle) return "血瓶";
    const auto info = EquipData::getInstance()->getEquipInfo(id);
    const auto it = info.find("name");
    return it == info.end() ? std::string() : it->second;
}

// Both ends belong to the set: 50000 and 59999 get the gold light, 60000 does not.
bool isTopSet(int id) {
    return id >= 50000 && id <= 59999;
}

// A layout node with its timeline played once (or looping); the node is returned autoreleased.
engine::Node* playedEffect(const std::string& name, bool loop, std::function<void()> done = nullptr) {
    engine::Node* n = LayoutReader::createNode(name);
    engine::ui::ActionTimeline* tl = LayoutReader::createTimeline(name);
    n->runAction(tl);
    // The callback is set before playing starts, so it is in place for the last frame. Callers
    // that pass done play the effect once, without looping.
    if (done) tl->setLastFrameCallFunc(std::move(done));
    tl->gotoFrameAndPlay(0, loop);
    return n;
}

} // namespace

GameOverLayer* GameOverLayer::create() {
    auto* g = new GameOverLayer();
    if (g->init()) {
        g->autorelease();
        return g;
    }
    delete g;
    return nullptr;
}

// The stage is taken from the battle info, or from the map when that says 0, and kept in _stageId.
// The later screens and the card draws use this copy, so they do not depend on battle info that
// cleanBattleState() has restarted.
bool GameOverLayer::init() {
    if (!Layer::init()) return false;
    _starsShown = 0;
    _battleGold = 0;
    _flipsUsed = 0;
    _lastCard = -1;
    _revealed = false;
    _flipEffect = _revealEffect = nullptr;
    _stageId = BattleInfoMgr::getInstance()->getFbID();
    if (_stageId == 0) _stageId = MapInfoMgr::getInstance()->getCurFBID();
    setTouchEnabled(true);
    return true;
}

// Covers a layer that is destroyed without leave(), for example together with its scene. After
// leave() the flag in cleanBattleState() makes this do nothing.
GameOverLayer::~GameOverLayer() {
    cleanBattleState();
}

// Runs once per layer. The second call, from the destructor, could come when another battle has
// already been entered by replay() or nextStage(), and must not restart that battle's data.
void GameOverLayer::cleanBattleState() {
    if (_cleaned) return;
    _cleaned = true;
    BattleInfoMgr::getInstance()->startWithClean();
}

GameOverLayer* GameOverLayer::show(engine::Node* battleScene, bool won) {
    if (!battleScene) return nullptr;
    GameOverLayer* layer = create();
    if (!layer) return nullptr;
    layer->setTag(kTag);
    // The battle's result is one action: its experience, gold, stage record, partner, tutorial step
    // and kill counters are stored together or not at all.
    PlayerInfoMgr::Action action;
    // The screen is built, and a win paid, before the layer joins the scene. The action above
    // lasts until this function returns, so the counters saved below are still part of it.
    layer->createUI(won);
    battleScene->addChild(layer, kZOrder, kTag);
    PlayerInfoMgr::getInstance()->saveBattleCounters();
    return layer;
}

// The chapter the loot is drawn from: the one chosen in the profile when it lies in 1 to 8, else
// the chapter of the stage just fought.
int GameOverLayer::drawChapter() const {
    const int chosen = PlayerInfoMgr::getInstance()->getCurrentChapter();
    if (chosen >= 1 && chosen <= 8) return chosen;
    return ResultRules::chapterOf(_stageId);
}

// ---- first screen --------------------------------------------------------------------------------

void GameOverLayer::createUI(bool won) {
    _won = won;
    if (!won) {
        endUI();
        return;
    }
    // Paid at once, in the result's action: a new partner's panel waits for a tap, and the
    // rewards must not wait with it.
    PlayerInfoMgr::Action action;
    payWin();
    const auto row = BattleInfoMgr::getInstance()->getFBData();
    const auto it = row.find("fbPartner");
    // A row without "fbPartner" passes an empty string. A result of 0 means no partner was won,
    // and the outcome screen follows at once; otherwise it waits for confirmGetPartner().
    _newPartner = LootDraw::drawPartner(it == row.end() ? std::string() : it->second);
    if (_newPartner == 0) {
        endUI();
        return;
    }
    SoundManager::getInstance()->playCommonSound(SoundManager::GET_MON);
    _panel = LayoutReader::createNode("UI/Newpartner_UI");
    addChild(_panel);
    OverlayUI::bind(_panel, "box_enter", [this](engine::Ref* s, Phase p) { confirmGetPartner(s, p); });
    // The figure on the panel is a real Partner, and the three numbers are read from it, so they
    // match what that partner has in a fight rather than the raw table. Without a figure the
    // numbers stay as the layout has them.
    if (Partner* figure = Partner::create(_newPartner, 1)) {
        figure->setPosition(315, 270);
        _panel->addChild(figure, 10000);
        OverlayUI::setText(_panel, "hp_num", std::to_string(figure->getMaxHealth()));
        OverlayUI::setText(_panel, "att_num", std::to_string(figure->getAttackDamage()));
        OverlayUI::setText(_panel, "def_num", std::to_string(figure->getDefenceValue()));
    }
    auto info = PartnerData::getInstance()->getPartnerInfo(_newPartner);
    OverlayUI::setPicture(_panel, "sk_0", "partnerSkillIcon/" + info["Skill1_icon"] + ".png");
    OverlayUI::setPicture(_panel, "sk_1", "partnerSkillIcon/" + info["Skill2_icon"] + ".png");
    OverlayUI::setText(_panel, "Text_1", info["Intro"]);
    // The partner's name is a picture. It takes over the position, anchor, parent and z-order of
    // the layout's plate, which then only marks the place and is hidden. The file name uses the
    // first six characters of "PartnerPic": "abc123_x" would give "partnerIcon/abc123name.png".
    if (engine::Node* plate = OverlayUI::node(_panel, "partnername")) {
        engine::Sprite* name =
            engine::Sprite::create("partnerIcon/" + info["PartnerPic"].substr(0, 6) + "name.png");
        name->setPosition(plate->getPosition());
        name->setAnchorPoint(plate->getAnchorPoint());
        if (plate->getParent()) plate->getParent()->addChild(name, plate->getLocalZOrder());
        plate->setVisible(false);
    }
    auto* profile = PlayerInfoMgr::getInstance();
    // The guide step moves from 1 to 2 here and from no other value; a missing key reads as 0 and
    // stays untouched. It needs a loaded slot, because the key is built for the slot, and a
    // furthest stage beyond the tutorial.
    if (profile->getIsSlotLoaded()) {
        auto* store = QebSaveData::getInstance();
        const std::string key = profile->getSaveFileStr("NewHandGuideStep");
        if (store->getIntegerForKey(key, 0) == 1 && !StageId(profile->getNowMaxFubenID()).isTutorial())
            store->setIntegerForKey(key, 2);
    }
}

void GameOverLayer::confirmGetPartner(engine::Ref*, Phase phase) {
    if (phase != Phase::ENDED) return;
    // Keeps the layer alive to the end of the handler, whatever the calls below release. The other
    // handlers that change screens or leave hold it for the same reason.
    engine::RefPtr<GameOverLayer> hold(this);
    if (_panel) _panel->removeFromParent();
    _panel = nullptr;
    SoundManager::getInstance()->playCommonSound(SoundManager::CHANGE_SCENE);
    endUI();
}

// Works out score, stars, experience and gold, and pays them into the profile. A win comes here
// twice, from createUI() and from endUI(), and _paid keeps the second call from paying again. The
// results stay in members, since the star screen and the cards show and use them later.
void GameOverLayer::payWin() {
    if (_paid) return;
    _paid = true;
    auto* battle = BattleInfoMgr::getInstance();
    auto* profile = PlayerInfoMgr::getInstance();
    const int seconds = ResultRules::elapsedSeconds(battle->getCurPassFPSs());
    // Time and health are scored apart and added; the sum alone decides the stars. The health part
    // looks at how often health was restored as well as at what was left of it.
    _score = ResultRules::timeScore(seconds) +
             ResultRules::healthScore(battle->getAddHpTimes(), battle->getCurHP(), battle->getMaxHP());
    _stars = ResultRules::starsForScore(_score);
    _exp = battle->getFBExp();
    profile->gainExp(_exp);
    // Kept beyond the payment: the price of a flip and the amount on a gold card are both worked
    // out from this number.
    _battleGold = battle->getFBGetMoney();
    profile->gainMoney(_battleGold, kSourceResult);
    const int raidType = MapInfoMgr::getInstance()->getFubenType();
    // A raid keeps its stars in a record of its own, by raid type; type 0 is an ordinary stage and
    // goes into the stage record.
    if (raidType > 0) {
        profile->setRaidFuben(raidType, stageKey(), _stars);
    } else {
        profile->setAllStageInfo(stageKey(), _stars);
    }
}

// ---- outcome screen ------------------------------------------------------------------------------

void GameOverLayer::endUI() {
    SoundManager::getInstance()->stopBGM();
    auto* battle = BattleInfoMgr::getInstance();
    auto* map = MapInfoMgr::getInstance();
    const std::string keyText = listToString_s({std::to_string(stageKey())}, ";");

    if (!_won) {
        _panel = LayoutReader::createNode("UI/Lose_UI");
        addChild(_panel);
        SoundManager::getInstance()->playCommonSound(SoundManager::LOSE);
        bindLeaveButton(_panel, "homeBtn", &GameOverLayer::home);
        bindLeaveButton(_panel, "upHeroBtn", &GameOverLayer::openHouse);
        bindLeaveButton(_panel, "upPartnerBtn", &GameOverLayer::openOldHouse);
        bindLeaveButton(_panel, "setFightingBtn", &GameOverLayer::openFormation);
        bindLeaveButton(_panel, "shopBtn", &GameOverLayer::openShop);
        bindLeaveButton(_panel, "replayeBtn", &GameOverLayer::replay);
        AndroidEventMgr::getInstance()->SendMessageToJava(TO_ANDROID_FB_LOSE, keyText);
        // A raid cannot be replayed from here, so its button is greyed; closeBtn() does the same
        // on the card screen.
        if (map->getFubenType() > 0) OverlayUI::greyOut(OverlayUI::widget(_panel, "replayeBtn"));
        cleanBattleState();
        return;
    }

    payWin(); // (already paid when the result began)
    _panel = LayoutReader::createNode("UI/End_Ui");
    addChild(_panel);
    SoundManager::getInstance()->playCommonSound(SoundManager::WIN);
    engine::ui::ActionTimeline* tl = LayoutReader::createTimeline("UI/End_Ui");
    _panel->runAction(tl);
    tl->gotoFrameAndPlay(0, false);
    // On this screen "homeBtn" opens the reward cards, not the main menu. It stays hidden until
    // finishStar(), so the stars are counted out first.
    OverlayUI::bind(_panel, "homeBtn", [this](engine::Ref* s, Phase p) { toBonusUI(s, p); });
    OverlayUI::setVisible(_panel, "homeBtn", false);

    // The time is split for two labels: 125 seconds puts 2 into "mins" and 5 into "second".
    const int seconds = ResultRules::elapsedSeconds(battle->getCurPassFPSs());
    OverlayUI::setText(_panel, "second", ResultRules::twoDigits(seconds % 60));
    OverlayUI::setText(_panel, "mins", ResultRules::twoDigits(seconds / 60));
    OverlayUI::setText(_panel, "exp", std::to_string(_exp));
    OverlayUI::setText(_panel, "get_money", std::to_string(_battleGold));

    for (int n = 1; n <= 5; ++n) {
        char name[24];
        std::snprintf(name, sizeof name, "star_%d", n);
        OverlayUI::setVisible(_panel, name, false);
        std::snprintf(name, sizeof name, "star_%d_effect", n);
        OverlayUI::setVisible(_panel, name, false);
    }
    // The number of the next star to show, not a count of those shown, hence 1: showStar() builds
    // the names "star_1" and "star_1_effect" from it and then raises it.
    _starsShown = 1;
    // The repeat count excludes the first run, so it is one less than the stars. With 3 stars it
    // is 2, and finishStar() is set to 4 intervals, one after the third star.
    schedule([this](float dt) { showStar(dt); }, kStarInterval, static_cast<unsigned>(_stars - 1),
             kStarInterval, "showStar");
    scheduleOnce([this](float dt) { finishStar(dt); },
                 static_cast<float>(_stars) * kStarInterval + kStarInterval, "finishStar");
    AndroidEventMgr::getInstance()->SendMessageToJava(TO_ANDROID_FB_WIN, keyText);
}

// Has no upper limit of its own: the repeat count given in endUI() decides how far _starsShown
// climbs.
void GameOverLayer::showStar(float) {
    OverlayUI::playCommon(SoundManager::CLICK_LEVELUP);
    char name[24];
    std::snprintf(name, sizeof name, "star_%d", _starsShown);
    OverlayUI::setVisible(_panel, name, true);
    std::snprintf(name, sizeof name, "star_%d_effect", _starsShown);
    OverlayUI::setVisible(_panel, name, true);
    ++_starsShown;
}

void GameOverLayer::finishStar(float) {
    OverlayUI::setVisible(_panel, "homeBtn", true);
}

// ---- reward cards ----------------------------------------------------------------------------

void GameOverLayer::toBonusUI(engine::Ref*, Phase phase) {
    if (phase == Phase::BEGAN) OverlayUI::playCommon(SoundManager::CLICK);
    if (phase != Phase::ENDED) return;
    engine::RefPtr<GameOverLayer> hold(this);
    bonusUI();
}

void GameOverLayer::bonusUI() {
    // Both timers look up names in _panel, which is about to become another layout. That one has a
    // "homeBtn" too, so a late finishStar() would act on the wrong button.
    unschedule("showStar");
    unschedule("finishStar");
    if (_panel) _panel->removeFromParent();
    _panel = LayoutReader::createNode("UI/Bonus");
    addChild(_panel);
    engine::ui::ActionTimeline* tl = LayoutReader::createTimeline("UI/Bonus");
    _panel->runAction(tl);
    tl->gotoFrameAndPlay(0, false);
    // The cards start face down, with the backs taking taps. What lies under them is not decided
    // yet; that happens at the first flip.
    for (int i = 0; i < ResultRules::kCardCount; ++i) {
        OverlayUI::setVisible(_panel, cardName("poker_back", i), true);
        OverlayUI::bind(_panel, cardName("poker_back", i),
                        [this](engine::Ref* s, Phase p) { onClickRewardCard(s, p); });
        OverlayUI::setVisible(_panel, cardName("poker_front", i), false);
    }
    if (isTutorial()) {
        // No hint picture (-1), the finger at 550, 70 and the frame at 335, 90 with the size of
        // its own image (0, 0). The guide must exist before alignPointerToCard(), which finds it
        // by its tag and moves it onto a card.
        setNewHandGuide(-1, 0, 0, 550, 70, 335, 90, 0, 0);
        alignPointerToCard();
    }
    OverlayUI::setVisible(_panel, "Close_btn", false);
    // These buttons are looked up under "end_btn", which keeps them apart from the same names
    // elsewhere.
    engine::Node* endButtons = OverlayUI::node(_panel, "end_btn");
    bindLeaveButton(endButtons, "homeBtn", &GameOverLayer::home);
    bindLeaveButton(endButtons, "replayeBtn", &GameOverLayer::replay);
    bindLeaveButton(endButtons, "nextStageBtn", &GameOverLayer::nextStage);
    if (!offersNextStage()) OverlayUI::greyOut(OverlayUI::widget(endButtons, "nextStageBtn"));
    OverlayUI::bind(_panel, "Close_btn", [this](engine::Ref* s, Phase p) { closeBtn(s, p); });
    refreshFlipCounters();
}

void GameOverLayer::refreshFlipCounters() {
    // The title follows the draw: only the first card is free.
    OverlayUI::setText(_panel, "title",
                       _flipsUsed == 0                       ? "翻牌奖励 — 第一张免费！"
                       : _flipsUsed < ResultRules::kMaxFlips ? "翻牌奖励 — 再翻一张要花金币"
                                                             : "翻牌奖励 — 三张都翻开啦！");
    engine::Node* into = OverlayUI::node(_panel, "Into_Node");
    if (!into) return;
    if (engine::Node* t9 = UIHelper::seekNodeByNameOrNull(into, "Text_9"))
        OverlayUI::setText(t9, "num", std::to_string(ResultRules::kMaxFlips - _flipsUsed));
    // After the third flip there is no next price, so the label is left as it was.
    if (_flipsUsed <= 2)
        if (engine::Node* t10 = UIHelper::seekNodeByNameOrNull(into, "Text_10"))
            OverlayUI::setText(t10, "money", std::to_string(ResultRules::flipPrice(_battleGold, _flipsUsed)));
}

// A hidden back is never made touchable, even when true is asked. This matters after the last
// flip: its effect ends with a call for true while showAllItem() has already hidden the backs of
// the cards left over.
void GameOverLayer::setCardBacksTouchable(bool touchable) {
    for (int i = 0; i < ResultRules::kCardCount; ++i)
        if (auto* back = UIHelper::seekWidgetByNameOrNull(_panel, cardName("poker_back", i)))
            back->setTouchEnabled(touchable && back->isVisible());
}

void GameOverLayer::showCardContent(int card, const std::string& picture, const std::string& caption,
                                    bool goldLight) {
    engine::Node* front = OverlayUI::node(_panel, cardName("poker_front", card));
    if (!front) return;
    if (engine::Node* icon = UIHelper::seekNodeByNameOrNull(front, "itemicon")) {
        // Emptied first, so filling a card again replaces its picture. The layers go by z-order:
        // the common light at -1, the gold light at 9, the picture at 10 and the shine at 11 over
        // it.
        icon->removeAllChildren();
        engine::Sprite* pic = engine::Sprite::create(picture);
        pic->setName("cardPicture");
        icon->addChild(pic, 10);
        if (goldLight) {
            icon->addChild(playedEffect("effect/flop_goldlight", true), 9);
            engine::Node* shine = playedEffect("effect/gold_equip", true);
            shine->setScale(0.75f);
            icon->addChild(shine, 11);
        }
        icon->addChild(playedEffect("effect/flop_light", true), -1);
    }
    OverlayUI::setText(front, "Text", caption);
}

// Plays the opening box over a card and calls done at its end. The place is the "poker" mark
// beside the card's back, or the back itself when there is none.
void GameOverLayer::playBoxEffect(engine::Node* container, int card, std::function<void()> done) {
    engine::Node* back = OverlayUI::node(_panel, cardName("poker_back", card));
    engine::Node* place =
        back && back->getParent() ? UIHelper::seekNodeByNameOrNull(back->getParent(), "poker") : nullptr;
    if (!place) place = back;
    engine::Node* box = playedEffect("effect/getbox2", false, std::move(done));
    box->setScale(1.35f);
    // The mark sits deeper in the layout, so its position goes through world space into the
    // panel's. The container must therefore hang on the panel, unmoved, as both callers have it.
    if (place) box->setPosition(_panel->convertToNodeSpace(place->convertToWorldSpaceAR(engine::Vec2())));
    container->addChild(box);
}

// Takes one flip from payment to effect: pay, deal if it is the first, give the content, then play
// the box. The gain is booked before the animation, so leaving while the box opens loses nothing.
void GameOverLayer::onClickRewardCard(engine::Ref* sender, Phase phase) {
    if (phase != Phase::ENDED || _flipsUsed >= ResultRules::kMaxFlips) return;
    auto* widget = dynamic_cast<engine::ui::Widget*>(sender);
    if (!widget) return;
    // "poker_back<i>": the piece after the second "k".
    const auto pieces = split(widget->getName(), "k");
    // "poker_back2" splits into "po", "er_bac" and "2", so the third piece is the card's index.
    // Fewer pieces give -1, which the range check turns away.
    const int card = pieces.size() >= 3 ? std::atoi(pieces[2].c_str()) : -1;
    if (card < 0 || card >= ResultRules::kCardCount) return;
    auto* profile = PlayerInfoMgr::getInstance();
    // A flip is one action: its price, what the card gives and the raid progress it opens.
    PlayerInfoMgr::Action action;
    // Paying comes before any change to the screen or the cards: when the price cannot be paid,
    // the card stays closed and can be tapped again.
    if (!profile->expendMoney(ResultRules::flipPrice(_battleGold, _flipsUsed), kSourceResult)) return;

    engine::RefPtr<GameOverLayer> hold(this);
    removeChildByTag(kGuideTag);
    widget->setTouchEnabled(false);
    OverlayUI::setVisible(_panel, "end_btn", true);
    _lastCard = card;
    widget->setVisible(false);

    // The kinds are dealt at the first flip because the deal takes the tapped card into account.
    // Later flips and showAllItem() read the same deal, so nothing may ask for _cardKinds earlier;
    // "Close_btn" stays hidden until then.
    if (_flipsUsed == 0) _cardKinds = ResultRules::dealCards(_stageId, _stars, card);

    const int kind = _cardKinds[card];
    const bool tutorial = isTutorial();
    int content = 0;
    switch (kind) {
    case ResultRules::kCardGold: {
        // The amount comes from the battle's gold, not from what the player owns, so earlier flips
        // do not change it.
        content = ResultRules::cardGold(_battleGold, tutorial);
        profile->gainMoney(content, kSourceResult);
        showCardContent(card, "gold_icon.png", std::to_string(content), false);
        break;
    }
    case ResultRules::kCardBottle:
        content = LootDraw::kBottle;
        // The tutorial gives three bottles, and its picture and caption say so; any other stage
        // gives one.
        profile->gainItem(LootDraw::kBottle, tutorial ? 3 : 1, kSourceResult);
        showCardContent(card, tutorial ? "salve3_icon.png" : "salve_icon.png", tutorial ? "3血瓶" : "血瓶",
                        false);
        break;
    case ResultRules::kCardEquip: {
        if (tutorial) {
            // The tutorial's equipment is fixed: 92201 when it comes with the first flip, 13201
            // with a later one. If the backpack does not take it, a message says so, and the card
            // still shows the piece.
            content = _flipsUsed == 0 ? 92201 : 13201;
            if (!profile->setEquipBackPack(content, 0, true, kSourceResult))
                CenterMsg::show(getParent(), kBackpackFullText);
        } else {
            // The first flip asks for quality 0 and marks itself as first; later flips draw their
            // quality by the stars of the battle.
            const int quality = _flipsUsed == 0 ? 0 : ResultRules::drawQuality(_stars);
            const LootDraw::Item item = LootDraw::endUIItem(drawChapter(), quality, _flipsUsed == 0);
            // An id that is not positive means the draw gave nothing: content becomes 0, and no
            // gain, sound or card picture follows.
            content = item.id > 0 ? item.id : 0;
            if (content > 0) {
                SoundManager::getInstance()->playCommonSound(SoundManager::GET_TREASURE);
                if (!LootDraw::gainLootItem(content)) CenterMsg::show(getParent(), kBackpackFullText);
            }
        }
        if (content > 0)
            showCardContent(card, content == LootDraw::kBottle ? "salve_icon.png" : equipPicture(content),
                            equipCaption(content), isTopSet(content));
        break;
    }
    case ResultRules::kCardSpecial:
        if (!tutorial) {
            // A special card draws through randItemID() and not by the stars, but is then gained
            // and shown like equipment.
            const LootDraw::Item item = LootDraw::randItemID(drawChapter(), true, true);
            content = item.id > 0 ? item.id : 0;
            if (content > 0) {
                SoundManager::getInstance()->playCommonSound(SoundManager::GET_TREASURE);
                if (!LootDraw::gainLootItem(content)) CenterMsg::show(getParent(), kBackpackFullText);
                showCardContent(card, content == LootDraw::kBottle ? "salve_icon.png" : equipPicture(content),
                                equipCaption(content), isTopSet(content));
            }
        }
        break;
    default:
        break;
    }
    _cardContent[card] = content;
    // Marks the card as used up, so showAllItem() passes over it and its content stays as it was
    // given.
    _cardKinds[card] = ResultRules::kCardFlipped;

    // The flip: the box opens over the card, then its front shows and the other cards answer again.
    if (_flipEffect) _flipEffect->removeFromParent();
    _flipEffect = engine::Node::create();
    _panel->addChild(_flipEffect, 100);
    // The backs stay locked while the box opens, and the effect's end unlocks those still visible.
    // Without this a second flip could start and remove the effect whose end has yet to show the
    // first card's front.
    setCardBacksTouchable(false);
    playBoxEffect(_flipEffect, card, [this, card] {
        OverlayUI::setVisible(_panel, cardName("poker_front", card), true);
        setCardBacksTouchable(true);
        // Removing the container stops this effect's own timeline; do it last.
        if (_flipEffect) _flipEffect->removeFromParent();
        _flipEffect = nullptr;
    });

    // The first flip changes the way out: the three leave buttons give way to "Close_btn", and
    // closeBtn() brings them back once the remaining cards have been shown.
    if (_flipsUsed == 0) {
        engine::Node* endButtons = OverlayUI::node(_panel, "end_btn");
        for (const char* name : {"homeBtn", "replayeBtn", "nextStageBtn"})
            OverlayUI::setVisible(endButtons, name, false);
        OverlayUI::setVisible(_panel, "Close_btn", true);
        auto* next = OverlayUI::widget(endButtons, "nextStageBtn");
        const int raidType = MapInfoMgr::getInstance()->getFubenType();
        // Where a next raid step is opened, the flag is only ever raised: with 3 stored, a
        // progress of 2 changes nothing, while 4 is written.
        if (ResultRules::isNextStageGreyed(_stageId, raidType)) {
            OverlayUI::greyOut(next);
        } else if (const int progress = ResultRules::raidProgressFor(_stageId, raidType);
                   progress > 0 && profile->getRaidFubenFlag() < progress) {
            profile->unLockRadiFuben(progress);
        }
    }
    // Raised after everything above, which takes _flipsUsed as the number of flips before this
    // one: 0 still means the first.
    ++_flipsUsed;
    if (_flipsUsed == ResultRules::kMaxFlips) {
        showAllItem();
        // The last flip closes the round by itself, as if the close button had been released. The
        // cards are already revealed by the line above, so closeBtn() goes straight to the
        // buttons.
        closeBtn(nullptr, Phase::ENDED);
    }
    refreshFlipCounters();
}

// Shows what the unflipped cards would have held, once per layer. Nothing here is given to the
// player: the gold is not paid, and the drawn items are not passed on to the backpack.
void GameOverLayer::showAllItem() {
    if (_revealed || !_panel) return;
    _revealed = true;
    const bool tutorial = isTutorial();
    for (int i = 0; i < ResultRules::kCardCount; ++i) {
        const int kind = _cardKinds[i];
        if (kind == ResultRules::kCardFlipped) continue;
        // Front and back are both hidden while the front is being filled; the box effect covers
        // the gap and its end brings the fronts out.
        OverlayUI::setVisible(_panel, cardName("poker_front", i), false);
        OverlayUI::setVisible(_panel, cardName("poker_back", i), false);
        if (auto* back = UIHelper::seekWidgetByNameOrNull(_panel, cardName("poker_back", i)))
            back->setTouchEnabled(false);
        int shown = 0;
        if (kind == ResultRules::kCardGold) {
            shown = ResultRules::cardGold(_battleGold, tutorial);
            showCardContent(i, "gold_icon.png", std::to_string(shown), false);
        } else if (kind == ResultRules::kCardBottle) {
            shown = LootDraw::kBottle;
            showCardContent(i, tutorial ? "salve3_icon.png" : "salve_icon.png", tutorial ? "3血瓶" : "血瓶",
                            false);
        } else if (tutorial) {
            showCardContent(i, "equip/132.png", equipCaption(13201), false);
        } else {
            // Drawn now, just for show. An equipment card uses the quality of a later flip, never
            // the first flip's settings, since a first flip has already happened.
            const LootDraw::Item item =
                kind == ResultRules::kCardEquip
                    ? LootDraw::endUIItem(drawChapter(), ResultRules::drawQuality(_stars), false)
                    : LootDraw::randItemID(drawChapter(), true, true);
            shown = item.id > 0 ? item.id : 0;
            if (shown > 0)
                showCardContent(i, shown == LootDraw::kBottle ? "salve_icon.png" : equipPicture(shown),
                                equipCaption(shown), isTopSet(shown));
        }
        _cardContent[i] = shown;
    }
    if (_revealEffect) _revealEffect->removeFromParent();
    _revealEffect = engine::Node::create();
    _panel->addChild(_revealEffect, 100);
    for (int i = 0; i < ResultRules::kCardCount; ++i) {
        std::function<void()> done;
        // The boxes start together and run the same timeline, so one callback, on card 0, turns up
        // every front.
        if (i == 0)
            done = [this] {
                for (int k = 0; k < ResultRules::kCardCount; ++k)
                    OverlayUI::setVisible(_panel, cardName("poker_front", k), true);
            };
        playBoxEffect(_revealEffect, i, std::move(done));
    }
}

// Ends the flipping: hides the price and count, reveals the rest if that has not happened, and
// brings back the leave buttons. It is called by the button and by the last flip.
void GameOverLayer::closeBtn(engine::Ref*, Phase phase) {
    if (phase != Phase::ENDED || !_panel) return;
    OverlayUI::setVisible(_panel, "Into_Node", false);
    if (!_revealed) showAllItem();
    engine::Node* endButtons = OverlayUI::node(_panel, "end_btn");
    if (isTutorial()) {
        OverlayUI::greyOut(OverlayUI::widget(endButtons, "replayeBtn"));
        OverlayUI::greyOut(OverlayUI::widget(endButtons, "nextStageBtn"));
        // In the tutorial the player is taken to the main menu after a delay, with home as the one
        // button not greyed. Tapping it earlier is fine, since leave() cancels this timer.
        scheduleOnce([this](float dt) { finishGuild(dt); }, kTutorialLeaveDelay, "finishGuild");
    } else if (MapInfoMgr::getInstance()->getFubenType() > 0) {
        OverlayUI::greyOut(OverlayUI::widget(endButtons, "replayeBtn"));
    }
    OverlayUI::setVisible(_panel, "end_btn", true);
    for (const char* name : {"homeBtn", "replayeBtn", "nextStageBtn"})
        OverlayUI::setVisible(endButtons, name, true);
    OverlayUI::setVisible(_panel, "Close_btn", false);
}

// ---- ways out ---------------------------------------------------------------------------------

void GameOverLayer::bindLeaveButton(engine::Node* root, const std::string& name,
                                    void (GameOverLayer::*handler)(engine::Ref*, Phase)) {
    OverlayUI::bind(root, name, [this, handler](engine::Ref* s, Phase p) { (this->*handler)(s, p); });
}

// The common end of every way out. Timers go first, so none fires on a layer that is leaving;
// removal comes last, as it may drop the last reference. Callers therefore hold the layer before
// calling.
void GameOverLayer::leave() {
    unscheduleAllCallbacks();
    cleanBattleState();
    removeFromParent();
}

void GameOverLayer::home(engine::Ref*, Phase phase) {
    // Sounds still running are cut at the press, so the scene change sound played at the release
    // is not cut with them. finishGuild() comes in with ENDED and skips this step.
    if (phase == Phase::BEGAN) stopSoundEffect();
    if (phase != Phase::ENDED) return;
    engine::RefPtr<GameOverLayer> hold(this);
    SoundManager::getInstance()->playCommonSound(SoundManager::CHANGE_SCENE);
    updateSaveFile();
    leave();
    BattleExits::toMainMenu();
}

void GameOverLayer::replay(engine::Ref*, Phase phase) {
    if (phase != Phase::ENDED) return;
    engine::RefPtr<GameOverLayer> hold(this);
    const int key = stageKey();
    leave();
    auto* map = MapInfoMgr::getInstance();
    // The raid type is set from the stage key before entering, so the map does not go by whatever
    // type was set last.
    map->setFubenType(ResultRules::raidTypeOf(key));
    map->enterFB(key);
}

// A next stage needs both a battle outside the tutorial and a following key that the map accepts
// as playable. The button's look and nextStage() use this same test, so a tap on a greyed button
// still leads nowhere.
bool GameOverLayer::offersNextStage() const {
    return !isTutorial() && MapInfoMgr::getInstance()->isPlayableField(
                                ResultRules::nextStageKey(ResultRules::stageKey(_stageId)));
}

void GameOverLayer::nextStage(engine::Ref*, Phase phase) {
    if (phase != Phase::ENDED) return;
    if (!offersNextStage()) {
        engine::log("GameOverLayer: stage %d has no next stage to enter; the result stays", _stageId);
        return;
    }
    engine::RefPtr<GameOverLayer> hold(this);
    updateSaveFile();
    const int key = stageKey();
    leave();
    const int next = ResultRules::nextStageKey(key);
    auto* map = MapInfoMgr::getInstance();
    map->setFubenType(ResultRules::raidTypeOf(key));
    map->enterFB(next);
}

void GameOverLayer::openHouse(engine::Ref*, Phase phase) {
    if (phase != Phase::ENDED) return;
    engine::RefPtr<GameOverLayer> hold(this);
    leave();
    BattleExits::toHeroHouse();
    updateSaveFile();
}

void GameOverLayer::openOldHouse(engine::Ref*, Phase phase) {
    if (phase != Phase::ENDED) return;
    engine::RefPtr<GameOverLayer> hold(this);
    leave();
    BattleExits::toPartnerHouse();
    updateSaveFile();
}

void GameOverLayer::openFormation(engine::Ref*, Phase phase) {
    if (phase != Phase::ENDED) return;
    engine::RefPtr<GameOverLayer> hold(this);
    leave();
    BattleExits::toFormation();
    updateSaveFile();
}

void GameOverLayer::openShop(engine::Ref*, Phase phase) {
    if (phase != Phase::ENDED) return;
    engine::RefPtr<GameOverLayer> hold(this);
    leave();
    BattleExits::toStore();
    updateSaveFile();
}

void GameOverLayer::updateSaveFile() {
    ResultRules::grantFirstBattleGift();
}

void GameOverLayer::finishGuild(float) {
    home(nullptr, Phase::ENDED);
}

void GameOverLayer::stopSoundEffect() {
    SoundManager::getInstance()->stopAllSoundEffects();
}

void GameOverLayer::setNewHandGuide(int picture, int pictureX, int pictureY, int fingerX, int fingerY,
                                    int touchX, int touchY, int touchWidth, int touchHeight) {
    // One guide at a time: a new one replaces the old, and the first paid flip removes it by the
    // same tag.
    removeChildByTag(kGuideTag);
    engine::Node* guide = engine::Node::create();
    if (picture > 0) {
        engine::Sprite* hint = engine::Sprite::create("newHandGuide/" + std::to_string(picture) + ".png");
        hint->setName("hint");
        hint->setPosition(static_cast<float>(pictureX), static_cast<float>(pictureY));
        guide->addChild(hint);
    }
    engine::Node* finger = playedEffect("effect/finger", true);
    finger->setName("finger");
    finger->setPosition(static_cast<float>(fingerX), static_cast<float>(fingerY));
    guide->addChild(finger);
    auto* touch = engine::ui::Button::create("newHandGuide_frame6.png");
    touch->setName("touchBtn");
    touch->setAnchorPoint(engine::Vec2(0, 0));
    touch->setPosition(static_cast<float>(touchX), static_cast<float>(touchY));
    // The frame marks the card without keeping the tap, which has to reach the card's back under
    // it.
    touch->setSwallowTouches(false);
    // Two zeros keep the size of the frame's image; one value other than 0 is enough for both to
    // be applied.
    if (touchWidth != 0 || touchHeight != 0)
        touch->setContentSize(engine::Size(static_cast<float>(touchWidth), static_cast<float>(touchHeight)));
    guide->addChild(touch);
    addChild(guide, 20000, kGuideTag);
}

void GameOverLayer::alignPointerToCard() {
    engine::Node* guide = getChildByTag(kGuideTag);
    auto* frame = guide ? UIHelper::seekWidgetByNameOrNull(guide, "touchBtn") : nullptr;
    if (!frame || !_panel) return;
    // The card under the middle of the pointer's frame (else the nearest one): the frame is
    // fitted around it and the finger points up at its lower edge.
    const engine::Rect asked = frame->getBoundingBox();
    const engine::Vec2 mid(asked.getMidX(), asked.getMidY());
    engine::Rect best;
    // Below 0 means no card has been found yet. A card that contains the middle counts as distance
    // 0, and the strict comparison keeps the first of equals.
    float bestDistance = -1.f;
    for (int i = 0; i < ResultRules::kCardCount; ++i) {
        // The backs are still dealing in (their timeline flies them up from below): a card's
        // resting place is its "poker" mark, its size that of its back.
        engine::Node* group = UIHelper::seekNodeByNameOrNull(_panel, "card" + std::to_string(i));
        auto* card = UIHelper::seekWidgetByNameOrNull(_panel, cardName("poker_back", i));
        engine::Node* mark = group ? group->getChildByName("poker") : nullptr;
        if (!card || !card->isVisible() || !mark) continue;
        const engine::Vec2 c = mark->convertToWorldSpace(engine::Vec2(0, 0));
        // The size on screen is the content size times the scale, taken without its sign because a
        // mirrored card has a negative one.
        const float w = card->getContentSize().width * std::fabs(card->getScaleX());
        const float h = card->getContentSize().height * std::fabs(card->getScaleY());
        const engine::Rect box(c.x - w / 2, c.y - h / 2, w, h);
        const float distance =
            box.containsPoint(mid) ? 0.f : mid.distance(engine::Vec2(box.getMidX(), box.getMidY()));
        if (bestDistance < 0.f || distance < bestDistance) {
            bestDistance = distance;
            best = box;
        }
    }
    if (bestDistance < 0.f) return;
    constexpr float kMargin = 6.f;
    const engine::Size native = frame->getContentSize();
    if (native.width <= 0.f || native.height <= 0.f) return;
    // The pointer's coordinates are the screen's, as the tutorial's numbers are.
    frame->setPosition(engine::Vec2(best.getMinX() - kMargin, best.getMinY() - kMargin));
    // The frame is scaled rather than resized. A card 120 wide needs 120 + 2 * 6 = 132; an image
    // 66 wide is then scaled by 2. The check above keeps an empty image from dividing by zero.
    frame->setScale((best.size.width + 2 * kMargin) / native.width,
                    (best.size.height + 2 * kMargin) / native.height);
    if (engine::Node* finger = guide->getChildByName("finger"))
        finger->setPosition(engine::Vec2(best.getMidX() - 40.f, best.getMinY() - 100.f));
}
