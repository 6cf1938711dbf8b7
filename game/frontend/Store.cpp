/*
 * Fills a tabbed shop layer from StoreData and carries out the purchases. The slots are filled
 * once in init; afterwards only the visible tab, the bought marks and the money text change. A buy
 * button leads to onClickBuyBtn, which checks the good, an earlier purchase and the free space
 * before one storage transaction takes the gold, gives the good and records it. The money label
 * follows the "updateMoney" notification instead of being set by the purchase.
 */
#include "game/frontend/Store.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Sprite.h"
#include "engine/host/FocusNavigator.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/PageView.h"
#include "engine/ui/UIHelper.h"
#include "engine/ui/Widget.h"
#include "game/foundation/StringTable.h"
#include "game/frontend/HubScreens.h"
#include "game/frontend/StoreData.h"
#include "game/profile/ItemMgr.h"
#include "game/profile/PlayerInfoMgr.h"
#include "game/ui/CenterMsg.h"
#include "game/ui/OverlayUI.h"

namespace {

// Indexed by tab number, so it needs an entry for each of the kTabCount tabs. The same name with
// "1" appended is the button's selected look.
const char* const kTabButtons[] = {"btn_gold", "btn_strengthen", "btn_hot"};

// A missing field and a text that is no number both read as 0. For "limited" that matters, since 0
// makes a good a once-per-save one.
int field(const Store::Record& good, const char* name) {
    auto it = good.find(name);
    return it == good.end() ? 0 : std::atoi(it->second.c_str());
}

bool endsWithOne(const std::string& name) {
    return !name.empty() && name.back() == '1';
}

} // namespace

// Up to and including 1000000 the amount is written out. Above that it is given in units of ten
// thousand with the remainder dropped, so 1239999 becomes "123万".
std::string Store::moneyText(int gold) {
    if (gold <= 1000000) return to_string(gold);
    return to_string(gold / 10000) + G2U("万");
}

Store* Store::create() {
    auto* store = new Store();
    if (store->init()) {
        store->autorelease();
        return store;
    }
    delete store;
    return nullptr;
}

bool Store::init() {
    if (!Layer::init()) return false;
    _layout = engine::ui::LayoutReader::createNode("UI/StoreScene");
    addChild(_layout);
    setTouchEnabled(true);
    initEvent();
    // Hides the selected looks and pages of the second and third tab, which leaves the first tab
    // open and matches the tab number it resets to 0.
    closeComp();
    updateMoney();
    for (int t = 0; t < StoreData::kTabCount; ++t)
        _selectedLook[t] = OverlayUI::widget(_layout, std::string(kTabButtons[t]) + "1");
    showItemList();
    // Keys: the store is the screen over the menu; the first good's buy button first.
    engine::FocusNavigator::markScreen(this);
    if (engine::Node* first = getItemSlot(0, 0))
        engine::FocusNavigator::setDefaultWidget(
            this, engine::ui::UIHelper::seekNodeByNameOrNull(first, "btn_buy"));
    engine::FocusNavigator::setBackWidget(this, OverlayUI::node(_layout, "close_btn"));
    engine::NotificationCenter::getInstance()->addObserver(this, "updateMoney",
                                                           [this](engine::Ref*) { updateMoney(); });
    return true;
}

void Store::onExit() {
    // The observer's lambda holds this pointer, so it has to go when the layer leaves. init
    // registers it just once, which is why each opening creates a new store.
    engine::NotificationCenter::getInstance()->removeAllObservers(this);
    Layer::onExit();
}

void Store::initEvent() {
    OverlayUI::bind(_layout, "close_btn", [this](engine::Ref*, OverlayUI::Phase phase) {
        if (phase == OverlayUI::Phase::BEGAN) OverlayUI::playCommon(SoundManager::CLICK);
        if (phase == OverlayUI::Phase::ENDED) onClickCloseBtn();
    });
    for (const char* base : kTabButtons) {
        // Both looks of a tab button share one listener. A touch on the selected look still
        // sounds, but onClickTopBtn ignores it by its trailing "1".
        for (const std::string& name : {std::string(base), std::string(base) + "1"}) {
            engine::ui::Widget* button = OverlayUI::widget(_layout, name);
            if (!button) continue;
            button->setTouchEnabled(true);
            button->addTouchEventListener([this, button](engine::Ref*, OverlayUI::Phase phase) {
                if (phase == OverlayUI::Phase::BEGAN) OverlayUI::playCommon(SoundManager::CHANGE_SCENE);
                if (phase == OverlayUI::Phase::ENDED) onClickTopBtn(button);
            });
        }
    }
}

