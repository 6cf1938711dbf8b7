/*
 * Shows the achievement list and pays out claims. Opening the screen refreshes the claimed levels
 * from the profile, loads the layout, then ties the layout's numbered rows to achievement groups
 * by renaming them; later lookups of rows and buttons go by those new names. A press on a claim
 * button leads to onClickGetAward, which reads the group from the button's name, checks the claim
 * again, stores level and reward together and refills the rows. Progress and rules come from the
 * shared AchievementData, so the rows hold no state of their own beyond what they display.
 */
#include "game/frontend/Achievement.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <vector>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/host/FocusNavigator.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/ActionTimeline.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/UIHelper.h"
#include "engine/ui/Widget.h"
#include "game/foundation/StringTable.h"
#include "game/frontend/AchievementData.h"
#include "game/frontend/HubScreens.h"
#include "game/profile/PlayerInfoMgr.h"
#include "game/ui/CenterMsg.h"
#include "game/ui/OverlayUI.h"

namespace {

// The names of the equipment pieces the achievements give, in the string table.
const std::map<int, int> kEquipmentText = {{13101, 1032}, {14201, 1033}, {23201, 1034}, {24201, 1035},
                                           {33301, 1036}, {34301, 1037}, {43301, 1038}, {44301, 1039},
                                           {53301, 1040}, {54301, 1041}, {51401, 1042}};

constexpr const char* kButtonPrefix = "get_btn"; // seven characters, then the group

// A missing column reads as 0 here, and as an empty string in text() below, so a row whose record
// is not in the catalogue is drawn with blanks instead of failing.
int field(const AchievementData::Record& row, const char* name) {
    auto it = row.find(name);
    return it == row.end() ? 0 : std::atoi(it->second.c_str());
}

std::string text(const AchievementData::Record& row, const char* name) {
    auto it = row.find(name);
    return it == row.end() ? std::string() : it->second;
}

// The row shown for a group: its next level, or its last level once complete.
int shownLevel(int group) {
    auto* data = AchievementData::getInstance();
    const int next = data->getNextAchievement(group);
    if (next >= 0) return next;
    // No next level means the group is complete or unknown. An unknown group has no levels either
    // and gives 0.
    const auto levels = data->getAchievementSortDataByID(group);
    return levels.empty() ? 0 : levels.back();
}

// Sets the look and the input state both ways, because rows are refilled after a claim and a
// button may go from claimable to grey or back. A grey button stays visible but disabled, which is
// what makes the focus handler pass over it.
void setClaimable(engine::ui::Widget* button, bool claimable) {
    if (!button) return;
    button->setVisible(true);
    if (claimable) {
        button->setEnabled(true);
        button->setBright(true);
        button->setTouchEnabled(true);
        button->setColor(OverlayUI::kWhite);
    } else {
        button->setEnabled(false);
        OverlayUI::greyOut(button);
    }
}

} // namespace

// Puts the same value in place of each "%s", unlike StringTable::format, which takes its arguments
// in turn. "%%" becomes one percent sign and other characters are copied as they are: "Reach %s%%"
// with "50" gives "Reach 50%".
std::string Achievement::getString(const std::string& format, const std::string& value) {
    std::string out;
    for (size_t i = 0; i < format.size(); ++i) {
        if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == 's') {
            out += value;
            ++i;
        } else if (format[i] == '%' && i + 1 < format.size() && format[i + 1] == '%') {
            out += '%';
            ++i;
        } else {
            out += format[i];
        }
    }
    return out;
}

// For a reward that is neither gold nor experience, the type is itself the equipment id: 13101
// finds text 1032, and the reward number is not shown. An equipment id given by the catalogue
// needs an entry in kEquipmentText, or the row's reward label stays empty.
std::string Achievement::getAchieveTypeToWord(int reward, int type) {
    if (type == AchievementData::kRewardGold) return to_string(reward) + G2U(StringTable::getString(1030));
    if (type == AchievementData::kRewardExp) return to_string(reward) + G2U(StringTable::getString(1031));
    auto it = kEquipmentText.find(type);
    return it == kEquipmentText.end() ? std::string() : G2U(StringTable::getString(it->second));
}

// The screen is handed to autorelease only after init succeeds; a failed one is deleted directly
// and the caller gets null.
Achievement* Achievement::create() {
    auto* screen = new Achievement();
    if (screen->init()) {
        screen->autorelease();
        return screen;
    }
    delete screen;
    return nullptr;
}

bool Achievement::init() {
    if (!Layer::init()) return false;
    auto* data = AchievementData::getInstance();
    // The launch loads the catalogue; a screen opened before that still finds it.
    if (data->getAchievementSortDataLength() == 0) data->init();
    // AchievementData is shared and outlives the screen, so the claimed levels are read again from
    // the current profile at each opening. This has to happen before the rows are filled, since
    // they choose their level from that record.
    data->initRecord();
    _layout = engine::ui::LayoutReader::createNode("UI/AchievementScene");
    _layout->setPosition(engine::Director::getInstance()->getVisibleOrigin());
    addChild(_layout);
    setTouchEnabled(true);
    intiEvent();
    initAchievementData();
    initFocus();
    return true;
}

