#pragma once
// What the hub screen tests share: the game's own layouts and catalogues, a loaded slot 1, the
// calendar clock set to a fixed local time, and the main menu's layout on the running scene as
// the hub the screens go on (the task box, its mark and the login gift button are its widgets).

#include <ctime>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Director.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Text.h"
#include "game/battle/OverlayTestBed.h"
#include "game/foundation/QebSaveData.h"
#include "game/frontend/AchievementData.h"
#include "game/frontend/FreeRewardData.h"
#include "game/frontend/HubScreens.h"
#include "game/frontend/StoreData.h"
#include "game/frontend/Task.h"

namespace hub_test {

// A local time, e.g. at(2027, 1, 2, 13).
inline std::time_t at(int year, int month, int day, int hour = 9, int minute = 0) {
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    tm.tm_hour = hour;
    tm.tm_min = minute;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

class HubTestBed : public overlay_test::OverlayTestBed {
protected:
    void SetUp() override {
        OverlayTestBed::SetUp();
        loadHubCatalogues();
        engine::Clock::setNow(at(2027, 1, 2, 9));
        profile = newProfile();
        HubScreens::reset();
        registerHubScreens();
        menu = engine::ui::LayoutReader::createNode("SceneUI/MenuScene");
        battle->addChild(menu);
    }
    void TearDown() override {
        HubScreens::reset();
        engine::Clock::useSystemTime();
        OverlayTestBed::TearDown();
    }

    // Filled again for every test: a test may put goods of its own into the store.
    static void loadHubCatalogues() {
        Task::getInstance()->init();
        StoreData::getInstance()->init();
        FreeRewardData::getInstance()->init();
        AchievementData::getInstance()->init();
    }

    static QebSaveData* save() { return QebSaveData::getInstance(); }
    std::string key(const std::string& name) const { return profile->getSaveFileStr(name); }

    // The text of a label below root.
    static std::string textOf(engine::Node* root, const std::string& name) {
        auto* n = engine::ui::UIHelper::seekNodeByNameOrNull(root, name);
        if (!n) return "<none>";
        if (auto* t = dynamic_cast<engine::ui::Text*>(n)) return t->getString();
        return "<not a text>";
    }
    static bool shown(engine::Node* root, const std::string& name) {
        auto* n = engine::ui::UIHelper::seekNodeByNameOrNull(root, name);
        return n && n->isVisible();
    }

    PlayerInfoMgr* profile = nullptr;
    engine::Node* menu = nullptr;
};

} // namespace hub_test
