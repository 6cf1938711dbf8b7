/*
 * Builds the screen where unlocked partners are put into the nine battle places, and saves each
 * change to the profile. init() loads the layout, reads the stored places and the unlocked ids,
 * then builds the list, the places and the focus handling from them. A tap on a list entry goes
 * through pickPartner() and a tap on a place through touchPlace(); a drag goes through
 * dropPartner(), which ends in touchPlace() too. touchPlace() is thus the one way _places changes
 * after init(): it redraws, saves and clears the selection. While _guideStep is 1 to 3, pointers
 * call the same touch handlers, and those handlers move the lesson on.
 */
#include "game/partners/Formation.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/core/CallFunc.h"
#include "engine/core/DelayTime.h"
#include "engine/core/Director.h"
#include "engine/core/FadeIn.h"
#include "engine/core/FadeOut.h"
#include "engine/core/Log.h"
#include "engine/core/MoveTo.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/RepeatForever.h"
#include "engine/core/Scene.h"
#include "engine/core/Sequence.h"
#include "engine/core/Sprite.h"
#include "engine/core/Touch.h"
#include "engine/host/FocusNavigator.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UIHelper.h"
#include "game/actors/Partner.h"
#include "game/battle/BattleEntry.h"
#include "game/foundation/QebSaveData.h"
#include "game/foundation/StageId.h"
#include "game/frontend/HubScreens.h"
#include "game/partners/PartnerData.h"
#include "game/partners/PartnerInfoManager.h"
#include "game/partners/PartnerScreenGuide.h"
#include "game/partners/ProfileFormation.h"
#include "game/profile/PlayerInfoMgr.h"
#include "game/ui/OverlayUI.h"

using engine::Vec2;
using engine::ui::UIHelper;

namespace {

constexpr const char* kLayout = "UI/QueueScene";
constexpr const char* kFightPoint = "updatePlayerFightPoint";
constexpr const char* kGuideNotification = "newHandGuideForPartners";
constexpr const char* kStepKey = "NewHandGuideStep";
// The lesson starts only at this stored step; onClickClose() stores the next one, 3, when the
// lesson ends.
constexpr int kTutorialStep = 2;
// The formation lesson follows the first win of 1-3.
constexpr StageId kLessonStage = StageId::of(1, 3);
// Compared with _shownId as text; this partner's second skill is followed by a delayed useAddHp()
// in onClickTouchAvatar().
constexpr const char* kSheep = "12";
// A list entry becomes a drag once the finger has gone this far, more sideways than up or down
// (up and down scroll the list).
constexpr float kDragStart = 12.f;

std::string partnerPicture(int id) {
    return "partnerIcon/" + PartnerData::getInstance()->getPartnerInfo(id)["PartnerPic"] + ".png";
}

// Only the first six characters of PartnerPic pick the name picture: a value of "abcdef_x" gives
// "partnerIcon/abcdefname.png". A shorter value is used whole.
std::string namePicture(int id) {
    return "partnerIcon/" + PartnerData::getInstance()->getPartnerInfo(id)["PartnerPic"].substr(0, 6) +
           "name.png";
}

} // namespace

// A successful create() hands back an autoreleased object, so the caller must add it to a parent
// or retain it. A failed init() deletes it and gives null.
Formation* Formation::create() {
    auto* f = new Formation();
    if (f->init()) {
        f->autorelease();
        return f;
    }
    delete f;
    return nullptr;
}

bool Formation::isOpen() {
    return HubScreens::findShown<Formation>() != nullptr;
}

// Only a factory is stored here; no screen is built until the hub calls it. The factory can return
// null, both when the screen is already open and when create() fails.
void Formation::registerScreen() {
    HubScreens::Entry entry;
    entry.name = HubScreens::kFormation;
    entry.createLayer = []() -> engine::Node* {
        // One at a time: a second touch that reaches the hub while the screen opens opens nothing.
        if (isOpen()) {
            engine::log("%s: already open", "Formation");
            return nullptr;
        }
        return Formation::create();
    };
    entry.zOrder = kZOrder;
    HubScreens::add(std::move(entry));
}

