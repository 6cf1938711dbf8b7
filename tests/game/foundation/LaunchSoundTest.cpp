// Sound on the program's own ways in: the launch (the start screen), --enter-stage and --open run
// as the desktop host runs them, with a recording audio player. Each reads the two stored sound
// settings: music and effects are asked for when they are on and never when they are off, and
// the pause menu's switches show the stored settings.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/NullAudioEngine.h"
#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/FileUtils.h"
#include "engine/host/InputRouter.h"
#include "engine/render/NullRenderer.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/Widget.h"
#include "game/battle/BattleEntry.h"
#include "game/battle/PauseLayer.h"
#include "game/foundation/AppDelegate.h"
#include "game/foundation/SoundManager.h"
#include "game/frontend/ShellOpen.h"
#include "support/ProfileFixture.h"

namespace {

class LaunchSound : public ProfileFixture {
protected:
    void SetUp() override {
        ProfileFixture::SetUp();
        savedAssetsRoot = engine::FileUtils::getInstance()->getAssetsRoot();
        engine::FileUtils::getInstance()->setAssetsRoot(PANDA_ASSETS_DIR);
        engine::ui::LayoutReader::clearCache();
        director = engine::Director::getInstance();
        director->reset();
        director->setRenderer(&renderer);
        auto recorder = std::make_unique<engine::NullAudioEngine>();
        audio = recorder.get();
        engine::AudioEngine::setCurrent(std::move(recorder));
        SoundManager::destroyInstance(); // as a fresh process: both switches off until init
    }
    void TearDown() override {
        director->reset();
        director->setRenderer(nullptr);
        SoundManager::destroyInstance();
        engine::AudioEngine::setCurrent(nullptr);
        engine::FileUtils::getInstance()->setAssetsRoot(savedAssetsRoot);
        engine::ui::LayoutReader::clearCache();
        ProfileFixture::TearDown();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i)
            director->mainLoop(1.f / 60);
    }
    bool tap(const std::string& name) {
        engine::Node* w = engine::InputRouter::findVisibleWidget(name);
        if (!w) return false;
        director->getEventDispatcher()->dispatchTap(engine::InputRouter::widgetCentre(w));
        frames(1);
        return true;
    }
    // Into the fight of the current stage: the loading scene, the opening lines tapped through,
    // the intro; then a few attacks.
    void fight() {
        int quiet = 0; // checks in a row with the fight on screen and no lines to tap
        for (int i = 0; i < 400 && quiet < 40; ++i) {
            const bool talking = tap("Tap");
            quiet = !talking && engine::InputRouter::findVisibleWidget("attackBtn") ? quiet + 1 : 0;
            frames(5);
        }
        for (int i = 0; i < 6; ++i) {
            tap("attackBtn");
            frames(20);
        }
    }
    bool playedFrom(const std::string& folder) const {
        for (const auto& e : audio->playedEffects())
            if (e.path.find(folder) != std::string::npos) return true;
        return false;
    }
    // The pause menu's switch tints: white when on, grey when off.
    void expectPauseSwitches(bool musicOn, bool effectsOn) {
        ASSERT_TRUE(tap("pauseBtn"));
        frames(5);
        for (auto [name, on] : {std::pair{"bgMusicOn", musicOn}, std::pair{"soundOn", effectsOn}}) {
            auto* w = dynamic_cast<engine::ui::Widget*>(engine::InputRouter::findVisibleWidget(name));
            ASSERT_NE(w, nullptr) << name;
            EXPECT_EQ(w->getColor().r, on ? 255 : 100) << name;
        }
    }

    engine::Director* director = nullptr;
    engine::NullRenderer renderer;
    engine::NullAudioEngine* audio = nullptr;
    std::string savedAssetsRoot;
};

TEST_F(LaunchSound, TheLaunchPlaysTheStartScreensMusic) {
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    frames(2);
    EXPECT_TRUE(SoundManager::getInstance()->getIsMusicOn());
    EXPECT_TRUE(SoundManager::getInstance()->getIsEffectsOn());
    EXPECT_FALSE(audio->preloadedEffects().empty());
    ASSERT_FALSE(audio->musicStarts().empty());
    EXPECT_NE(audio->musicStarts().back().find("music_scene"), std::string::npos);
}

TEST_F(LaunchSound, EnteringAStageFromTheCommandLinePlaysItsMusicAndEffectsAndThePauseMenuAgrees) {
    for (bool on : {true, false}) {
        SCOPED_TRACE(on ? "stored on" : "stored off");
        QebSaveData::getInstance()->setBoolForKey(SoundManager::kMusicSettingKey, on);
        QebSaveData::getInstance()->setBoolForKey(SoundManager::kEffectSettingKey, on);
        AppDelegate app;
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        audio->clearRecord();
        ASSERT_TRUE(BattleEntry::enterFromCommandLine(1, 10300));
        fight();
        bool battleMusic = false;
        for (const auto& m : audio->musicStarts())
            battleMusic |= m.find("battle") != std::string::npos;
        EXPECT_EQ(battleMusic, on);
        EXPECT_EQ(playedFrom("RoleAttack/"), on); // the hero's swings
        expectPauseSwitches(on, on);
        director->reset();
        SoundManager::destroyInstance();
    }
}

TEST_F(LaunchSound, OpeningAScreenFromTheCommandLineReadsTheSettings) {
    QebSaveData::getInstance()->setBoolForKey(SoundManager::kMusicSettingKey, false);
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    SoundManager::destroyInstance();
    ASSERT_TRUE(ShellOpen::openFromCommandLine("menu", 1));
    EXPECT_FALSE(SoundManager::getInstance()->getIsMusicOn());
    EXPECT_TRUE(SoundManager::getInstance()->getIsEffectsOn());
}

} // namespace
