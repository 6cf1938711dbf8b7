#pragma once
// The ten level goals of the main menu: the task box with its mark, and the task panel
// (layout "UI/Task_UI", tag 5918) that shows the next goal and claims it.
//
// The chain is claimed strictly in order: the slot entry "AcceptTaskIndex" is the number of the
// last claimed task, the next one is that number + 1. A claim opens the task's item pack (gold
// and healing bottles), then the panel closes itself after 3 s and "checkTaskStatus" is posted,
// so the menu recomputes its box. Everything the panel decides goes through the rules below.

#include <map>
#include <string>

#include "engine/core/Layer.h"
#include "game/foundation/Qeb_Utility.h"

namespace engine::ui {
class Button;
}

class TaskUI : public engine::Layer, public Qeb_Utility {
public:
    static constexpr int kTag = 5918;
    static constexpr int kZOrder = 500;
    static constexpr int kClaimSource = 3;
    static constexpr float kCloseDelay = 3.f;
    static constexpr const char* kProgressEntry = "AcceptTaskIndex";

    // --- Rules (the loaded slot and the task catalogue) ---
    // Number of the last claimed task (0 when none; a stored value outside 0 to the task count is
    // logged and read as the nearest end).
    [[nodiscard]] static int getAcceptTaskIndex();
    [[nodiscard]] static int getTaskCount();
    // The box stays while some task is unclaimed.
    [[nodiscard]] static bool isTaskBoxShown();
    // The next task can be claimed: it exists and the hero's level reaches its "lv".
    [[nodiscard]] static bool isNextTaskReached();
    // Shows or hides the menu's "task_box" and its mark "jing" (on menu creation and on
    // "checkTaskStatus"). Returns whether the box is shown.
    static bool checkTaskStatus(engine::Node* menu);

    // The panel for the next task.
    static TaskUI* create();
    bool init() override;

    // Claims task `number` with its item pack: only the next task, only when reached, once.
    // Returns whether it was claimed.
    bool onClickAcceptTask(int number, int pack);
    // Removes the panel (3 s after a claim, or at once from "closeBtn").
    void finishGetTask();
    void onClosePanel();

    [[nodiscard]] int getTaskNumber() const { return _number; }
    [[nodiscard]] bool getIsClaimable() const { return _claimable; }
    [[nodiscard]] engine::Node* getLayout() const { return _layout; }
    // Modal: touches outside the panel's buttons go no further.
    bool onTouchBegan(engine::Touch*, engine::Event*) override { return true; }

    // Registers the panel as the hub screen "tasks".
    static void registerScreen();

private:
    TaskUI() = default;
    void fill();

    engine::Node* _layout = nullptr; // child
    int _number = 0;
    int _pack = 0;
    bool _claimable = false;
    bool _claimed = false;
};