// The order matters. The skill buttons must exist before cleatPartnerUIInfo() hides them, _places
// and _unlocked must be filled before the list and the places are built, and initFocus() needs the
// finished list entries.
bool Formation::init() {
    if (!Layer::init()) return false;
    setName("Formation");
    setTouchEnabled(true);
    BattleEntry::preloadArmatures();

    _root = engine::ui::LayoutReader::createNode(kLayout);
    if (!_root) {
        engine::logWarning("Formation: layout %s is missing; the screen is empty", kLayout);
        // An empty node stands in for the layout because later code, such as showPlacePicture(),
        // uses _root without testing it.
        _root = engine::Node::create();
    }
    _root->setPosition(engine::Director::getInstance()->getVisibleOrigin());
    addChild(_root);
    // Can be null when the layout has no such panel, so later uses test it first.
    _listPanel = OverlayUI::node(_root, "Panel_5");

    // The two skill buttons bob up and down under the shown partner until a partner is shown.
    auto makeSkillButton = [this](const char* name, Vec2 from, Vec2 to) {
        // The picture is only a start value: setPartnerUIInfo() loads the partner's own skill
        // icons before it makes the buttons visible.
        auto* b = engine::ui::Button::create("partnerSkillIcon/111.png");
        b->setName(name);
        b->setPosition(from);
        b->setVisible(false);
        b->setTouchEnabled(true);
        b->setPressedActionEnabled(true);
        // Both buttons share one handler with the ShowPetBtn area; it tells them apart by
        // comparing the sender with _skillBtn1 and _skillBtn2.
        b->addTouchEventListener([this](engine::Ref* s, Phase p) { onClickTouchAvatar(s, p); });
        b->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::MoveTo::create(1.f, to), engine::MoveTo::create(1.f, from))));
        addChild(b, kShownPartnerZOrder + 1);
        return b;
    };
    // The buttons start at opposite ends of the same ten points of height, 225 and 235, so one
    // rises while the other sinks.
    _skillBtn1 = makeSkillButton("partnerSkillBtn1", Vec2(270, 225), Vec2(270, 235));
    _skillBtn2 = makeSkillButton("partnerSkillBtn2", Vec2(400, 235), Vec2(400, 225));

    // Read once per opening; the capacity checks and the capacity label use this value until the
    // screen is built anew.
    _capacity = ProfileFormation::capacity();
    const auto checked = ProfileFormation::read("Formation");
    _places = checked.places;
    // Opening the screen writes nothing. The flag makes the first writePlaces() store all the
    // places instead of only the changed ones.
    _storedNeedsRewrite = checked.changed();

    // A level above 0 is what counts as unlocked. The order of this vector is the order of the
    // list, and its front is the partner shown first and picked by the first pointer.
    for (const auto& [id, row] : PartnerData::getInstance()->getPartnerData())
        if (PartnerInfoManager::getInstance()->getPartnerLv(id) > 0) _unlocked.push_back(id);

    initPartnerList();
    initPartnerFormation();
    cleatPartnerUIInfo();

    OverlayUI::bind(_root, "Close_btn", [this](engine::Ref* s, Phase p) { onClickClose(s, p); });
    OverlayUI::bind(_root, "embattle_btn_battle_1",
                    [this](engine::Ref* s, Phase p) { onClickStartBattle(s, p); });
    OverlayUI::bind(_root, "ShowPetBtn", [this](engine::Ref* s, Phase p) { onClickTouchAvatar(s, p); });

    engine::NotificationCenter::getInstance()->addObserver(
        this, kFightPoint, [this](engine::Ref*) { updatePlayerFightPoint(); });
    // The profile updates its value first, then the label is filled directly, so the text does not
    // depend on a notification arriving.
    PlayerInfoMgr::getInstance()->updatePlayerFightPoint();
    updatePlayerFightPoint();

    _panel = OverlayUI::node(_root, "Panel");
    // All three must hold: the stored step, the stage reached, and at least one unlocked partner,
    // since the first pointer picks the front of _unlocked.
    const bool tutorial = PartnerScreenGuide::slotStep() == kTutorialStep &&
                          StageId(PlayerInfoMgr::getInstance()->getNowMaxFubenID()) == kLessonStage &&
                          !_unlocked.empty();
    if (tutorial) {
        if (_panel) _panel->setLocalZOrder(kPanelZOrder);
        setNewHandGuide(1);
    } else if (_panel) {
        _panel->setVisible(false);
    }

    // The first partner is shown but not picked: _selectedId stays empty until pickPartner() or
    // dropPartner() sets it.
    if (!_unlocked.empty()) {
        const int first = _unlocked.front();
        setPartnerUIInfo(first, PartnerInfoManager::getInstance()->getPartnerLv(first));
        _shownId = std::to_string(first);
    }
    initFocus();
    return true;
}

