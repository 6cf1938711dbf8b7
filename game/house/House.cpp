/*
 * Runs the hero house: it shows the worn pieces, the backpack, the hero and the statistics, and
 * turns clicks into changes of the profile. init builds the layouts, binds their widgets and draws
 * the content from PlayerInfoMgr. A first click on an item selects it and fills the tooltip; a
 * second one wears it or takes it off, after which the buttons and numbers are rebuilt from the
 * profile. The selection is the pair _selectSource and _selectIndex: the index is a backpack entry
 * for BACKPACK and a place counted from 1 for EQUIPMENT. closeHouse removes the layouts and clears
 * the pointers into them.
 */
#include "game/house/House.h"

#include <algorithm>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Scene.h"
#include "engine/core/Sprite.h"
#include "engine/host/FocusNavigator.h"
#include "engine/ui/ActionTimeline.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/LoadingBar.h"
#include "engine/ui/PageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIHelper.h"
#include "game/actors/FSM.h"
#include "game/actors/Player.h"
#include "game/battle/BattleEntry.h"
#include "game/foundation/QebSaveData.h"
#include "game/foundation/SoundManager.h"
#include "game/frontend/HubScreens.h"
#include "game/profile/EquipData.h"
#include "game/profile/PlayerInfoMgr.h"

using engine::ui::LayoutReader;
using engine::ui::UIHelper;
using Phase = OverlayUI::Phase;

namespace {

// Layer z-orders of the house's panels, over the main layout (the guide goes over all of them).
constexpr int kPanelZ = 10;
constexpr int kPageFrameZ = 50;

const engine::Color4B kWhiteText{255, 255, 255, 255};
const engine::Color4B kGreenText{96, 220, 96, 255};
const engine::Color4B kRedText{236, 80, 64, 255};

// The order is that of the deltas in showTooltip: health, damage, defence. The two arrays are read
// with the same index.
const char* const kChangeTexts[] = {"hpChangeTxt", "attackChangeTxt", "defenesChangeTxt"};

void setTextColor(engine::Node* root, const std::string& name, const engine::Color4B& color) {
    if (auto* t = UIHelper::seekByName<engine::ui::Text>(root, name)) t->setTextColor(color);
}

void playSound(SoundManager::COMMON sound) {
    SoundManager::getInstance()->playCommonSound(sound);
}

} // namespace

bool House::isKnownEquip(int id) {
    // Looking an unknown id up leaves an empty row behind in the catalogue: a known piece has a name.
    auto* equip = EquipData::getInstance();
    // An id of 0 marks an empty place. hasEquip is asked before getEquipInfo, so an unknown id
    // does not reach the lookup.
    if (id == 0 || !equip->hasEquip(id)) return false;
    const HouseRules::Record info = equip->getEquipInfo(id);
    auto it = info.find("name");
    return it != info.end() && !it->second.empty();
}

House* House::create() {
    auto* h = new House();
    if (h->init()) {
        h->autorelease();
        return h;
    }
    delete h;
    return nullptr;
}

void House::registerScreen() {
    HubScreens::add({HubScreens::kHeroHouse,
                     []() -> engine::Node* {
                         // One house at a time: the hub's pointer and the button under it both
                         // answer the same touch.
                         auto* running = engine::Director::getInstance()->getRunningScene();
                         // Returning null here means that no second house is made while one is
                         // open in the running scene.
                         if (findOpen(running)) {
                             engine::log("House: the hero house is open already");
                             return nullptr;
                         }
                         return House::create();
                     },
                     nullptr, kZOrder});
}

House* House::findOpen(engine::Node* root) {
    if (!root) return nullptr;
    // A house that has begun to close no longer counts as open, even while it still hangs in the
    // tree, so a new one can be opened.
    if (auto* house = dynamic_cast<House*>(root); house && !house->_closed) return house;
    for (engine::Node* child : root->getChildren())
        if (House* house = findOpen(child)) return house;
    return nullptr;
}

House::~House() {
    // The observer's callback holds this pointer, so it must be gone before the object is.
    // closeHouse removes it too; this covers a house that goes away without that call.
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
}

