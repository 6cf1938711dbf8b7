#pragma once
// A drop lying on the battle field, gold (tag 2) or an item box (tag 3), which the hero picks up
// by touching it or which is collected when a wave or level ends; and the object behind the
// result's reward cards. The draws themselves are LootDraw's.

#include <string>

#include "engine/core/Sprite.h"

namespace engine {
class Node;
namespace ui {
class ActionTimeline;
}
} // namespace engine

class LootItem : public engine::Sprite {
public:
    static constexpr int kGoldTag = 2;
    static constexpr int kItemTag = 3;
    // Where collected gold and items fly to on the screen; the bottle goes to the heal button.
    static constexpr float kCoinTargetX = 280.f, kCoinTargetY = 415.f;
    static constexpr float kBottleTargetX = 560.f, kBottleTargetY = 41.f;

    // A new drop: not picked, no gold, the chapter of the battle's stage, no modes, tag 2.
    [[nodiscard]] static LootItem* create();
    bool init() override;

    // Makes it a gold drop.
    void setMoney(int gold);
    // Makes it an item box falling to the right (true) or left, or removes it when the chapter's
    // chance fails. False when it removed itself.
    bool setItem(bool rightSide);
    // Picking up (a contact or the collection); nothing for a drop already picked.
    void getMoney();
    void getItem();

    // Result draws: a card of forced quality (-1 outside chapters 1 to 8), its pick-up, the
    // special equipment draw and its pick-up, the joining partner.
    int setEndUIItem(int quality, bool allowBottle);
    int getEndUIItem();
    int setEndUIGetAll();
    void getEndUIGetAll();
    int getPartner();

    [[nodiscard]] bool getIsAlreadyPick() const { return _isAlreadyPick; }
    void setIsAlreadyPick(bool picked) { _isAlreadyPick = picked; }
    [[nodiscard]] const std::string& getTreasureBox() const { return _treasureBox; }
    void setTreasureBox(const std::string& box) { _treasureBox = box; }
    [[nodiscard]] int getGold() const { return _gold; }
    [[nodiscard]] int getChapter() const { return _chapter; }
    void setChapter(int chapter) { _chapter = chapter; }
    [[nodiscard]] bool getBoxSide() const { return _boxSide; }
    [[nodiscard]] int getItemID() const { return _itemID; }
    [[nodiscard]] const std::string& getIcon() const { return _icon; }
    // True when the last pick-up lost equipment to a full backpack.
    [[nodiscard]] bool getLostToFullBackpack() const { return _lostToFullBackpack; }

protected:
    LootItem() = default;
    // The drop's visual: a layout played once at (0, -10), replacing the previous one.
    void setEffect(const std::string& layout);
    void showIcon();
    void disableBody();

    std::string _treasureBox;
    bool _isAlreadyPick = false;
    int _gold = 0;
    int _chapter = 0;
    bool _boxSide = true;
    int _itemID = 0;
    std::string _icon;
    int _forcedQuality = 0;
    engine::Node* _effect = nullptr;                       // child
    engine::ui::ActionTimeline* _effectTimeline = nullptr; // runs on _effect
    engine::Sprite* _iconSprite = nullptr;                 // child
    bool _resultMode = false;
    bool _specialMode = false;
    bool _lostToFullBackpack = false;
};