void Formation::initFocus() {
    // Arrows and the pad move between the list entries, the places and the buttons; Escape closes.
    using engine::FocusNavigator;
    FocusNavigator::markScreen(this);
    engine::Node* close = OverlayUI::node(_root, "Close_btn");
    FocusNavigator::setBackWidget(this, close);
    // With no partner unlocked the list is empty, so the focus starts on the close button.
    FocusNavigator::setDefaultWidget(this, _unlocked.empty() ? close : getListEntry(_unlocked.front()));
    // The list shows four entries at a time and the focus reaches only what is shown: while an
    // entry is focused its neighbours are scrolled into view, so the arrows walk the whole list.
    if (auto* list = dynamic_cast<engine::ui::ScrollView*>(OverlayUI::node(_root, "ScrollView_2"))) {
        // The handler answers with the node to focus next. Left and right give step 0, for which
        // scrollListTo() returns null and scrolls nothing.
        FocusNavigator::setEdgeHandler(list, [this, list](engine::Node* from, FocusNavigator::Direction d) {
            return scrollListTo(list, from,
                                d == FocusNavigator::Direction::Down ? 1
                                : d == FocusNavigator::Direction::Up ? -1
                                                                     : 0);
        });
        schedule([this, list](float) { followFocus(list); }, 0.f, "followFocus");
    }
}

// The focused entry is found by position: the list entry whose lower-left corner lies near the
// focus frame's corner is taken as focused. When none matches, the list is left where it is.
void Formation::followFocus(engine::ui::ScrollView* list) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    engine::Node* frame = scene ? scene->getChildByName(engine::FocusNavigator::kFrameName) : nullptr;
    if (!frame || !frame->isVisible()) return;
    // The frame's corner sits a few points outside the focused widget's lower-left corner.
    const Vec2 corner = scene->convertToWorldSpace(frame->getPosition());
    for (int id : _unlocked) {
        engine::ui::Button* entry = getListEntry(id);
        if (!entry) continue;
        const Vec2 a = entry->convertToWorldSpace(Vec2(0, 0));
        // Up to 6 points of difference on each axis still match: a frame corner at x 100 fits an
        // entry at 105 but not one at 107.
        if (std::abs(a.x - corner.x) > 6.f || std::abs(a.y - corner.y) > 6.f) continue;
        // The next neighbour is scrolled into view first and the previous one second, so the
        // previous one wins if the view cannot hold both. At an end of the list the missing
        // neighbour's call returns null and changes nothing.
        scrollListTo(list, entry, 1);
        scrollListTo(list, entry, -1);
        return;
    }
}

engine::Node* Formation::scrollListTo(engine::ui::ScrollView* list, engine::Node* from, int step) {
    if (step == 0) return nullptr;
    auto it =
        std::find_if(_unlocked.begin(), _unlocked.end(), [&](int id) { return getListEntry(id) == from; });
    if (it == _unlocked.end()) return nullptr;
    // A signed type lets a step back from the first entry give -1, which the next line rejects.
    const long next = (it - _unlocked.begin()) + step;
    if (next < 0 || next >= static_cast<long>(_unlocked.size())) return nullptr;
    engine::ui::Button* entry = getListEntry(_unlocked[static_cast<size_t>(next)]);
    if (!entry) return nullptr;
    // Half the entry's scaled height plus a margin of 4 points, so the entry does not end flush
    // with the edge of the view.
    const float half = entry->getContentSize().height * entry->getScaleY() / 2 + 4;
    const float view = list->getContentSize().height;
    // The inner container moves between this value and 0. With a view of 400 and an inner height
    // of 1000 it is -600. std::clamp below needs it to be no greater than 0, so the inner
    // container must be at least as tall as the view.
    const float lowest = view - list->getInnerContainerSize().height;
    // The entry's centre in the inner container (the list panel sits at its origin).
    const float y = entry->getPositionY() + (_listPanel ? _listPanel->getPositionY() : 0.f);
    float pos = list->getInnerContainerPosition().y;
    // Moves only as far as needed. With y 100, half 54 and pos -200 the lower edge lies at -154,
    // below the view, so pos becomes -46 and the edge lands at 0. The next line does the same for
    // the upper edge.
    if (y - half + pos < 0) pos = half - y;
    if (y + half + pos > view) pos = view - half - y;
    list->setInnerContainerPosition(Vec2(list->getInnerContainerPosition().x, std::clamp(pos, lowest, 0.f)));
    return entry;
}

// The observer's lambda captures this, so it must be gone from the notification center before the
// screen can be destroyed, whichever way it leaves the scene.
void Formation::onExit() {
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    Layer::onExit();
}

bool Formation::onTouchBegan(engine::Touch*, engine::Event*) {
    // While hidden, the screen claims no touch, and the layers below can have it.
    return isVisible();
}