bool House::init() {
    if (!Layer::init()) return false;
    setTouchEnabled(true);
    auto* profile = PlayerInfoMgr::getInstance();
    if (!profile->getIsSlotLoaded())
        engine::log("House: no save slot loaded; the house shows an empty profile");

    // The panels come first: the bind calls after it look their widgets up by name in the nodes
    // that buildPanels creates.
    buildPanels();
    bindMainWidgets();
    bindPanelWidgets();
    bindSkills();
    initTitlePanel();
    engine::NotificationCenter::getInstance()->addObserver(this, "updateMoney",
                                                           [this](engine::Ref*) { updateMoney(); });

    // Nothing is selected yet, so the frames, the change texts and the sale and strengthen widgets
    // start hidden.
    hideSelectionWidgets();
    refreshEquipPlaces();
    refreshBackpack();
    updateMoney();
    showLevelAndExp();
    updateBattleValue();

    // The hero stands idle in "avatar", dressed as the profile says.
    if (engine::Node* avatar = OverlayUI::node(_root, "avatar")) {
        BattleEntry::preloadArmatures(); // once per run: the hero's skeletons
        _figure = Player::create(AvatarBase::AVATAR_PLAYER, "");
        if (_figure) {
            if (FSM* fsm = _figure->getFSM()) {
                // The standing pose is reached by way of walking: "walk" is sent first and "stop"
                // ends it.
                fsm->doEvent("walk");
                fsm->doEvent("stop");
            }
            avatar->addChild(_figure);
            // Needs _figure to be set, because the badge is looked up among the hero's children.
            placeTitleBadge();
        }
    }

    // A step of 0 means the guide has not been gone through. Without a loaded slot the default 0
    // is returned, so the guide starts then as well.
    if (slotInteger("NewHandGuideStep", 0) == 0) {
        startGuide();
    } else {
        OverlayUI::setVisible(_root, "Panel", false);
    }

    // The timeline must be running on the root before it is told to play; the opening plays once
    // from frame 0, without a loop.
    engine::ui::ActionTimeline* tl = LayoutReader::createTimeline("UI/house/HouseScene");
    _root->runAction(tl);
    tl->gotoFrameAndPlay(0, false);
    _selectSource = NONE;
    _selectIndex = -1;
    return true;
}

void House::buildPanels() {
    _root = LayoutReader::createNode("UI/house/HouseScene");
    addChild(_root, 0);
    _strengthenPanel = LayoutReader::createNode("UI/house/Strengthen_UI");
    _salePanel = LayoutReader::createNode("UI/house/Sell_UI");
    _buyPanel = LayoutReader::createNode("UI/house/Buybag_UI");
    _titlePanel = LayoutReader::createNode("UI/title_list");
    int z = kPanelZ;
    // The panels get the layers 10 to 13 in this order, so the title list lies on top of the other
    // three.
    for (engine::Node* panel : {_strengthenPanel, _salePanel, _buyPanel, _titlePanel}) {
        panel->setVisible(false);
        addChild(panel, z++);
    }

    _pages = UIHelper::seekByName<engine::ui::PageView>(_root, "itempage");
    // _pages stays null when the layout has no page view; the paging methods test for that and do
    // nothing.
    if (_pages) {
        _pages->addEventListener(
            [this](engine::Ref*, engine::ui::PageView::EventType) { updatePagePoints(); });
        for (int p = 0; p < HouseRules::kPages; ++p) {
            engine::ui::Layout* page = _pages->getPage(p);
            if (!page) {
                engine::log("House: the backpack has no page %d", p);
                continue;
            }
            // Each page has a frame of its own, as its child, so that the frame moves with the
            // page when the view scrolls.
            engine::Sprite* frame = engine::Sprite::create("select_frame2.png");
            frame->setVisible(false);
            page->addChild(frame, kPageFrameZ);
            _pageFrames[p] = frame;
        }
    }
    // The page view's listener reports later turns; this call sets the points for the page shown
    // at the start.
    updatePagePoints();
    bindKeysAndWheel();

    // The strengthen animation waits under the panel's "effect" node until a strengthening plays it.
    if (engine::Node* holder = OverlayUI::node(_strengthenPanel, "effect")) {
        _strengthenEffect = LayoutReader::createNode("effect/strengthen");
        _strengthenTimeline = LayoutReader::createTimeline("effect/strengthen");
        // The timeline is attached once and kept, so a later strengthening only has to show the
        // node and play it.
        _strengthenEffect->runAction(_strengthenTimeline);
        _strengthenEffect->setVisible(false);
        holder->addChild(_strengthenEffect);
    }
}