void Achievement::initFocus() {
    engine::FocusNavigator::markScreen(this);
    engine::FocusNavigator::setBackWidget(this, OverlayUI::node(_layout, "close_btn"));
    // Up and down past the rows in view scroll the list to the next claim button that way.
    engine::FocusNavigator::setEdgeHandler(this, [this](engine::Node* from,
                                                        engine::FocusNavigator::Direction way) {
        using Way = engine::FocusNavigator::Direction;
        if (way != Way::Up && way != Way::Down) return static_cast<engine::Node*>(nullptr);
        const std::string prefix = kButtonPrefix;
        const std::string name = from ? from->getName() : std::string();
        // "get_btn13" gives group 13. Focus on something else, such as the close button, gives 0,
        // and the search below then starts at the first group in the chosen direction.
        const int current = name.rfind(prefix, 0) == 0 ? std::atoi(name.c_str() + prefix.size()) : 0;
        auto groups = AchievementData::getInstance()->getAchievementSortData();
        std::vector<int> order;
        for (const auto& entry : groups)
            order.push_back(entry.first);
        if (way == Way::Up) std::reverse(order.begin(), order.end());
        bool past = current == 0;
        // Skips groups up to and including the current one, then takes the first with a button
        // that can be pressed. With groups 11 to 14, focus on 12 and direction Down, 11 and 12 are
        // skipped, a grey 13 is passed over and 14 is scrolled into view and returned. When none
        // is left the result is null.
        for (int group : order) {
            if (!past) {
                past = group == current;
                continue;
            }
            engine::ui::Widget* button =
                engine::ui::UIHelper::seekWidgetByNameOrNull(getRow(group), prefix + std::to_string(group));
            if (button && button->isVisible() && button->isEnabled()) {
                scrollToRow(group);
                return static_cast<engine::Node*>(button);
            }
        }
        return static_cast<engine::Node*>(nullptr);
    });
}

// Moves the inner container so that the row's middle lies in the middle of the view, stopping at
// the ends of the list. With a view of 400, an inner height of 1000 and a row at 700 that is 100
// high, the centre is 750 and y is 200 - 750 = -550, inside the limits -600 and 0. The clamp needs
// an inner container at least as tall as the view.
void Achievement::scrollToRow(int group) {
    auto* list = dynamic_cast<engine::ui::ScrollView*>(OverlayUI::node(_layout, "ScrollView_1"));
    engine::Node* row = getRow(group);
    if (!list || !row) return;
    const float view = list->getContentSize().height;
    const float inner = list->getInnerContainerSize().height;
    const float centre = row->getPositionY() + row->getContentSize().height / 2;
    const float y = std::clamp(view / 2 - centre, view - inner, 0.f);
    list->setInnerContainerPosition({list->getInnerContainer()->getPositionX(), y});
}

void Achievement::intiEvent() {
    OverlayUI::bind(_layout, "close_btn", [this](engine::Ref*, OverlayUI::Phase phase) {
        // Acts on the press, not the release. Closing comes last because removing the screen from
        // its parent can release it together with this handler.
        if (phase == OverlayUI::Phase::BEGAN) {
            OverlayUI::playCommon(SoundManager::CLICK);
            onClickClose();
        }
    });
}

engine::Node* Achievement::getRow(int group) const {
    return engine::ui::UIHelper::seekNodeByNameOrNull(_layout, "Node" + std::to_string(group));
}

// Gives the n-th group in ascending order the layout's row "Node_n" and renames it, so with 11 as
// the first group "Node_1" becomes "Node11". The underscore keeps the layout's names apart from
// the group names. It is meant to run once per layout, as the renamed rows no longer answer to
// their old names.
void Achievement::initAchievementData() {
    engine::Node* list = OverlayUI::node(_layout, "ScrollView_1");
    if (!list) return;
    int i = 0;
    for (const auto& entry : AchievementData::getInstance()->getAchievementSortData()) {
        const int group = entry.first;
        // Counted before the row is looked up, so a missing row costs only its own group and the
        // later groups keep their places.
        ++i;
        engine::Node* row = engine::ui::UIHelper::seekNodeByNameOrNull(list, "Node_" + std::to_string(i));
        if (!row) {
            engine::log("Achievement: the screen has no row %d for group %d", i, group);
            continue;
        }
        row->setName("Node" + std::to_string(group));
        engine::ui::Widget* button = engine::ui::UIHelper::seekWidgetByNameOrNull(row, kButtonPrefix);
        if (button) {
            // The new name carries the group to onClickGetAward, and fillRow searches for it, so
            // the renaming must come before the fillRow call below.
            button->setName(kButtonPrefix + std::to_string(group));
            button->setTouchEnabled(true);
            button->addTouchEventListener([this, button](engine::Ref*, OverlayUI::Phase phase) {
                if (phase != OverlayUI::Phase::BEGAN) return;
                OverlayUI::playCommon(static_cast<SoundManager::COMMON>(kClaimSound));
                onClickGetAward(button->getName());
            });
        }
        fillRow(row, group);
    }
}