// ---- building -----------------------------------------------------------------------------------

void Formation::initPartnerList() {
    _entries.clear();
    engine::Node* firstSlot = _listPanel ? UIHelper::seekNodeByNameOrNull(_listPanel, "hand_icon1") : nullptr;
    int k = 0;
    for (int id : _unlocked) {
        // Counts partners, not created entries: when a slot is missing, the later partners still
        // keep their own slots. Ids 3, 7 and 12 go to hand_icon1, hand_icon2 and hand_icon3.
        ++k;
        engine::Node* slot = _listPanel
                                 ? UIHelper::seekNodeByNameOrNull(_listPanel, "hand_icon" + std::to_string(k))
                                 : nullptr;
        if (!slot || !slot->getParent()) {
            engine::log("Formation: no list place hand_icon%d for partner %d", k, id);
            continue;
        }
        const std::string picture = partnerPicture(id);
        auto* entry = engine::ui::Button::create(picture, picture);
        // onTouchPartnerList() reads the id back from this name, so it must stay the plain number.
        entry->setName(std::to_string(id));
        entry->setPosition(slot->getPosition());
        entry->setAnchorPoint(slot->getAnchorPoint());
        entry->setScale(slot->getScaleX(), slot->getScaleY());
        entry->setTouchEnabled(true);
        entry->addTouchEventListener(
            [this, entry, id](engine::Ref*, Phase p) { onListEntryTouch(entry, id, p); });
        slot->getParent()->addChild(entry, 1);
        _entries[id] = entry;

        engine::Sprite* mark = engine::Sprite::create("check.png");
        // showPlacePicture() looks this name up among the direct children of _listPanel, so the
        // slots must sit directly in that panel for the marks to follow the places.
        mark->setName("formed_" + std::to_string(id));
        const engine::Size s = slot->getContentSize();
        // Shifted right and down by 30 percent of the slot's scaled size: a 100 by 100 slot at
        // scale 0.8 gives 24 points each way.
        mark->setPosition(slot->getPosition() +
                          Vec2(s.width * 0.3f * slot->getScaleX(), -s.height * 0.3f * slot->getScaleY()));
        mark->setVisible(false);
        slot->getParent()->addChild(mark, 2);
    }
    _selectFrame = engine::Sprite::create("select_frame.png");
    _selectFrame->setName("select_frame");
    if (firstSlot) _selectFrame->setScale(firstSlot->getScaleX(), firstSlot->getScaleY());
    // Parked left of the panel's origin; pickPartner() moves it onto an entry and
    // cleatPartnerUIInfo() brings it back here.
    _selectFrame->setPosition(-100, 0);
    _selectFrame->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::FadeOut::create(0.4f), engine::FadeIn::create(0.4f))));
    if (_listPanel)
        _listPanel->addChild(_selectFrame, 3);
    else
        addChild(_selectFrame);
    _selectedId.clear();
}

// Runs after initPartnerList(), because showPlacePicture() also sets the list marks made there.
// Places are numbered from 1 in the layout but from 0 in _places, hence the two loops.
void Formation::initPartnerFormation() {
    for (int n = 1; n <= FormationRules::kPlaces; ++n) {
        engine::ui::Widget* place = getPlace(n);
        if (!place) {
            engine::log("Formation: %s has no place hand_icon%d", kLayout, n);
            continue;
        }
        place->setTouchEnabled(true);
        place->addTouchEventListener([this](engine::Ref* s, Phase p) { onTouchPartnerFormation(s, p); });
    }
    for (int i = 0; i < FormationRules::kPlaces; ++i)
        showPlacePicture(i);
    updateMaxFormationInfo();
}

engine::ui::Widget* Formation::getPlace(int n) const {
    // The places are the root's own children; the list's placeholders share their names.
    if (!_root) return nullptr;
    // A child with the right name that is not a widget is passed over, and the search goes on.
    for (engine::Node* child : _root->getChildren())
        if (child->getName() == "hand_icon" + std::to_string(n))
            if (auto* w = dynamic_cast<engine::ui::Widget*>(child)) return w;
    return nullptr;
}

// An unlocked partner whose list slot was missing has no entry either, so callers must test for
// null. The touch and drop handlers also use this lookup to reject unknown ids.
engine::ui::Button* Formation::getListEntry(int id) const {
    auto it = _entries.find(id);
    return it == _entries.end() ? nullptr : it->second;
}