void House::bindMainWidgets() {
    OverlayUI::bind(_root, "close_btn", [this](engine::Ref*, Phase p) {
        if (p == Phase::BEGAN) playSound(SoundManager::CLICK);
        if (p == Phase::ENDED) closeHouse();
    });
    OverlayUI::bind(_root, "btn_strong", [this](engine::Ref*, Phase p) {
        if (p == Phase::BEGAN) playSound(SoundManager::CLICK);
        if (p == Phase::ENDED) onClickOpenStrengthen();
    });
    OverlayUI::bind(_root, "btn_sale", [this](engine::Ref*, Phase p) {
        // The sale acts the moment the button is touched.
        if (p == Phase::BEGAN) onClickSale();
    });
    OverlayUI::bind(_root, "title_btn", [this](engine::Ref*, Phase p) {
        if (p == Phase::BEGAN) {
            playSound(SoundManager::CLICK);
            // The check marks are brought up to date on the press, before the release makes the
            // list visible.
            refreshTitleChecks();
        } else if (p == Phase::ENDED || p == Phase::CANCELLED) {
            if (_titlePanel) _titlePanel->setVisible(true);
        }
    });
}

// ---- selection widgets -------------------------------------------------------------------------

void House::hideSelectionWidgets() {
    // This clears what the player sees and leaves _selectSource and _selectIndex alone; callers
    // that end a selection must reset those themselves.
    hideSelectionFrames();
    OverlayUI::setVisible(_root, "skill_frame", false);
    for (const char* name : kChangeTexts)
        OverlayUI::setVisible(_root, name, false);
    for (const char* name :
         {"btn_sale", "saleMoney", "gold3", "btn_strong", "strongMoney", "gold2", "maxStrong"})
        OverlayUI::setVisible(_root, name, false);
}

void House::hideSelectionFrames() {
    OverlayUI::setVisible(_root, "select_frame", false);
    // Frames of pages the layout lacks are null.
    for (engine::Sprite* frame : _pageFrames)
        if (frame) frame->setVisible(false);
}

void House::showSelectFrameAt(engine::Node* target) {
    engine::Node* frame = OverlayUI::node(_root, "select_frame");
    if (!frame || !target) return;
    // The frame and its target can have different parents, so the target's anchor point goes
    // through world coordinates into the space of the frame's parent.
    frame->setPosition(frame->getParent()->convertToNodeSpace(target->convertToWorldSpaceAR(engine::Vec2())));
    frame->setVisible(true);
}

void House::showPageFrame(int place) {
    const int page = HouseRules::pageOfPlace(place);
    // A place outside the pages, or on a page without a frame, is left unmarked.
    if (page < 0 || page >= HouseRules::kPages || !_pageFrames[page] || !_pages) return;
    engine::Node* slot = OverlayUI::node(_pages->getPage(page), HouseRules::placeName(place));
    if (!slot) return;
    // The frame is a child of the same page the slot is looked up in, so the slot's position is
    // used without conversion.
    _pageFrames[page]->setPosition(slot->getPosition());
    _pageFrames[page]->setVisible(true);
}

void House::updatePagePoints() {
    // Without a page view the current page is 0, so the first point is lit.
    const int current = getCurrentPage();
    for (int i = 0; i < HouseRules::kPages; ++i)
        OverlayUI::setPicture(_root, "pagePoint_" + std::to_string(i),
                              i == current ? "ui/page_dot_on.png" : "ui/page_dot_off.png");
}

