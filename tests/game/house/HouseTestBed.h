#pragma once
// The hero house on a plain hub layer, with the game's own layouts and catalogues and a fresh
// slot 1: taps by widget name (on the house's own tree), frames of 1/60 s, the log read back.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Layer.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/battle/OverlayTestBed.h"
#include "game/foundation/QebSaveData.h"
#include "game/frontend/AchievementData.h"
#include "game/frontend/StoreData.h"
#include "game/house/House.h"

namespace house_test {

using overlay_test::OverlayTestBed;

class HouseTestBed : public OverlayTestBed {
protected:
    void SetUp() override {
        OverlayTestBed::SetUp();
        StoreData::getInstance()->init();
        AchievementData::getInstance()->init();
        profile = newProfile();
        hub = engine::Layer::create();
        battle->addChild(hub);
        engine::setLogSink([this](const std::string& line) { logLines.push_back(line); });
    }
    void TearDown() override {
        engine::setLogSink(nullptr);
        OverlayTestBed::TearDown();
    }

    // The tutorial step of the slot (the house runs its guide at 0).
    void setGuideStep(int step) {
        QebSaveData::getInstance()->setIntegerForKey(profile->getSaveFileStr("NewHandGuideStep"), step);
    }

    // Replaces the backpack with `ids` (stored order; the profile sorts it) and the equipment.
    void setBackpack(const std::vector<int>& ids) {
        while (!profile->getBackPack().empty())
            ASSERT_TRUE(profile->setEquipBackPack(profile->getBackPack()[0], 0, false, 7));
        for (int id : ids)
            ASSERT_TRUE(profile->setEquipBackPack(id, 0, true, 7));
    }
    void setEquips(const std::vector<int>& ids) {
        for (int i = 0; i < 4; ++i)
            profile->setEquip(i < static_cast<int>(ids.size()) ? ids[i] : 0, i);
    }
    void setMoney(int gold) {
        profile->expendMoney(profile->getMoney(), 0);
        profile->gainMoney(gold, 0);
        forget();
    }

    // Opens the house (guide done unless the step was set to 0 before).
    House* open(bool withGuide = false) {
        if (!withGuide) setGuideStep(1);
        house = House::create();
        EXPECT_NE(house, nullptr);
        hub->addChild(house, House::kZOrder);
        frames(1);
        return house;
    }

    // A whole tap on the first visible widget named `name` in the house.
    bool tapIn(const std::string& name) { return tap(name, house); }
    bool tapBag(int place) { return tap("bagItem_" + std::to_string(place), house); }
    bool tapEquip(int place) { return tap("equipItem_" + std::to_string(place), house); }

    [[nodiscard]] engine::Node* nodeIn(const std::string& name, engine::Node* root = nullptr) const {
        return node(name, root ? root : house);
    }
    // Visible itself and along its parents up to the house.
    [[nodiscard]] bool shown(const std::string& name, engine::Node* root = nullptr) const {
        engine::Node* n = nodeIn(name, root);
        for (engine::Node* p = n; p && p != house; p = p->getParent())
            if (!p->isVisible()) return false;
        return n != nullptr;
    }
    [[nodiscard]] std::string textOf(const std::string& name, engine::Node* root = nullptr) const {
        auto* t = dynamic_cast<engine::ui::Text*>(nodeIn(name, root));
        return t ? t->getString() : "<none>";
    }
    [[nodiscard]] bool logged(const std::string& part) const {
        for (const auto& l : logLines)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    PlayerInfoMgr* profile = nullptr;
    engine::Layer* hub = nullptr;
    House* house = nullptr;
    std::vector<std::string> logLines;
};

} // namespace house_test