// Call it after _places has changed. It removes the old picture, refreshes the marks of the whole
// list, and draws a new picture unless the place is empty.
void Formation::showPlacePicture(int index) {
    const std::string pictureName = "placed_" + std::to_string(index + 1);
    if (engine::Node* old = _root->getChildByName(pictureName)) old->removeFromParent();
    // Every list mark follows the places.
    for (int id : _unlocked)
        if (engine::Node* mark =
                _listPanel ? _listPanel->getChildByName("formed_" + std::to_string(id)) : nullptr)
            mark->setVisible(FormationRules::placeOf(_places, id) >= 0);
    // An id of 0 means an empty place.
    const int id = _places[index];
    engine::ui::Widget* place = getPlace(index + 1);
    if (id == 0 || !place) return;
    engine::Sprite* picture = engine::Sprite::create(partnerPicture(id));
    picture->setName(pictureName);
    picture->setTag(id);
    picture->setPosition(place->getPosition());
    picture->setAnchorPoint(place->getAnchorPoint());
    picture->setScale(place->getScaleX(), place->getScaleY());
    // One above the place's own z-order, so the button does not cover the picture. The sprite has
    // no touch listener of its own; the place button keeps that job.
    _root->addChild(picture, place->getLocalZOrder() + 1);
}

// Refreshes the filled count, the capacity and the next step, which depends on the player's level
// and the bought capacity. When there is no step to show, its panel is hidden and its texts stay
// as they were.
void Formation::updateMaxFormationInfo() {
    auto* profile = PlayerInfoMgr::getInstance();
    OverlayUI::setText(_root, "Text_11", std::to_string(FormationRules::filled(_places)));
    OverlayUI::setText(_root, "Text_12", std::to_string(_capacity));
    const auto next =
        FormationRules::nextStep(profile->getPlayerLV(), profile->getBoughtMaxPartnerFormation());
    OverlayUI::setVisible(_root, "Panel_8", next.shown);
    if (next.shown) {
        OverlayUI::setText(_root, "Text_8", std::to_string(next.level));
        OverlayUI::setText(_root, "Text_9", std::to_string(next.capacity));
    }
}

void Formation::updatePlayerFightPoint() {
    OverlayUI::setText(_root, "Combat_num",
                       std::to_string(PlayerInfoMgr::getInstance()->getPlayerFightPoint()));
}

// ---- the partner shown --------------------------------------------------------------------------

void Formation::cleatPartnerUIInfo() {
    _shownId.clear();
    _selectedId.clear();
    if (_shownPartner) _shownPartner->removeFromParent();
    _shownPartner = nullptr;
    _skillBtn1->setVisible(false);
    _skillBtn2->setVisible(false);
    if (_selectFrame) _selectFrame->setPosition(-100, 0);
    for (const char* label :
         {"BitmapFontLabel_1", "BitmapFontLabel_3", "BitmapFontLabel_4", "BitmapFontLabel_5"})
        OverlayUI::setText(_root, label, "");
    OverlayUI::setVisible(_root, "partnername01", false);
    if (engine::Node* badge = getChildByTag(kQualityTag)) badge->removeFromParent();
}

// On failure _shownPartner stays null, and onClickTouchAvatar() then ignores touches;
// setPartnerUIInfo() still fills in the texts and icons.
void Formation::setAvatar(int id) {
    if (_shownPartner) _shownPartner->removeFromParent();
    _shownPartner = Partner::create(id, 1);
    if (!_shownPartner) {
        engine::logWarning("Formation: partner %d cannot be shown", id);
        return;
    }
    const engine::Rect visible = engine::Director::getInstance()->getVisibleRect();
    // Offset from the centre of the visible area: for 960 by 640 at the origin, the centre (480,
    // 320) gives (415, 390).
    _shownPartner->setPosition(visible.getMidX() - 65, visible.getMidY() + 70);
    _shownPartner->setIsShowMode(true);
    addChild(_shownPartner, kShownPartnerZOrder);
    _shownPartner->onIdle();
}