void House::bindKeysAndWheel() {
    using engine::FocusNavigator;
    // Escape closes the house (or, inside a panel, that panel's close button).
    FocusNavigator::setBackWidget(this, OverlayUI::widget(_root, "close_btn"));
    if (!_pages) return;
    // The backpack is a grid of four by four places a page: the arrows walk it, and at its left
    // and right sides the focus goes on to the neighbouring page.
    FocusNavigator::setGridHandler(
        _pages, [this](engine::Node* from, FocusNavigator::Direction d) -> engine::Node* {
            int place = -1;
            // The focused node is turned back into its place by comparing pointers; a node that is
            // no backpack button keeps -1 and gets no neighbour from this handler.
            for (int i = 0; i < HouseRules::kBackpackPlaces; ++i)
                if (_bagButtons[i] == from) place = i;
            if (place < 0) return nullptr;
            // With 16 places a page, place 22 is on page 1 in column 2 and row 1 (22 % 16 = 6, 6 /
            // 4 = 1), and the page's first place is 16.
            const int col = place % 4, row = place % HouseRules::kPlacesPerPage / 4,
                      page = HouseRules::pageOfPlace(place);
            const int first = page * HouseRules::kPlacesPerPage;
            switch (d) {
            case FocusNavigator::Direction::Right:
                if (col < 3) return getBackpackButton(place + 1);
                // The next page is entered only when its first place has a button, so the focus
                // does not land on an empty page. From place 7 the target is place 20, in the same
                // row; when that is empty the focus goes to place 16.
                if (page + 1 < HouseRules::kPages && getBackpackButton(first + HouseRules::kPlacesPerPage)) {
                    showPage(page + 1);
                    engine::Node* same = getBackpackButton(first + HouseRules::kPlacesPerPage + row * 4);
                    return same ? same : getBackpackButton(first + HouseRules::kPlacesPerPage);
                }
                return nullptr;
            case FocusNavigator::Direction::Left:
                if (col > 0) return getBackpackButton(place - 1);
                if (page > 0) {
                    showPage(page - 1);
                    // The mirror of the step to the right: from place 20 it goes to 16 - 16 + 4 +
                    // 3 = 7, the last column of the same row.
                    return getBackpackButton(first - HouseRules::kPlacesPerPage + row * 4 + 3);
                }
                return nullptr;
            case FocusNavigator::Direction::Up:
                return row > 0 ? getBackpackButton(place - 4) : nullptr;
            case FocusNavigator::Direction::Down:
                // Four places on is the same column one row down; an empty place there gives null,
                // as there is no button to focus.
                return row < 3 ? getBackpackButton(place + 4) : nullptr;
            }
            return nullptr;
        });
    // The wheel turns the pages: towards the user the next one.
    FocusNavigator::setWheelHandler(_pages, [this](int steps) { turnToPage(getCurrentPage() - steps); });
}

void House::showPage(int page) {
    if (!_pages) return;
    // Jumps straight to the page, because the key handler gives the focus to one of its buttons
    // right away. The points are redrawn here without waiting for the page view's event.
    _pages->setCurrentPageIndex(std::clamp(page, 0, HouseRules::kPages - 1));
    updatePagePoints();
}

int House::getCurrentPage() const {
    return _pages ? _pages->getCurrentPageIndex() : 0;
}

void House::turnToPage(int page) {
    if (!_pages) return;
    page = std::clamp(page, 0, HouseRules::kPages - 1);
    // Clamping comes first, so a wheel step beyond the first or last page ends on the current page
    // and starts no scroll.
    if (page != _pages->getCurrentPageIndex()) _pages->scrollToPage(page);
}

// ---- item buttons --------------------------------------------------------------------------------

engine::ui::Button* House::makeItemButton(int id) {
    // Makes only the picture and its glow. The caller gives the button its name, tag and listener
    // and adds it to a slot.
    auto* button = engine::ui::Button::create(HouseRules::equipPicture(id));
    if (HouseRules::isTopQuality(id)) {
        engine::Node* glow = LayoutReader::createNode("effect/itemeffect");
        engine::ui::ActionTimeline* tl = LayoutReader::createTimeline("effect/itemeffect");
        glow->runAction(tl);
        // Unlike the house's opening timeline, the glow loops for as long as the button exists.
        tl->gotoFrameAndPlay(0, true);
        glow->setPosition(30.f, 30.f);
        glow->setName("glow");
        button->addChild(glow, 1);
    }
    return button;
}

engine::ui::Button* House::getBackpackButton(int place) const {
    // Null stands both for a place outside the backpack and for one that shows no item.
    return place >= 0 && place < HouseRules::kBackpackPlaces ? _bagButtons[place] : nullptr;
}

engine::ui::Button* House::getEquipButton(int place) const {
    // Equipment places count from 1, here and in _equipButtons, while the profile's list counts
    // from 0: place 3 is equips[2].
    return place >= 1 && place <= HouseRules::kEquipPlaces ? _equipButtons[place] : nullptr;
}

