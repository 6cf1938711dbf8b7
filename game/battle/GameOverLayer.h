#pragma once
// The battle result, laid over the battle scene when the battle ends: the new partner (when the
// stage's partner joined), the won screen with time, score and stars shown one by one, or the
// lost screen; the fixed rewards and the stars record; the three reward cards of a win; and every
// way out of the battle. Leaving the first battle of a save slot pays the first-battle gift.

#include <array>
#include <functional>
#include <string>

#include "engine/core/Layer.h"
#include "game/battle/ResultRules.h"
#include "game/foundation/Qeb_Utility.h"
#include "game/ui/OverlayUI.h"

class GameOverLayer : public engine::Layer, public Qeb_Utility {
public:
    static constexpr int kTag = 33139;
    static constexpr int kZOrder = 15001;
    static constexpr int kGuideTag = 599;
    static constexpr float kStarInterval = 0.3f;
    // Seconds before the tutorial stage's result returns to the main menu by itself.
    static constexpr float kTutorialLeaveDelay = 4.f;

    [[nodiscard]] static GameOverLayer* create();
    bool init() override;
    ~GameOverLayer() override;

    // The battle scene's setGameOverLayer: the layer, its tag, its screen, on top of every battle
    // node, and the battle counters stored.
    static GameOverLayer* show(engine::Node* battleScene, bool won);

    void createUI(bool won);
    void confirmGetPartner(engine::Ref* sender, OverlayUI::Phase phase);
    void endUI();
    // The win's experience, gold and star record (once).
    void payWin();
    void showStar(float dt);
    void finishStar(float dt);
    void toBonusUI(engine::Ref* sender, OverlayUI::Phase phase);
    void bonusUI();
    void onClickRewardCard(engine::Ref* sender, OverlayUI::Phase phase);
    void showAllItem();
    // "Close_btn"; also called with no sender after the third flip.
    void closeBtn(engine::Ref* sender, OverlayUI::Phase phase);
    void home(engine::Ref* sender, OverlayUI::Phase phase);
    void replay(engine::Ref* sender, OverlayUI::Phase phase);
    void nextStage(engine::Ref* sender, OverlayUI::Phase phase);
    void openHouse(engine::Ref* sender, OverlayUI::Phase phase);
    void openOldHouse(engine::Ref* sender, OverlayUI::Phase phase);
    void openFormation(engine::Ref* sender, OverlayUI::Phase phase);
    void openShop(engine::Ref* sender, OverlayUI::Phase phase);
    void updateSaveFile();
    void finishGuild(float dt);
    void stopSoundEffect();
    void setNewHandGuide(int picture, int pictureX, int pictureY, int fingerX, int fingerY, int touchX,
                         int touchY, int touchWidth, int touchHeight);

    [[nodiscard]] bool getIsWon() const { return _won; }
    [[nodiscard]] int getStars() const { return _stars; }
    [[nodiscard]] int getScore() const { return _score; }
    [[nodiscard]] int getBattleGold() const { return _battleGold; }
    [[nodiscard]] int getFlipsUsed() const { return _flipsUsed; }
    [[nodiscard]] int getLastCard() const { return _lastCard; }
    [[nodiscard]] bool getIsRevealed() const { return _revealed; }
    [[nodiscard]] const ResultRules::Cards& getCardKinds() const { return _cardKinds; }
    // What each card gave or would have given (an id, a gold amount or 0).
    [[nodiscard]] const std::array<int, ResultRules::kCardCount>& getCardContents() const {
        return _cardContent;
    }
    [[nodiscard]] int getNewPartner() const { return _newPartner; }
    [[nodiscard]] engine::Node* getPanel() const { return _panel; }
    bool onTouchBegan(engine::Touch*, engine::Event*) override { return true; }

private:
    GameOverLayer() = default;
    [[nodiscard]] bool isTutorial() const { return StageId(_stageId).isTutorial(); }
    // "Next stage" leads to a stage that can be fought (never after the tutorial).
    [[nodiscard]] bool offersNextStage() const;
    [[nodiscard]] int stageKey() const { return ResultRules::stageKey(_stageId); }
    // The chapter the card draws use: the chapter chosen in stage selection, else the stage's.
    [[nodiscard]] int drawChapter() const;
    // Ends the battle state once, before the way out is taken.
    void cleanBattleState();
    // Removes the layer (the caller holds a reference).
    void leave();
    void bindLeaveButton(engine::Node* root, const std::string& name,
                         void (GameOverLayer::*handler)(engine::Ref*, OverlayUI::Phase));
    // Fills card i's front with a picture and a caption.
    void showCardContent(int card, const std::string& picture, const std::string& caption, bool goldLight);
    void setCardBacksTouchable(bool touchable);
    void refreshFlipCounters();
    // The tutorial's pointer on the card screen: its frame fitted around the card it points at.
    void alignPointerToCard();
    // Plays "effect/getbox2" over card i in container; calls done at its last frame.
    void playBoxEffect(engine::Node* container, int card, std::function<void()> done);

    bool _revealed = false;
    ResultRules::Cards _cardKinds{};
    int _flipsUsed = 0;
    int _battleGold = 0;
    bool _won = false;
    int _lastCard = -1;
    int _stageId = 0;
    engine::Node* _panel = nullptr;        // child
    engine::Node* _flipEffect = nullptr;   // in the panel
    engine::Node* _revealEffect = nullptr; // in the panel
    int _starsShown = 0;
    int _stars = 0;
    int _score = 0;
    int _newPartner = 0;
    bool _cleaned = false;
    bool _paid = false;
    int _exp = 0;
    std::array<int, ResultRules::kCardCount> _cardContent{};
};