// Fills the display only. It leaves _shownId alone, so the caller must set that as well, as init()
// and pickPartner() do.
void Formation::setPartnerUIInfo(int id, int level) {
    setAvatar(id);
    auto info = PartnerData::getInstance()->getPartnerInfo(id);
    _skillBtn1->loadTextures("partnerSkillIcon/" + info["Skill1_icon"] + ".png",
                             "partnerSkillIcon/" + info["Skill1_icon"] + ".png");
    _skillBtn2->loadTextures("partnerSkillIcon/" + info["Skill2_icon"] + ".png",
                             "partnerSkillIcon/" + info["Skill2_icon"] + ".png");
    _skillBtn1->setVisible(true);
    _skillBtn2->setVisible(true);

    auto* partners = PartnerInfoManager::getInstance();
    OverlayUI::setText(_root, "BitmapFontLabel_1", std::to_string(level));
    OverlayUI::setPicture(_root, "partnername01", namePicture(id));
    OverlayUI::setVisible(_root, "partnername01", true);
    OverlayUI::setText(_root, "BitmapFontLabel_3", std::to_string(partners->getBlood(id, 0)));
    OverlayUI::setText(_root, "BitmapFontLabel_4", std::to_string(partners->getAttack(id, 0)));
    OverlayUI::setText(_root, "BitmapFontLabel_5", std::to_string(partners->getDefence(id, 0)));

    // The badge is a child of the layer, found by its tag; without this removal each newly shown
    // partner would add another one on top.
    if (engine::Node* badge = getChildByTag(kQualityTag)) badge->removeFromParent();
    engine::Sprite* badge =
        engine::Sprite::create("partnerIcon/partnerquality/quality" + std::to_string(id / 10) + ".png");
    badge->setPosition(332.36f, 191.f);
    addChild(badge, kShownPartnerZOrder - 1, kQualityTag);
}

// ---- touches ------------------------------------------------------------------------------------

void Formation::pickPartner(int id) {
    setPartnerUIInfo(id, PartnerInfoManager::getInstance()->getPartnerLv(id));
    _shownId = std::to_string(id);
    if (!FormationRules::canPick(_places, _capacity)) return;
    _selectedId = _shownId;
    if (engine::ui::Button* entry = getListEntry(id)) {
        _selectFrame->setPosition(entry->getPosition());
    }
}

// Serves both the list entries and the first pointer, told apart by the pointer's tag. The press
// plays the click and the release does the work.
void Formation::onTouchPartnerList(engine::Ref* sender, Phase phase) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    const bool fromGuide = node && node->getTag() == PartnerScreenGuide::kButtonTag;
    if (phase == Phase::BEGAN) OverlayUI::playCommon(SoundManager::CLICK);
    if (phase != Phase::ENDED) return;
    if (fromGuide) {
        // The used pointer is taken away before setNewHandGuide(2) puts up the next one.
        PartnerScreenGuide::removeFrom(this);
        if (!_unlocked.empty()) pickPartner(_unlocked.front());
        setNewHandGuide(2);
        return;
    }
    if (!node) return;
    // atoi gives 0 for a name that is not a number, and the entry lookup below then finds nothing.
    const int id = std::atoi(node->getName().c_str());
    if (getListEntry(id)) pickPartner(id);
}

void Formation::onTouchPartnerFormation(engine::Ref* sender, Phase phase) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    const bool fromGuide = node->getTag() == PartnerScreenGuide::kButtonTag;
    // A pointer's button does not carry a place name, so its touch counts as place 1.
    int n = 1;
    if (!fromGuide) {
        const std::string name = node->getName();
        // True when the name does not start with "hand_icon". The prefix has nine characters, so
        // skipping 9 turns "hand_icon7" into 7; a bare prefix gives 0, which touchPlace() rejects
        // as index -1.
        if (name.rfind("hand_icon", 0) != 0) return;
        n = std::atoi(name.c_str() + 9);
        // While the pointers of the first visit are shown, only place 1 takes a partner.
        if ((_guideStep == 1 || _guideStep == 2) && n != 1) return;
    }
    if (phase == Phase::BEGAN) OverlayUI::playCommon(SoundManager::CLICK);
    if (phase != Phase::ENDED) return;
    if (fromGuide) PartnerScreenGuide::removeFrom(this);
    touchPlace(n - 1);
    if (fromGuide) setNewHandGuide(3);
}

// Expects _places to hold the new state already and copies it to the profile. During the one full
// rewrite the given indexes do not matter, because all the places are written.
void Formation::writePlaces(const std::vector<int>& indexes) {
    auto* profile = PlayerInfoMgr::getInstance();
    if (_storedNeedsRewrite) {
        // The stored formation held partners the screen left out: from the first change on, the
        // save holds what the player sees.
        engine::log("Formation: the stored formation is rewritten to the places shown");
        for (int i = 0; i < FormationRules::kPlaces; ++i)
            profile->setPartnerFormation(i, _places[i]);
        _storedNeedsRewrite = false;
        return;
    }
    for (int i : indexes)
        profile->setPartnerFormation(i, _places[i]);
}