void House::refreshEquipPlaces() {
    const std::vector<int> equips = PlayerInfoMgr::getInstance()->getEquips();
    for (int k = 1; k <= HouseRules::kEquipPlaces; ++k) {
        // The old button goes first, also for a place that is now empty; otherwise a piece that
        // was taken off would stay on screen.
        if (_equipButtons[k]) {
            _equipButtons[k]->removeFromParent();
            _equipButtons[k] = nullptr;
        }
        // A profile list shorter than the number of places reads as empty places at its end.
        const int id = k - 1 < static_cast<int>(equips.size()) ? equips[k - 1] : 0;
        if (id == 0) continue;
        if (!isKnownEquip(id)) {
            // Kept as stored: the place stays empty on screen and the item keeps its place.
            engine::log("House: equipment place %d holds %d, which is not in the catalogue; not shown", k,
                        id);
            continue;
        }
        engine::Node* place = OverlayUI::node(_root, "equip" + std::to_string(k));
        if (!place) continue;
        engine::ui::Button* button = makeItemButton(id);
        button->setName("equipItem_" + std::to_string(k));
        button->setTag(k);
        const engine::Size size = place->getContentSize();
        button->setPosition(size.width / 2, size.height / 2);
        // The place is captured by value, since k changes with the loop; the id is not captured,
        // and onClickEquip reads it from the profile at the click.
        button->addTouchEventListener([this, k](engine::Ref*, Phase p) {
            if (p == Phase::BEGAN) playSound(SoundManager::CLICK);
            if (p == Phase::ENDED) onClickEquip(k);
        });
        place->addChild(button, 5);
        _equipButtons[k] = button;
    }
}

void House::refreshBackpack() {
    // The buttons are rebuilt from nothing, because taking one item out can shift the places of
    // others.
    for (auto& b : _bagButtons) {
        if (b) b->removeFromParent();
        b = nullptr;
    }
    const std::vector<int> backpack = PlayerInfoMgr::getInstance()->getBackPack();
    // Places on screen and entries in the profile are numbered apart: indexOfPlace gives, for a
    // place, the index of the stored entry it shows. Unknown and overflowing entries are listed
    // separately.
    HouseRules::BackpackView view =
        HouseRules::layoutBackpack(backpack, [](int id) { return isKnownEquip(id); });
    // Damaged entries are said once, when they first show up; they stay stored as they are.
    if (view.unknown != _view.unknown || view.overflow != _view.overflow) {
        for (int i : view.unknown)
            engine::log("House: backpack entry %d holds %d, which is not in the catalogue; kept, not shown",
                        i, backpack[i]);
        for (int i : view.overflow)
            engine::log("House: backpack entry %d (%d) has no place left of the %d; kept, not shown", i,
                        backpack[i], HouseRules::kBackpackPlaces);
    }
    // The new view is kept even without a page view, because the clicks translate places through
    // it.
    _view = std::move(view);
    if (!_pages) return;
    for (int place = 0; place < static_cast<int>(_view.indexOfPlace.size()); ++place) {
        engine::ui::Layout* page = _pages->getPage(HouseRules::pageOfPlace(place));
        engine::Node* slot = page ? OverlayUI::node(page, HouseRules::placeName(place)) : nullptr;
        if (!slot) continue;
        // The id comes from the same copy of the backpack that the view was laid out from, so the
        // index fits.
        const int id = backpack[_view.indexOfPlace[place]];
        engine::ui::Button* button = makeItemButton(id);
        button->setName("bagItem_" + std::to_string(place));
        button->setTag(place);
        button->addTouchEventListener([this, place](engine::Ref*, Phase p) {
            if (p == Phase::BEGAN) playSound(SoundManager::CLICK);
            if (p == Phase::ENDED) onClickBackpack(place);
        });
        slot->addChild(button, 5);
        _bagButtons[place] = button;
    }
}

// ---- selecting, wearing, taking off --------------------------------------------------------------

void House::onClickBackpack(int place) {
    // A place that the current view does not fill is ignored.
    if (place < 0 || place >= static_cast<int>(_view.indexOfPlace.size())) return;
    // The selection keeps the entry index and not the place, because the profile's calls work on
    // entries.
    const int index = _view.indexOfPlace[place];
    // A second click on the selected item wears it.
    if (_selectSource == BACKPACK && _selectIndex == index) {
        putOnEquip();
        return;
    }
    const std::vector<int> backpack = PlayerInfoMgr::getInstance()->getBackPack();
    // The backpack is read afresh, so an entry that no longer exists is left alone before anything
    // is selected.
    if (index >= static_cast<int>(backpack.size())) return;
    _selectSource = BACKPACK;
    _selectIndex = index;
    hideSelectionFrames();
    OverlayUI::setVisible(_root, "skill_frame", false);
    showPageFrame(place);
    showTooltip(EquipData::getInstance()->getEquipInfo(backpack[index]), true);
}