// Draws a row from scratch, for the first display and after a claim alike. The record id is group
// * 100 + level, so group 13 at level 2 reads record 1302. The row and its button must already
// have their group names.
void Achievement::fillRow(engine::Node* row, int group) {
    auto* data = AchievementData::getInstance();
    const AchievementData::Record record = data->getAchievementInfoFromID(group * 100 + shownLevel(group));
    const std::string condition = text(record, "condition");
    OverlayUI::setVisible(row, "Achievement_get", false);
    OverlayUI::setText(row, "Achievement_title", text(record, "name"));
    OverlayUI::setText(row, "explain", getString(text(record, "content"), condition));
    OverlayUI::setText(row, "reward", getAchieveTypeToWord(field(record, "reward"), field(record, "type")));
    OverlayUI::setText(row, "condition", condition);
    OverlayUI::setText(row, "complete", to_string(data->achieveValue(group)));
    engine::ui::Widget* button =
        engine::ui::UIHelper::seekWidgetByNameOrNull(row, kButtonPrefix + std::to_string(group));
    // A complete group still shows the texts of its last level, but its button gives way to the
    // "Achievement_get" mark hidden above.
    if (data->getNextAchievement(group) < 0) {
        if (button) {
            button->setEnabled(false);
            button->setVisible(false);
        }
        OverlayUI::setVisible(row, "Achievement_get", true);
        return;
    }
    setClaimable(button, data->isMakeAchievement(group));
}

// The claim is checked again here rather than trusting the button's look. The level comes from the
// record, not from the button, so a repeated press can only pay the next level, and only if its
// condition is met.
bool Achievement::onClickGetAward(const std::string& buttonName) {
    const std::string prefix = kButtonPrefix;
    // A bare "get_btn" has no group number behind it and is refused.
    if (buttonName.size() <= prefix.size()) return false;
    const int group = std::atoi(buttonName.c_str() + prefix.size());
    auto* data = AchievementData::getInstance();
    const int level = data->getNextAchievement(group);
    if (level < 0 || !data->isMakeAchievement(group)) {
        engine::log("Achievement: group %d has nothing to claim", group);
        return false;
    }
    const AchievementData::Record record = data->getAchievementInfoFromID(group * 100 + level);
    const int type = field(record, "type");
    const bool equipment = type != AchievementData::kRewardGold && type != AchievementData::kRewardExp;
    // Checked before anything is stored, so a refusal leaves the level unclaimed and it can be
    // claimed once there is room. Gold and experience need no room.
    if (equipment && PlayerInfoMgr::getInstance()->checkBackPackFull()) {
        CenterMsg::show(this, kBackpackFullText);
        return false;
    }
    {
        // The level and its reward are stored as one.
        engine::UserDefault::Transaction tx(*engine::UserDefault::getInstance());
        // Besides the profile entry this updates the record in memory, which the refill below
        // reads to move the row on to its next level.
        savaToFile(group, level);
        data->getReward(type, field(record, "reward"));
        tx.commit();
    }
    // Gold, experience and the completed group move other rows' counters too (and "everything").
    for (const auto& entry : data->getAchievementSortData())
        if (engine::Node* row = getRow(entry.first)) fillRow(row, entry.first);
    playRewardEffect();
    return true;
}

// Each claim adds its own effect node, which removes itself at the last frame. The callback is set
// before playback starts, and the animation does not loop, so the node does not stay on the
// screen.
void Achievement::playRewardEffect() {
    engine::Node* effect = engine::ui::LayoutReader::createNode("effect/Achievementreward");
    effect->setName("Achievementreward");
    effect->setAnchorPoint(engine::Vec2(0, 0));
    effect->setPosition(400, 250);
    addChild(effect, kEffectZOrder);
    engine::ui::ActionTimeline* timeline =
        engine::ui::LayoutReader::createTimeline("effect/Achievementreward");
    effect->runAction(timeline);
    timeline->setLastFrameCallFunc([effect] { effect->removeFromParent(); });
    timeline->gotoFrameAndPlay(0, false);
}

void Achievement::onClickClose() {
    removeFromParent();
}

void Achievement::savaToFile(int group, int level) {
    AchievementData::getInstance()->saveAchievementRecord(group, level);
}

void Achievement::registerScreen() {
    HubScreens::add({HubScreens::kAchievements,
                     [] { return static_cast<engine::Node*>(Achievement::create()); }, nullptr, kZOrder});
}
