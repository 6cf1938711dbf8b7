// Arbitrary texts as the stored entries of a save slot. Loading must never crash, must give every
// indexed list its full length, and a loaded profile saved and loaded again must stay the same.
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <unistd.h>
#include <vector>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/host/TestHost.h"
#include "engine/storage/UserDefault.h"
#include "game/partners/PartnerInfoManager.h"
#include "game/profile/PlayerInfoMgr.h"

namespace {

// The first line of the input goes to the first name, the second to the next, and so on. Text
// after the fourteenth line reaches no entry, and reordering the names changes what saved inputs
// exercise.
const char* const kTextEntries[] = {
    "backPack",        "equips",          "skillLV",         "partnerFormation",
    "playerItems",     "stageInfo",       "storeBuyInfo",    "raidFubenTodayCount",
    "raidStageInfo_1", "raidStageInfo_2", "raidStageInfo_3", "bossDeadTimes",
    "partners",        "PlayerTitleID",
};

// Runs its body on the first input only; the data directory, host and silent log sink then serve
// every later input of the process.
void setUpOnce() {
    static bool done = false;
    if (done) return;
    done = true;
    auto dir = std::filesystem::temp_directory_path() / ("panda-hero-fuzz-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    engine::FileUtils::getInstance()->setDataDirectory(dir.string());
    auto host = std::make_unique<engine::TestHost>();
    host->setVersionText("0");
    engine::HostBridge::setCurrent(std::move(host));
    engine::setLogSink([](const std::string&) {});
}

// Flattens the profile into one text so that two loads can be compared with a single string
// comparison. Only the values listed here take part, so a new profile field is not covered by the
// reload check until it is added.
std::string state(PlayerInfoMgr* p) {
    auto list = [](const std::vector<int>& l) { return Qeb_Utility::listToString_i(l, ";"); };
    auto map = [](const std::map<int, int>& m) { return Qeb_Utility::mapToString_i(m, "|", ";"); };
    return list(p->getBackPack()) + "/" + list(p->getEquips()) + "/" + list(p->getSkillLVList()) + "/" +
           list(p->getPartnerFormation()) + "/" + map(p->getPlayerItems()) + "/" + map(p->getStageInfo()) +
           "/" + list(p->getStoreBuyInfo()) + "/" + list(p->getRaidFubenTodayCount()) + "/" +
           map(p->getRaidFubenStageInfo(1)) + "/" + map(p->getRaidFubenStageInfo(2)) + "/" +
           map(p->getRaidFubenStageInfo(3)) + "/" + std::to_string(p->getPlayerLV()) + "/" +
           std::to_string(p->getMoney()) + "/" + std::to_string(p->getExp());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    setUpOnce();
    auto* store = engine::UserDefault::getInstance();
    store->removeKeysWithPrefix("");
    // The input, cut at newlines, fills the text entries in turn; the first bytes also give numbers.
    std::string input(reinterpret_cast<const char*>(data), size);
    size_t start = 0;
    for (const char* name : kTextEntries) {
        // A start equal to the size is still a piece, an empty one: "a\n" stores "a" and then an
        // empty text, moves start to 3 and stops here. Entries after that are not written at all,
        // so absent and empty entries are both tried.
        if (start > input.size()) break;
        size_t end = input.find('\n', start);
        if (end == std::string::npos) end = input.size();
        store->setStringForKey(std::string("Save1_") + name, input.substr(start, end - start));
        start = end + 1;
    }
    // The signed cast makes half of the byte values negative: 0xFF stores a level of -1, 0x80 one
    // of -128. The same two bytes also remain part of the text entries.
    if (size >= 2) {
        store->setIntegerForKey("Save1_playerLV", static_cast<int8_t>(data[0]));
        store->setIntegerForKey("Save1_backPackSize", static_cast<int8_t>(data[1]));
    }

    // Nothing here destroys the profile between inputs, so init has to replace whatever the
    // previous input left in it.
    auto* p = PlayerInfoMgr::getInstance();
    p->init(1);
    // Code that indexes these lists relies on their lengths, so they must hold however short or
    // malformed the stored text was. The formation may be longer than 9, the others must match
    // exactly.
    if (p->getEquips().size() != 4 || p->getSkillLVList().size() != 6 ||
        p->getRaidFubenTodayCount().size() != 3 || p->getPartnerFormation().size() < 9 ||
        p->getPlayerLV() < 1)
        __builtin_trap();

    // A few operations over whatever was loaded.
    (void)p->getPlayerBattleInfo();
    (void)p->getNowMaxFubenID();
    (void)p->getAllStageStar(1);
    p->setEquipBackPack(31201, 0, true, 2);
    // Read again after the call above, which may have changed the backpack; the check keeps the
    // index 0 valid when it is empty.
    if (!p->getBackPack().empty()) p->setEquipBackPack(p->getBackPack()[0], 0, false, 5);
    p->useItem(90001);
    p->setRaidFubenTodayCount(2, false);
    PartnerInfoManager::getInstance()->partnerLvUp(11);

    // What was saved loads back as the same profile.
    const std::string before = state(p);
    p->init(1);
    if (state(p) != before) __builtin_trap();
    return 0;
}