void House::onClickEquip(int place) {
    if (place < 1 || place > HouseRules::kEquipPlaces) return;
    // Places 1 and 2, the weapon and the armour, are not emptied by a second click: it just
    // selects them again. Their pieces can be exchanged by wearing another.
    if (_selectSource == EQUIPMENT && _selectIndex == place && place >= 3) {
        takeOffEquip();
        return;
    }
    const std::vector<int> equips = PlayerInfoMgr::getInstance()->getEquips();
    const int id = equips[place - 1];
    // An empty place keeps the earlier selection as it was.
    if (id == 0) return;
    _selectSource = EQUIPMENT;
    _selectIndex = place;
    hideSelectionFrames();
    OverlayUI::setVisible(_root, "skill_frame", false);
    showSelectFrameAt(OverlayUI::node(_root, "equip" + std::to_string(place)));
    showTooltip(EquipData::getInstance()->getEquipInfo(id), false);
}

void House::putOnEquip() {
    auto* profile = PlayerInfoMgr::getInstance();
    const std::vector<int> backpack = profile->getBackPack();
    if (_selectSource != BACKPACK || _selectIndex < 0 || _selectIndex >= static_cast<int>(backpack.size()))
        return;
    const int index = _selectIndex;
    const int id = backpack[index];
    // The kind is also the place the piece is worn in: kind 1 goes to equips[0], kind 2 to
    // equips[1] and so on.
    const int kind = HouseRules::equipKind(id);
    if (kind < 1 || kind > HouseRules::kEquipPlaces) {
        engine::log("House: backpack entry %d (%d) is no equipment kind; not worn", index, id);
        return;
    }
    playSound(SoundManager::WEAR_EQUIP);
    // The worn id is read before anything changes, as it has to go back into the backpack.
    const int worn = profile->getEquips()[kind - 1];
    // Zeros are empty entries and do not count. With 16 places and 16 used entries an exchange
    // works, since taking one out leaves 15; with 17 used it would leave 16 and no room.
    const auto used = std::count_if(backpack.begin(), backpack.end(), [](int v) { return v != 0; });
    if (worn != 0 && used > profile->getBackPackSize()) {
        // A damaged save holds more entries than places: taking one out still leaves the backpack
        // full, so the worn piece takes the new one's entry instead of being lost.
        engine::log("House: the backpack holds %d entries for %d places; %d takes the place of %d",
                    static_cast<int>(used), profile->getBackPackSize(), worn, id);
        // One write does the exchange: the worn id replaces the new one in its entry, so the count
        // of used entries stays the same.
        profile->updateOneBackPack(worn, index);
    } else {
        // The new piece is taken out first, which frees the room the worn one needs in a full
        // backpack. If that fails, the method ends with the worn piece still in place.
        if (!profile->setEquipBackPack(id, index, false, PlayerInfoMgr::kSourceEquipMove)) return;
        if (worn != 0) profile->setEquipBackPack(worn, 0, true, PlayerInfoMgr::kSourceEquipMove);
    }
    profile->setEquip(id, kind - 1);
    // The figure changes its look for the weapon and the armour; the other kinds show only in the
    // statistics and the place.
    if (_figure) {
        if (kind == 2) _figure->setArmour(HouseRules::equipTier(id));
        if (kind == 1) _figure->setWeapon(HouseRules::equipTier(id));
    }
    hideSelectionFrames();
    refreshEquipPlaces();
    updateBattleValue();
    refreshBackpack();
    // The entry may now be empty or hold another piece. The marker must equal no real index, so
    // that the next click selects and does not wear at once.
    _selectIndex = kSelectionUsed;
    hideSelectionWidgets();
}

void House::takeOffEquip() {
    auto* profile = PlayerInfoMgr::getInstance();
    // The same limit as in onClickEquip, tested again here: places 1 and 2 are refused.
    if (_selectSource != EQUIPMENT || _selectIndex < 3 || _selectIndex > HouseRules::kEquipPlaces) return;
    if (profile->checkBackPackFull()) return; // no room: silently nothing
    const int place = _selectIndex;
    const int id = profile->getEquips()[place - 1];
    if (id == 0) return;
    playSound(SoundManager::WEAR_EQUIP);
    // Into the backpack first, so the piece is never in neither place.
    if (!profile->setEquipBackPack(id, 0, true, PlayerInfoMgr::kSourceEquipMove)) return;
    // The place is emptied only after the backpack has accepted the piece; when it refuses, the
    // piece stays worn.
    profile->setEquip(0, place - 1);
    hideSelectionFrames();
    refreshEquipPlaces();
    updateBattleValue();
    refreshBackpack();
    // Ends the selection as in putOnEquip, so a click on a newly filled place starts with
    // selecting.
    _selectIndex = kSelectionUsed;
    hideSelectionWidgets();
}

