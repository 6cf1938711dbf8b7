/*
 * Decides which level goal comes next, shows it in a panel and pays its item pack. One number in
 * the save slot, that of the last claimed task, drives it: the static rules look at the task after
 * it, fill turns that task into texts and a button, and onClickAcceptTask checks the number again
 * before it stores the new one together with the pack. The panel then stays for kCloseDelay
 * seconds while the menu is told to recompute its box.
 */
#include "game/frontend/TaskUI.h"

#include <algorithm>
#include <cstdlib>

#include "engine/core/CallFunc.h"
#include "engine/core/DelayTime.h"
#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Sequence.h"
#include "engine/host/FocusNavigator.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/ParticleSystem.h"
#include "game/foundation/QebSaveData.h"
#include "game/frontend/HubScreens.h"
#include "game/frontend/Task.h"
#include "game/profile/ItemMgr.h"
#include "game/profile/PlayerInfoMgr.h"
#include "game/ui/OverlayUI.h"

namespace {

// A missing column and a text that is no number both read as 0, so callers treat 0 as "none".
int field(const Task::Record& record, const char* name) {
    auto it = record.find(name);
    return it == record.end() ? 0 : std::atoi(it->second.c_str());
}

} // namespace

// --- Rules -----------------------------------------------------------------------------------------

int TaskUI::getTaskCount() {
    return static_cast<int>(Task::getInstance()->getTaskData().size());
}

int TaskUI::getAcceptTaskIndex() {
    auto* profile = PlayerInfoMgr::getInstance();
    // Without a loaded slot the chain counts as not started, and the stored entry is not asked
    // for.
    if (!profile->getIsSlotLoaded()) return 0;
    const int stored =
        QebSaveData::getInstance()->getIntegerForKey(profile->getSaveFileStr(kProgressEntry), 0);
    const int count = getTaskCount();
    // With ten tasks a stored 12 is read as 10, which means the chain is finished, and a stored -1
    // as 0. The entry itself is not rewritten here.
    if (stored < 0 || stored > count) {
        engine::log("TaskUI: stored task progress %d is outside 0 to %d; read as %d", stored, count,
                    std::clamp(stored, 0, count));
        return std::clamp(stored, 0, count);
    }
    return stored;
}

bool TaskUI::isTaskBoxShown() {
    // With an empty catalogue both sides are 0, so the box is hidden.
    return getAcceptTaskIndex() != getTaskCount();
}

bool TaskUI::isNextTaskReached() {
    // After the last task this number has no row; the empty record then means there is nothing to
    // reach.
    const Task::Record next = Task::getInstance()->getTaskDataFromIndex(getAcceptTaskIndex() + 1);
    if (next.empty()) return false;
    return PlayerInfoMgr::getInstance()->getPlayerLV() >= field(next, "lv");
}

bool TaskUI::checkTaskStatus(engine::Node* menu) {
    const bool shown = isTaskBoxShown();
    OverlayUI::setVisible(menu, "task_box", shown);
    // The mark needs the box: it shows only when a task is left and the level for it is there.
    OverlayUI::setVisible(menu, "jing", shown && isNextTaskReached());
    return shown;
}

// --- The panel -------------------------------------------------------------------------------------

TaskUI* TaskUI::create() {
    auto* panel = new TaskUI();
    if (panel->init()) {
        panel->autorelease();
        return panel;
    }
    delete panel;
    return nullptr;
}

bool TaskUI::init() {
    if (!Layer::init()) return false;
    setTag(kTag);
    _layout = engine::ui::LayoutReader::createNode("UI/Task_UI");
    addChild(_layout);
    setTouchEnabled(true);
    fill();
    // Keys: the panel is the screen; Enter claims (or closes), Escape closes.
    engine::FocusNavigator::markScreen(this);
    engine::FocusNavigator::setDefaultWidget(this, OverlayUI::node(_layout, "chkBtn"));
    engine::FocusNavigator::setBackWidget(this, OverlayUI::node(_layout, "closeBtn"));
    return true;
}

