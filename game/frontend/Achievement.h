#pragma once
// The achievement screen (layout "UI/AchievementScene"): one row per group in ascending group
// order, showing the next level to claim (or the last level of a complete group) with its counter
// and reward. A row's "get_btn" (renamed "get_btn" + group) claims the level: gold, experience or
// a piece of equipment into the backpack (refused with the centre message when the backpack is
// full). The catalogue and the progress live in AchievementData.

#include <string>

#include "engine/core/Layer.h"
#include "game/foundation/Qeb_Utility.h"

class Achievement : public engine::Layer, public Qeb_Utility {
public:
    static constexpr int kZOrder = 500;
    static constexpr int kClaimSound = 3;
    static constexpr int kBackpackFullText = 151;
    static constexpr int kEffectZOrder = 3000;

    static Achievement* create();
    bool init() override;

    void intiEvent();
    // Fills every group's row.
    void initAchievementData();
    // Claims the next level of the group named by the button ("get_btn" + group). Returns whether
    // a level was paid.
    bool onClickGetAward(const std::string& buttonName);
    void onClickClose();
    void savaToFile(int group, int level);

    // format with its "%s" replaced by value.
    [[nodiscard]] static std::string getString(const std::string& format, const std::string& value);
    // "1000金币", "100经验", the equipment's name; empty for an unknown kind.
    [[nodiscard]] static std::string getAchieveTypeToWord(int reward, int type);

    // The row node of a group ("Node" + group); null when the screen has none.
    [[nodiscard]] engine::Node* getRow(int group) const;
    [[nodiscard]] engine::Node* getLayout() const { return _layout; }
    bool onTouchBegan(engine::Touch*, engine::Event*) override { return true; }

    // Registers the screen as the hub screen "achievements".
    static void registerScreen();

private:
    Achievement() = default;
    void fillRow(engine::Node* row, int group);
    void playRewardEffect();
    void initFocus();
    // Scrolls the list so the group's row is in view.
    void scrollToRow(int group);

    engine::Node* _layout = nullptr; // child
};