// Reads the id from the profile at each call, so it follows changes made since the click. The
// result is 0 when nothing is selected or the index fits no entry or place.
int House::selectedEquipId() const {
    auto* profile = PlayerInfoMgr::getInstance();
    if (_selectSource == BACKPACK) {
        const std::vector<int> backpack = profile->getBackPack();
        if (_selectIndex >= 0 && _selectIndex < static_cast<int>(backpack.size()))
            return backpack[_selectIndex];
    } else if (_selectSource == EQUIPMENT) {
        if (_selectIndex >= 1 && _selectIndex <= HouseRules::kEquipPlaces)
            return profile->getEquips()[_selectIndex - 1];
    }
    return 0;
}

// ---- tooltip and statistics ----------------------------------------------------------------------

void House::showTooltip(const HouseRules::Record& info, bool fromBackpack) {
    auto get = [&info](const char* name) {
        auto it = info.find(name);
        return it == info.end() ? std::string() : it->second;
    };
    const int id = HouseRules::field(info, "id");
    OverlayUI::setText(_root, "CequipTipTxt_0", get("tooltip0"));
    // The quality's colour is used only when it has exactly three parts; otherwise the title keeps
    // the colour it had.
    const std::vector<int> rgb =
        EquipData::getInstance()->getEquipQuality(HouseRules::field(info, "quality"));
    if (rgb.size() == 3)
        setTextColor(_root, "CequipTipTxt_0",
                     engine::Color4B(static_cast<uint8_t>(rgb[0]), static_cast<uint8_t>(rgb[1]),
                                     static_cast<uint8_t>(rgb[2]), 255));
    OverlayUI::setText(_root, "CequipTipTxt_1", get("tooltip1"));
    setTextColor(_root, "CequipTipTxt_1", kWhiteText);

    // What wearing it would change, against the piece worn in the same place.
    const int kind = HouseRules::field(info, "type");
    // Stays empty when nothing is worn in that place, and the piece is then compared with an empty
    // record.
    HouseRules::Record worn;
    const std::vector<int> equips = PlayerInfoMgr::getInstance()->getEquips();
    if (kind >= 1 && kind <= HouseRules::kEquipPlaces && equips[kind - 1] != 0)
        worn = EquipData::getInstance()->getEquipInfo(equips[kind - 1]);
    const HouseRules::StatChange change = HouseRules::compare(info, worn);
    const int deltas[] = {change.hp, change.damage, change.defense};
    for (int i = 0; i < 3; ++i) {
        // An unchanged value hides its text, which also clears what an earlier selection showed
        // there.
        const bool shown = deltas[i] != 0;
        OverlayUI::setVisible(_root, kChangeTexts[i], shown);
        if (!shown) continue;
        std::string text = HouseRules::changeText(deltas[i]);
        // Index 2 is the defence, which is shown in per cent, as in updateBattleValue.
        if (i == 2) text += "%";
        OverlayUI::setText(_root, kChangeTexts[i], text);
        setTextColor(_root, kChangeTexts[i], deltas[i] > 0 ? kGreenText : kRedText);
    }

    // Strengthening and sale: sale only from the backpack, strengthening below the top level.
    OverlayUI::setVisible(_root, "btn_sale", fromBackpack);
    OverlayUI::setVisible(_root, "saleMoney", fromBackpack);
    OverlayUI::setVisible(_root, "gold3", fromBackpack);
    OverlayUI::setText(_root, "saleMoney", get("salePrice"));
    // At the top level the button gives way to the "maxStrong" mark; exactly one of the two is
    // visible after a tooltip.
    const bool canStrengthen = HouseRules::equipLevel(id) < HouseRules::kMaxEquipLevel;
    const int price = HouseRules::field(info, "strongPrice");
    OverlayUI::setVisible(_root, "btn_strong", canStrengthen);
    OverlayUI::setVisible(_root, "maxStrong", !canStrengthen);
    // A price below 1 hides the amount and its coin, while the button itself stays.
    OverlayUI::setVisible(_root, "strongMoney", canStrengthen && price >= 1);
    OverlayUI::setVisible(_root, "gold2", canStrengthen && price >= 1);
    OverlayUI::setText(_root, "strongMoney", get("strongPrice"));
}