void Formation::touchPlace(int index) {
    if (index < 0 || index >= FormationRules::kPlaces) return;
    // Read before cleatPartnerUIInfo() clears the selection; 0 stands for no partner picked.
    const int selected = _selectedId.empty() ? 0 : std::atoi(_selectedId.c_str());
    // Changes _places and returns the indexes to redraw and save. It can be more than one, since a
    // partner that moves also leaves its former place.
    const auto written = FormationRules::touchPlace(_places, index, selected);
    for (int i : written)
        showPlacePicture(i);
    writePlaces(written);
    cleatPartnerUIInfo();
    // Comes after writePlaces(), so the profile already holds the new places when it updates the
    // fight point.
    PlayerInfoMgr::getInstance()->updatePlayerFightPoint();
    updateMaxFormationInfo();
}

bool Formation::dropPartner(int id, int n) {
    if (n < 1 || n > FormationRules::kPlaces || !getListEntry(id)) return false;
    // The drop is tried on a copy and the result is counted, so a full formation can still be
    // rearranged. With capacity 3 and three placed, moving one to a free place leaves 3 and
    // passes; a fourth partner on a free place would make 4 and is refused.
    std::vector<int> after = _places;
    FormationRules::touchPlace(after, n - 1, id);
    if (FormationRules::filled(after) > _capacity) return false;
    // While the pointers of the first visit are shown, only place 1 takes a partner.
    if ((_guideStep == 1 || _guideStep == 2) && n != 1) return false;
    // A drag onto place 1 does the work of the first two pointers together, so the lesson goes
    // straight to the third.
    if (_guideStep == 1 || _guideStep == 2) {
        PartnerScreenGuide::removeFrom(this);
        _selectedId = std::to_string(id);
        touchPlace(n - 1);
        setNewHandGuide(3);
        return true;
    }
    _selectedId = std::to_string(id);
    touchPlace(n - 1);
    return true;
}

void Formation::onClickTouchAvatar(engine::Ref* sender, Phase phase) {
    if (phase != Phase::ENDED || !_shownPartner) return;
    if (sender == _skillBtn1) {
        _shownPartner->skill01();
        return;
    }
    if (sender == _skillBtn2) {
        _shownPartner->skill02();
        if (_shownId == kSheep) {
            // The reference keeps this partner alive through the delay, and the callback uses it
            // rather than _shownPartner, which may point to another partner by then.
            engine::RefPtr<Partner> sheep(_shownPartner);
            _shownPartner->runAction(engine::Sequence::create(
                engine::DelayTime::create(0.7f), engine::CallFunc::create([sheep]() { sheep->useAddHp(); })));
        }
        return;
    }
    // Any other sender counts as a touch on the partner itself, which reacts as if hit.
    if (_shownPartner->getFSM()) _shownPartner->getFSM()->doEvent("beHit");
    if (SoundManager::getInstance()->getIsEffectsOn())
        SoundManager::getInstance()->playCommonAttackSound(SoundManager::HIT_0);
}

// Acts on the press, for the close button and for the third pointer. The first two pointers block
// closing; the third ends the lesson and then lets the screen close.
void Formation::onClickClose(engine::Ref* sender, Phase phase) {
    if (phase != Phase::BEGAN) return;
    OverlayUI::playCommon(SoundManager::CLICK);
    engine::NotificationCenter::getInstance()->removeObserver(this, kFightPoint);
    auto* node = dynamic_cast<engine::Node*>(sender);
    const bool fromGuide = node && node->getTag() == PartnerScreenGuide::kButtonTag;
    if (_guideStep == 3 && (fromGuide || PartnerScreenGuide::find(this, PartnerScreenGuide::kCloseTag))) {
        PartnerScreenGuide::removeFrom(this, PartnerScreenGuide::kCloseTag);
        _guideStep = 0;
        if (PartnerScreenGuide::slotStep() == kTutorialStep) {
            // The step is stored before the notification goes out, so a listener that reads it
            // finds the new value.
            QebSaveData::getInstance()->setIntegerForKey(
                PlayerInfoMgr::getInstance()->getSaveFileStr(kStepKey), kTutorialStep + 1);
            engine::NotificationCenter::getInstance()->postNotification(kGuideNotification);
        }
    }
    if (_guideStep == 1 || _guideStep == 2) {
        // The screen stays for the pointers; it goes on hearing the fight point.
        engine::NotificationCenter::getInstance()->addObserver(
            this, kFightPoint, [this](engine::Ref*) { updatePlayerFightPoint(); });
        return;
    }
    closeScreen();
}

void Formation::onClickStartBattle(engine::Ref*, Phase phase) {
    if (phase != Phase::BEGAN) return;
    OverlayUI::playCommon(SoundManager::CHANGE_SCENE);
    // While a pointer is shown, the press makes its sound but does not leave the lesson.
    if (_guideStep != 0) return;
    engine::NotificationCenter::getInstance()->removeObserver(this, kFightPoint);
    HubScreens::open(HubScreens::kStages, getParent());
}

