/*
 * Sets up the singletons a profile test needs and takes them down again, so one test's profile
 * doesn't reach the next. SetUp installs the host, fills the catalogues and registers the
 * counters; a test then calls newProfile to load a slot, acts, and reads posts, hostMessages or
 * the stored keys. TearDown drops the managers and the host, while the catalogues stay for the
 * whole process, so a test must leave them unchanged.
 */
#pragma once
// A loaded-profile test bed: the real catalogues, a recording host, counted notifications and a
// store emptied after each test.

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <utility>
#include <variant>
#include <vector>

#include "engine/core/NotificationCenter.h"
#include "engine/host/TestHost.h"
#include "engine/storage/UserDefault.h"
#include "game/foundation/AndroidEventMgr.h"
#include "game/foundation/QebSaveData.h"
#include "game/partners/PartnerData.h"
#include "game/partners/PartnerInfoManager.h"
#include "game/profile/EquipData.h"
#include "game/profile/ItemMgr.h"
#include "game/profile/PlayerInfoMgr.h"

class ProfileFixture : public ::testing::Test {
public:
    using HostMessage = std::pair<int, std::string>;

protected:
    static inline const std::vector<std::string> kNotifications = {
        "updateMoney",     "playerLevelUP",          "checkTaskStatus",
        "updateAddHpItem", "updatePlayerFightPoint", "partnerUnLock",
    };

    void SetUp() override {
        host = new engine::TestHost;
        // The bridge takes ownership; host is a plain view of it and must not be used once
        // TearDown has set the bridge to null.
        engine::HostBridge::setCurrent(std::unique_ptr<engine::HostBridge>(host));
        loadCatalogues();
        // As at launch: the profile counts the slot's partners.
        PartnerInfoManager::installProfilePartners();
        for (const auto& name : kNotifications)
            engine::NotificationCenter::getInstance()->addObserver(
                this, name, [this, name](engine::Ref*) { ++posts[name]; });
    }

    void TearDown() override {
        // Observers go first because their lambdas hold this. The host goes last, so it is still
        // there while the managers are destroyed.
        engine::NotificationCenter::getInstance()->removeAllObservers(this);
        PlayerInfoMgr::destroyInstance();
        PartnerInfoManager::destroyInstance();
        QebSaveData::destroyInstance();
        AndroidEventMgr::destroyInstance();
        engine::UserDefault::getInstance()->removeKeysWithPrefix("");
        engine::HostBridge::setCurrent(nullptr);
    }

    // The catalogues are filled once per process, as at launch.
    static void loadCatalogues() {
        // Static because gtest builds a new fixture object for each test; a member flag would fill
        // the catalogues again every time.
        static bool loaded = false;
        if (loaded) return;
        loaded = true;
        EquipData::getInstance()->init();
        PartnerData::getInstance()->init();
        ItemMgr::getInstance()->init();
    }

    // A fresh slot 1, with the notifications and host calls of loading forgotten.
    PlayerInfoMgr* newProfile(int slot = 1) {
        auto* p = PlayerInfoMgr::getInstance();
        p->init(slot);
        forget();
        return p;
    }

    void forget() {
        posts.clear();
        host->clear();
    }

    // The analytics events that reached the host, in order.
    std::vector<HostMessage> hostMessages() const {
        std::vector<HostMessage> out;
        // Expects an int and then a string: at() throws on a missing argument and std::get on
        // another type, which fails the test.
        for (const auto& call : host->deliveredCalls("SendMessageToJava"))
            out.emplace_back(std::get<int>(call.args.at(0)), std::get<std::string>(call.args.at(1)));
        return out;
    }

    static engine::UserDefault* store() { return engine::UserDefault::getInstance(); }
    // slotText("x", 2) reads the key "Save2_x"; the default text tells a missing key from one
    // stored without text.
    static std::string slotText(const std::string& name, int slot = 1) {
        return store()->getStringForKey("Save" + std::to_string(slot) + "_" + name, "<absent>");
    }
    static int slotInt(const std::string& name, int slot = 1) {
        return store()->getIntegerForKey("Save" + std::to_string(slot) + "_" + name, -12345);
    }

    engine::TestHost* host = nullptr;
    std::map<std::string, int> posts;
};
