#pragma once
// The store (layout "UI/StoreScene"), always on top of a main menu: three tabs of pages with up
// to four goods a page, bought for gold. A good with "limited" 0 is sold once per save (the
// profile's bought list) and then shows the bought mark; without enough gold nothing happens; a
// good that needs a backpack place the backpack lacks shows the centre message and costs nothing.

#include <map>
#include <string>

#include "engine/core/Layer.h"
#include "game/foundation/Qeb_Utility.h"

namespace engine::ui {
class Widget;
}

class Store : public engine::Layer, public Qeb_Utility {
public:
    using Record = std::map<std::string, std::string>;

    static constexpr int kZOrder = 500;
    static constexpr int kGoodsPerPage = 4;
    static constexpr int kBuySource = 3;
    static constexpr int kBackpackFullText = 151;

    static Store* create();
    bool init() override;
    void onExit() override;

    void onClickCloseBtn();
    // Selects the tab of a button "btn_gold", "btn_strengthen" or "btn_hot".
    void onClickTopBtn(engine::ui::Widget* button);
    // Buys good `item` of tab `tab`; returns whether it was bought.
    bool onClickBuyBtn(int tab, int item);
    void updateMoney();

    // The selected tab index (0 to 2).
    [[nodiscard]] int getSelectedTab() const { return _selectedTab; }
    // The slot of a good: "item_" + k % 4 of page k / 4 of the tab's page view; null when the
    // layout has no such place.
    [[nodiscard]] engine::Node* getItemSlot(int tab, int item) const;
    [[nodiscard]] engine::Node* getLayout() const { return _layout; }
    bool onTouchBegan(engine::Touch*, engine::Event*) override { return true; }

    // Gold as the hub shows it: the number up to 1000000, above it in units of 10000 and "万".
    [[nodiscard]] static std::string moneyText(int gold);

    // Registers the store as the hub screen "store".
    static void registerScreen();

private:
    Store() = default;
    void initEvent();
    void closeComp();
    void showItemList();
    void fillSlot(engine::Node* slot, int tab, int item, const Record& good);
    static void showBought(engine::Node* slot);
    [[nodiscard]] static bool isBought(const Record& good);

    engine::Node* _layout = nullptr; // child
    engine::ui::Widget* _selectedLook[3] = {nullptr, nullptr, nullptr};
    int _selectedTab = 0;
    Record _buying;
    bool _busy = false;
};