void Store::closeComp() {
    for (const char* name : {"btn_strengthen1", "btn_hot1", "PageView_1", "PageView_2"})
        OverlayUI::setVisible(_layout, name, false);
    _selectedTab = 0;
}

void Store::onClickCloseBtn() {
    removeFromParent();
}

void Store::onClickTopBtn(engine::ui::Widget* button) {
    if (!button || endsWithOne(button->getName())) return;
    // The tag set in the layout is the tab index. A tag out of range is logged before anything is
    // hidden, so the open tab stays as it is.
    const int tab = button->getTag();
    if (tab < 0 || tab >= StoreData::kTabCount) {
        engine::log("Store: tab button '%s' has tag %d", button->getName().c_str(), tab);
        return;
    }
    // All selected looks go off first, so just one is lit afterwards. Touching "btn_hot" shows
    // "btn_hot1" and the page view whose number equals the button's tag.
    for (engine::ui::Widget* look : _selectedLook)
        if (look) look->setVisible(false);
    OverlayUI::setVisible(_layout, button->getName() + "1", true);
    for (int t = 0; t < StoreData::kTabCount; ++t)
        OverlayUI::setVisible(_layout, "PageView_" + std::to_string(t), t == tab);
    _selectedTab = tab;
}

// Turns a running index within a tab into a page and a place on it: good kGoodsPerPage + 1,
// counted from 0, is "item_1" on page 1. Returns null for a negative index or a page view, page or
// slot that does not exist.
engine::Node* Store::getItemSlot(int tab, int item) const {
    auto* pages =
        dynamic_cast<engine::ui::PageView*>(OverlayUI::node(_layout, "PageView_" + std::to_string(tab)));
    if (!pages || item < 0) return nullptr;
    const int page = item / kGoodsPerPage;
    engine::Node* panel = page < pages->getPageCount() ? pages->getPage(page) : nullptr;
    if (!panel) return nullptr;
    return engine::ui::UIHelper::seekNodeByNameOrNull(panel, "item_" + std::to_string(item % kGoodsPerPage));
}

bool Store::isBought(const Record& good) {
    // A "limited" of 0 marks the goods sold once per save. Any other value can be bought
    // repeatedly and therefore never counts as bought.
    if (field(good, "limited") != 0) return false;
    const auto bought = PlayerInfoMgr::getInstance()->getStoreBuyInfo();
    return std::find(bought.begin(), bought.end(), field(good, "itemID")) != bought.end();
}

void Store::showBought(engine::Node* slot) {
    for (const char* name : {"btn_buy", "buy_Txt", "gold_img"})
        OverlayUI::setVisible(slot, name, false);
    OverlayUI::setVisible(slot, "img_buy", true);
}

void Store::showItemList() {
    auto* data = StoreData::getInstance();
    for (int t = 0; t < StoreData::kTabCount; ++t) {
        // The position in this list is what the buy button later passes to getStoreItemInfo, so
        // both calls must number the goods alike.
        const auto goods = data->getStoreLabelItemList(t);
        for (int k = 0; k < static_cast<int>(goods.size()); ++k) {
            engine::Node* slot = getItemSlot(t, k);
            if (!slot) {
                engine::log("Store: tab %d has no place for good %d", t + 1, k + 1);
                continue;
            }
            fillSlot(slot, t, k, goods[k]);
        }
    }
}

