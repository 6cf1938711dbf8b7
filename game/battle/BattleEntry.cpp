/*
 * Starts a fight straight from a slot and a field id, doing the set-up that otherwise happens on
 * the way through the screens. The slot and the field are checked first, so a refusal there comes
 * before the profile is touched. Then the profile, partners, battle state, animations and sounds
 * are made ready, and entering the field comes last.
 */
#include "game/battle/BattleEntry.h"

#include "engine/armature/ArmatureDataManager.h"
#include "engine/core/Log.h"
#include "game/actors/MonsterInfoMgr.h"
#include "game/battle/BattleInfoMgr.h"
#include "game/battle/LoadBattleScene.h"
#include "game/battle/MapInfoMgr.h"
#include "game/foundation/SoundManager.h"
#include "game/foundation/StageId.h"
#include "game/partners/PartnerInfoManager.h"
#include "game/profile/PlayerInfoMgr.h"

bool BattleEntry::enterFromCommandLine(int slot, int stageId) {
    if (slot != 1 && slot != 2) {
        engine::log("enter-stage: slot %d does not exist (1 or 2)", slot);
        return false;
    }
    auto* map = MapInfoMgr::getInstance();
    // The tutorial's row is the probe: an empty first level there means the stage table has not
    // been read yet.
    if (map->getFBData(StageId::kTutorial)["stage1"].empty()) {
        // Launched without the stage catalogues: read them now.
        engine::log("enter-stage: reading the stage and monster tables");
        map->init();
        MonsterInfoMgr::getInstance()->init();
    }
    auto row = map->getFBData(stageId);
    const std::string first = row["stage1"];
    // An empty cell and "0" both mean that the field has no first level.
    if (first.empty() || first == "0") {
        engine::log("enter-stage: %d is not a field with levels", stageId);
        return false;
    }
    auto* profile = PlayerInfoMgr::getInstance();
    profile->init(slot);
    PartnerInfoManager::getInstance()->init();
    BattleInfoMgr::getInstance()->startWithClean();
    // What stage selection records before it enters a stage.
    if (const StageId id(stageId); !id.isTutorial()) {
        // For the tutorial neither value is set, so both stay as the profile's init left them.
        profile->setCurrentChapter(id.chapter());
        profile->setCurrentStage(id.stage());
    }
    preloadArmatures();
    // The sounds and the player's two sound settings, as the start screen would have read them.
    SoundManager::getInstance()->init();
    LoadBattleScene::installSceneChanger();
    // A false from here, unlike the two refusals above, comes after the profile and the managers
    // have been started.
    return map->enterFB(stageId);
}

void BattleEntry::preloadArmatures() {
    auto* armatures = engine::ArmatureDataManager::getInstance();
    // This one skeleton stands for the whole set: code that registers "panda" elsewhere must
    // register the others too, as everything below is then skipped.
    if (armatures->hasSkeleton("panda")) return;
    armatures->addSkeletonFile("armatures/panda/skeleton.xml", "panda");
    armatures->addSkeletonFile("armatures/panda_weapon/skeleton_weapon_top.xml", "panda_weapon_top");
    armatures->addSkeletonFile("armatures/panda_weapon/skeleton_weapon_bottom.xml", "panda_weapon_bottom");
    // Each name is both the folder and the registered name: "03bat" reads skeleton.xml and
    // texture.xml from armatures/03bat.
    for (const char* name :
         {"panda_shadow",   "panda_effect",  "01sloth",       "01rabbit",    "01bosslion", "01bosssheep",
          "02jellyfish",    "02crab",        "02bossturtle",  "02bosssnake", "03bat",      "03scorpion",
          "03bosspangolin", "03bosssixfish", "04mushroom",    "04tree",      "04bossbear", "04bosseagle",
          "05cat",          "05zombie",      "05bossbigface", "05bossgirl",  "smallpanda", "other_effect",
          "trap01",         "trap02",        "trap03",        "trap04",      "trap05"}) {
        const std::string dir = std::string("armatures/") + name;
        armatures->addArmatureFileInfo(dir + "/skeleton.xml", dir + "/texture.xml", name);
    }
}