void House::updateBattleValue() {
    auto* profile = PlayerInfoMgr::getInstance();
    const std::map<std::string, int> stats = profile->getPlayerBattleInfo();
    // A value the profile does not list is shown as 0.
    auto stat = [&stats](const char* name) {
        auto it = stats.find(name);
        return it == stats.end() ? 0 : it->second;
    };
    OverlayUI::setText(_root, "hpTxt", std::to_string(stat("hp")));
    OverlayUI::setText(_root, "attTxt", std::to_string(stat("damage")));
    OverlayUI::setText(_root, "defTxt", std::to_string(stat("defense")) + "%");
    OverlayUI::setText(_root, "combat_txt", std::to_string(profile->getPlayerFightPoint()));
}

void House::updateMoney() {
    OverlayUI::setText(_root, "moneyTxt", std::to_string(PlayerInfoMgr::getInstance()->getMoney()));
}

void House::showLevelAndExp() {
    auto* profile = PlayerInfoMgr::getInstance();
    OverlayUI::setText(_root, "levelTxt", std::to_string(profile->getPlayerLV()));
    const int exp = profile->getExp();
    const int levelExp = profile->getLevelExp();
    OverlayUI::setText(_root, "expTxt", std::to_string(exp) + "/" + std::to_string(levelExp));
    // With 30 of 120 experience the bar stands at 25. A level experience of 0 gives an empty bar
    // and no division, and experience beyond the level stops at 100.
    if (auto* bar = UIHelper::seekByName<engine::ui::LoadingBar>(_root, "LoadingBar_1"))
        bar->setPercent(
            levelExp > 0
                ? std::clamp(static_cast<float>(exp) * 100.f / static_cast<float>(levelExp), 0.f, 100.f)
                : 0.f);
}

void House::placeTitleBadge() {
    // The badge sits a little lower than in battle, clear of the title button above the hero.
    if (engine::Node* badge = _figure ? _figure->getChildByName("Title") : nullptr)
        badge->setPosition(75.f, 188.f);
}

// ---- closing -------------------------------------------------------------------------------------

void House::closeHouse() {
    if (_closed) return;
    // Set before the teardown, so a second call during it returns at once and findOpen no longer
    // finds this house.
    _closed = true;
    // Leaving the parent can drop the last reference; this one keeps the object alive until the
    // method has ended.
    engine::RefPtr<House> hold(this);
    // The guide is ended while the panels and their widgets still exist.
    if (isGuideShowing() || _guideStep != 0) finishGuide();
    // The loop goes over the addresses of the members, so that it can set the members themselves
    // to null after removing the nodes.
    for (engine::Node** panel : {&_root, &_strengthenPanel, &_salePanel, &_buyPanel, &_titlePanel}) {
        if (*panel) (*panel)->removeFromParent();
        *panel = nullptr;
    }
    // These point into the layouts removed above. Null makes getBackpackButton, getEquipButton and
    // the paging methods answer as if there were nothing, where they would otherwise use old
    // nodes.
    _pages = nullptr;
    _figure = nullptr;
    _strengthenEffect = nullptr;
    _strengthenTimeline = nullptr;
    _pageFrames.fill(nullptr);
    _bagButtons.fill(nullptr);
    _equipButtons.fill(nullptr);
    // After this an "updateMoney" notification no longer reaches a house whose root is null.
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    removeFromParent();
}

// ---- slot entries --------------------------------------------------------------------------------

int House::slotInteger(const std::string& name, int def) const {
    auto* profile = PlayerInfoMgr::getInstance();
    // Without a loaded slot the caller gets its own default, the same answer as for an entry never
    // stored.
    if (!profile->getIsSlotLoaded()) return def;
    return QebSaveData::getInstance()->getIntegerForKey(profile->getSaveFileStr(name), def);
}

void House::setSlotInteger(const std::string& name, int value) {
    auto* profile = PlayerInfoMgr::getInstance();
    // Without a loaded slot the value is dropped, so a later slotInteger still returns the
    // default.
    if (!profile->getIsSlotLoaded()) return;
    QebSaveData::getInstance()->setIntegerForKey(profile->getSaveFileStr(name), value);
}