void Store::fillSlot(engine::Node* slot, int tab, int item, const Record& good) {
    // Each call adds another picture to the slot, so a slot should be filled only once. A good
    // whose picture cannot be created still gets its texts and button.
    if (auto* picture = engine::Sprite::create("store/" + std::to_string(field(good, "img")) + ".png")) {
        picture->setPosition(0, 0);
        slot->addChild(picture);
    }
    OverlayUI::setText(slot, "amount_Txt", to_string(field(good, "itemNum")));
    OverlayUI::setVisible(slot, "gold_img", true);
    OverlayUI::setText(slot, "buy_Txt", to_string(field(good, "price")));
    OverlayUI::setText(slot, "descTxt", G2U(StringTable::getString(field(good, "strID"))));
    engine::ui::Widget* buy = OverlayUI::widget(slot, "btn_buy");
    if (buy) {
        buy->setPressedActionEnabled(true);
        buy->setTouchEnabled(true);
        // Keeps the two indexes, not the record, and looks the good up afresh on each touch event.
        buy->addTouchEventListener([this, tab, item](engine::Ref*, OverlayUI::Phase phase) {
            _buying = StoreData::getInstance()->getStoreItemInfo(tab, item);
            if (phase == OverlayUI::Phase::BEGAN) OverlayUI::playCommon(SoundManager::BUY_GOLD);
            if (phase == OverlayUI::Phase::ENDED) onClickBuyBtn(tab, item);
        });
    }
    if (isBought(good)) {
        showBought(slot);
    } else {
        OverlayUI::setVisible(slot, "btn_buy", true);
        OverlayUI::setVisible(slot, "img_buy", false);
    }
}

bool Store::onClickBuyBtn(int tab, int item) {
    if (_busy) return false;
    _busy = true;
    // Clears the busy flag on every way out, including the early returns below. A single return
    // that left it set would block all further purchases in this store.
    struct Release {
        bool& flag;
        ~Release() { flag = false; }
    } release{_busy};

    const Record good = StoreData::getInstance()->getStoreItemInfo(tab, item);
    _buying = good;
    if (good.empty()) {
        engine::log("Store: no good %d in tab %d", item + 1, tab + 1);
        return false;
    }
    // Once per save: a second buy of a limited good is refused (its button is hidden anyway).
    if (isBought(good)) return false;
    const int id = field(good, "itemID");
    auto* items = ItemMgr::getInstance();
    // The item check looks into packs only: a bare piece of equipment needs a free place too, or
    // the gold would go and nothing come.
    const auto info = items->getItemInfo(id);
    // A non-empty item record must contain "type", because at() throws on a missing key. An
    // unknown item has an empty record and is left to chkCanGetItem.
    const bool bareEquipment = !info.empty() && std::atoi(info.at("type").c_str()) == ItemMgr::kTypeEquip;
    if (!items->chkCanGetItem(id) || (bareEquipment && PlayerInfoMgr::getInstance()->checkBackPackFull())) {
        CenterMsg::show(this, kBackpackFullText);
        return false;
    }
    auto* profile = PlayerInfoMgr::getInstance();
    // The gold, the good and the bought list are stored as one.
    engine::UserDefault::Transaction tx(*engine::UserDefault::getInstance());
    // The gold comes first: if it is refused, the function leaves before any good is given and
    // without reaching the commit.
    if (!profile->expendMoney(field(good, "price"), id)) return false;
    items->gainItem(id, field(good, "itemNum"), kBuySource);
    // (An assist's own item already lists itself as bought.)
    if (field(good, "limited") == 0 && !isBought(good)) profile->storeBuyLimitedItem(id);
    tx.commit();
    // The slot is marked only after the commit, and only for once-per-save goods; the others keep
    // their buy button.
    if (field(good, "limited") == 0) {
        if (engine::Node* slot = getItemSlot(tab, item)) showBought(slot);
    }
    return true;
}

// Called once from init and then for each "updateMoney" notification. The label relies on that
// notification after a purchase, as onClickBuyBtn does not call this itself.
void Store::updateMoney() {
    OverlayUI::setText(_layout, "moneyTxt", moneyText(PlayerInfoMgr::getInstance()->getMoney()));
}

void Store::registerScreen() {
    HubScreens::add(
        {HubScreens::kStore, [] { return static_cast<engine::Node*>(Store::create()); }, nullptr, kZOrder});
}