void Formation::closeScreen() {
    endDrag(false);
    // Removal can drop the last reference while this method is still running; the hold delays
    // destruction until it returns. Callers must not touch members afterwards.
    engine::RefPtr<Formation> hold(this);
    removeFromParent();
}

// Shows pointer 1, 2 or 3 and wires it to the handler the real widget uses, which recognises the
// pointer by its tag. Any other step sets _guideStep to 0 and shows nothing.
void Formation::setNewHandGuide(int step) {
    _guideStep = step;
    PartnerScreenGuide::Spec spec;
    PartnerScreenGuide::Handler handler;
    switch (step) {
    case 1:
        spec = {Vec2(27, 310), "newHandGuide_frame5.png", "newHandGuide/7.png", Vec2(100, -100), true};
        handler = [this](engine::Ref* s, Phase p) { onTouchPartnerList(s, p); };
        break;
    case 2:
        spec = {Vec2(475, 314), "newHandGuide_frame5.png", "", Vec2(), true};
        handler = [this](engine::Ref* s, Phase p) { onTouchPartnerFormation(s, p); };
        break;
    case 3:
        spec = {Vec2(752, 386), PartnerScreenGuide::kCloseFrame, "", Vec2(), true};
        handler = [this](engine::Ref* s, Phase p) { onClickClose(s, p); };
        break;
    default:
        _guideStep = 0;
        return;
    }
    PartnerScreenGuide::show(this, spec, std::move(handler));
}

// ---- dragging a partner onto a place ------------------------------------------------------------

void Formation::onListEntryTouch(engine::ui::Widget* entry, int id, Phase phase) {
    const Vec2 began = entry->getTouchBeganPosition();
    switch (phase) {
    case Phase::BEGAN:
        // Clears whatever an earlier drag may have left before a new touch starts.
        endDrag(false);
        onTouchPartnerList(entry, phase);
        return;
    case Phase::MOVED: {
        const Vec2 at = entry->getTouchMovePosition();
        if (!_dragging) {
            const Vec2 d = at - began;
            // A move of (15, 4) starts a drag; (10, 0) is too short, and (15, 20) or an even (15,
            // 15) is left to the list.
            if (std::abs(d.x) < kDragStart || std::abs(d.x) <= std::abs(d.y)) return;
            // A sideways drag is ours: the list must not take it over for a scroll.
            _dragging = true;
            _dragId = id;
            _dragEntry = entry;
            entry->setPropagateTouchEvents(false);
            _dragImage = engine::Sprite::create(partnerPicture(id));
            _dragImage->setName("dragImage");
            _dragImage->setOpacity(200);
            _dragImage->setScale(entry->getScaleX() * 1.1f, entry->getScaleY() * 1.1f);
            addChild(_dragImage, kDragZOrder);
        }
        // The touch is in world space, while the image is a child of this layer.
        _dragImage->setPosition(convertToNodeSpace(at));
        return;
    }
    case Phase::ENDED:
    case Phase::CANCELLED: {
        // Without a drag only a real release picks the partner; a cancelled touch does nothing. A
        // drag under way is finished by either phase.
        if (!_dragging) {
            if (phase == Phase::ENDED) onTouchPartnerList(entry, phase);
            return;
        }
        // placeAt() gives -1 when no place is hit, so n becomes 0 and the drop below is skipped.
        const int n = placeAt(entry->getTouchEndPosition()) + 1;
        // Copied first because endDrag() resets _dragId to 0.
        const int dragged = _dragId;
        endDrag(true);
        if (n >= 1) dropPartner(dragged, n);
        return;
    }
    }
}

// Gives the entry's touches back to the list and removes the image. It may be called with no drag
// under way, as closeScreen() and each new touch do.
void Formation::endDrag(bool) {
    if (_dragEntry) _dragEntry->setPropagateTouchEvents(true);
    if (_dragImage) _dragImage->removeFromParent();
    _dragImage = nullptr;
    _dragEntry = nullptr;
    _dragId = 0;
    _dragging = false;
}

// Goes through the places from 1 but returns an index from 0. Hidden places are skipped, and the
// first one hit wins.
int Formation::placeAt(const Vec2& world) const {
    for (int n = 1; n <= FormationRules::kPlaces; ++n)
        if (engine::ui::Widget* place = getPlace(n); place && place->isVisible() && place->hitTest(world))
            return n - 1;
    return -1;
}