void TaskUI::fill() {
    // The number is kept from the moment the panel is filled; a claim sends it back, and it is
    // compared with the stored progress once more.
    _number = getAcceptTaskIndex() + 1;
    const Task::Record task = Task::getInstance()->getTaskDataFromIndex(_number);
    _pack = field(task, "itemid");
    const int coins = field(task, "coins");
    const int items = field(task, "items");
    auto get = [&task](const char* name) {
        auto it = task.find(name);
        return it == task.end() ? std::string() : it->second;
    };
    OverlayUI::setText(_layout, "TaskText", get("description"));

    engine::Node* reward1 = OverlayUI::node(_layout, "reward1");
    // A reward of 0 hides its whole row; the row's number and picture are set only when there is
    // something to show.
    if (reward1) reward1->setVisible(coins > 0);
    if (reward1 && coins > 0) {
        OverlayUI::setText(reward1, "num", to_string(coins));
        OverlayUI::setVisible(reward1, "gold", true);
        OverlayUI::setVisible(reward1, "blood", false);
    }
    engine::Node* reward2 = OverlayUI::node(_layout, "reward2");
    if (reward2) reward2->setVisible(items > 0);
    if (reward2 && items > 0) {
        OverlayUI::setText(reward2, "num", to_string(items));
        OverlayUI::setVisible(reward2, "gold", false);
        OverlayUI::setVisible(reward2, "blood", true);
    }

    OverlayUI::bind(_layout, "closeBtn", [this](engine::Ref*, OverlayUI::Phase phase) {
        if (phase == OverlayUI::Phase::BEGAN) OverlayUI::playCommon(SoundManager::CLICK);
        if (phase == OverlayUI::Phase::ENDED) onClosePanel();
    });
    // Worked out once, when the panel opens: it picks which of the two handlers below the button
    // gets.
    _claimable = !task.empty() && isNextTaskReached();
    auto* chk = dynamic_cast<engine::ui::Button*>(OverlayUI::widget(_layout, "chkBtn"));
    if (!chk) return;
    if (!_claimable) {
        // Not reached yet: the button only closes the panel.
        OverlayUI::bind(_layout, "chkBtn", [this](engine::Ref*, OverlayUI::Phase phase) {
            if (phase == OverlayUI::Phase::BEGAN) OverlayUI::playCommon(SoundManager::CLICK);
            if (phase == OverlayUI::Phase::ENDED) onClosePanel();
        });
        return;
    }
    chk->setEnabled(true);
    chk->loadTextureNormal("accept.png");
    chk->loadTexturePressed("accept.png");
    // The sound comes on the press and the claim on the release, so a press that is cancelled
    // claims nothing.
    OverlayUI::bind(_layout, "chkBtn", [this](engine::Ref*, OverlayUI::Phase phase) {
        if (phase == OverlayUI::Phase::BEGAN) OverlayUI::playCommon(SoundManager::BUY_GOLD);
        if (phase == OverlayUI::Phase::ENDED) onClickAcceptTask(_number, _pack);
    });
}

bool TaskUI::onClickAcceptTask(int number, int pack) {
    // Strictly in order, once, and only when the level is there: a stale panel or a second press
    // claims nothing.
    if (_claimed || number != getAcceptTaskIndex() + 1 || !isNextTaskReached()) {
        engine::log("TaskUI: task %d cannot be claimed now", number);
        return false;
    }
    // Set before the rewards, because the panel stays on screen until the delay is over and its
    // button could be pressed again. The stored progress refuses a repeat as well: after claiming
    // task 4 the next number is 5.
    _claimed = true;
    if (auto* chk = OverlayUI::widget(_layout, "chkBtn")) {
        chk->setEnabled(false);
        OverlayUI::greyOut(chk); // claimed: the button looks spent until the panel goes
    }

    const engine::Size size = engine::Director::getInstance()->getVisibleSize();
    // The coins are only a show; when the particle file gives nothing, the claim goes on without
    // them.
    if (auto* coins = engine::ui::ParticleSystem::create("Coin_01.plist")) {
        coins->setAutoRemoveOnFinish(true);
        coins->setPosition(size.width / 2, size.height / 3);
        addChild(coins, 10);
    }
    auto* profile = PlayerInfoMgr::getInstance();
    {
        // The progress and the pack are stored as one.
        engine::UserDefault::Transaction tx(*engine::UserDefault::getInstance());
        // The claimed number itself is stored, so the next call of getAcceptTaskIndex returns it
        // and the task after it becomes the next one.
        QebSaveData::getInstance()->setIntegerForKey(profile->getSaveFileStr(kProgressEntry), number);
        ItemMgr::getInstance()->gainItem(pack, 1, kClaimSource);
        // Committed before the notification below, so that checkTaskStatus, when it answers, works
        // from the new progress.
        tx.commit();
    }
    // The delay runs as an action of the panel itself, whose finishGetTask it calls at the end.
    runAction(engine::Sequence::create(
        {engine::DelayTime::create(kCloseDelay), engine::CallFunc::create([this] { finishGetTask(); })}));
    engine::NotificationCenter::getInstance()->postNotification("checkTaskStatus", nullptr);
    return true;
}

void TaskUI::finishGetTask() {
    removeFromParent();
}

void TaskUI::onClosePanel() {
    removeFromParent();
}

void TaskUI::registerScreen() {
    HubScreens::add(
        {HubScreens::kTasks, [] { return static_cast<engine::Node*>(TaskUI::create()); }, nullptr, kZOrder});
}
