#include "game/frontend/LoginGift.h"

#include <cstdlib>
#include <string>

#include "engine/core/Clock.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "engine/storage/UserDefault.h"
#include "game/foundation/QebSaveData.h"
#include "game/frontend/DailyRules.h"
#include "game/frontend/FreeRewardData.h"
#include "game/profile/ItemMgr.h"
#include "game/profile/PlayerInfoMgr.h"
#include "game/ui/MessageBox.h"
#include "game/ui/OverlayUI.h"

namespace {

std::string slotKey(const char* name) {
    return PlayerInfoMgr::getInstance()->getSaveFileStr(name);
}

bool isTaken() {
    return QebSaveData::getInstance()->getBoolForKey(slotKey(LoginGift::kTakenEntry), true);
}

void setTaken(bool taken) {
    QebSaveData::getInstance()->setBoolForKey(slotKey(LoginGift::kTakenEntry), taken);
}

} // namespace

bool LoginGift::isOverDay() {
    if (!PlayerInfoMgr::getInstance()->getIsSlotLoaded()) return false;
    auto* store = engine::UserDefault::getInstance();
    const std::string key = slotKey(kTimeEntry);
    const std::time_t now = engine::Clock::now();
    // The stored day is taken from before the first write (time 0 when nothing was stored).
    const std::time_t stored = store->getIntegerForKey(key.c_str(), 0);
    if (stored == 0) store->setIntegerForKey(key.c_str(), static_cast<int>(now));
    if (!DailyRules::isGiftDayChange(stored, now)) {
        if (now < stored) engine::log("LoginGift: the clock is before the last day change; no new day");
        return false;
    }
    store->setIntegerForKey(key.c_str(), static_cast<int>(now));
    return true;
}

void LoginGift::chkOpenLoginGift(engine::Node* menu) {
    if (!PlayerInfoMgr::getInstance()->getIsSlotLoaded()) return;
    // The day change and the flag are stored together.
    engine::UserDefault::Transaction tx(*engine::UserDefault::getInstance());
    const bool afternoon = DailyRules::isGiftHour(engine::Clock::now());
    if (!isTaken()) {
        if (afternoon) OverlayUI::setVisible(menu, "login_gift", true);
        return;
    }
    if (isOverDay()) {
        setTaken(false);
        OverlayUI::setVisible(menu, "login_gift", afternoon);
    } else {
        OverlayUI::setVisible(menu, "login_gift", false);
    }
    tx.commit();
}

bool LoginGift::isGiftWaiting() {
    return PlayerInfoMgr::getInstance()->getIsSlotLoaded() && !isTaken() &&
           DailyRules::isGiftHour(engine::Clock::now());
}

int LoginGift::onClickLoginGift(engine::Node* menu) {
    if (!isGiftWaiting()) {
        engine::log("LoginGift: no gift waiting now");
        OverlayUI::setVisible(menu, "login_gift", false);
        return 0;
    }
    const auto rows = FreeRewardData::getInstance()->getData();
    if (rows.empty()) {
        engine::log("LoginGift: the free-reward table is empty");
        return 0;
    }
    // Seeded from the clock, so the first gift after a launch is not always the same row.
    engine::Random::srand48(static_cast<long>(engine::Clock::now()));
    const int row = DailyRules::giftRow(engine::Random::lrand48(), static_cast<int>(rows.size()));
    auto it = rows.find(row);
    if (it == rows.end()) {
        engine::log("LoginGift: the free-reward table has no row %d", row);
        return 0;
    }
    auto field = [&it](const char* name) {
        auto f = it->second.find(name);
        return f == it->second.end() ? std::string() : f->second;
    };
    // The flag and the gift are stored as one: never paid twice, never taken without the gift.
    {
        engine::UserDefault::Transaction tx(*engine::UserDefault::getInstance());
        setTaken(true);
        // A gift left untaken on an earlier day keeps that day in "login_time": taking it today
        // makes today the day last seen, or the same evening would count as a new day again.
        auto* store = engine::UserDefault::getInstance();
        const std::string key = slotKey(kTimeEntry);
        const std::time_t seen = store->getIntegerForKey(key, 0);
        store->setIntegerForKey(key, static_cast<int>(DailyRules::laterOf(seen, engine::Clock::now())));
        ItemMgr::getInstance()->gainItem(std::atoi(field("itemID").c_str()), 1, DailyRules::kGiftSource);
        tx.commit();
    }
    OverlayUI::setVisible(menu, "login_gift", false);
    if (menu) {
        if (MessageBox* box = MessageBox::create()) {
            box->setString(field("desc"));
            menu->addChild(box, kMessageZOrder);
        }
    }
    return row;
}
