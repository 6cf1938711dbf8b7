#pragma once
// The program playing a save slot on its own. Once a frame it looks at the screen (SceneView)
// and the slot's figures (GameView), decides with its policy (AutoplayPolicy) and acts through
// AutoplayInput only: taps on widgets where they are shown, the joystick by a dragged finger,
// the battle's buttons. It keeps a report of every stage attempt (AutoplayReport).

#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/autoplay/AutoplayInput.h"
#include "game/autoplay/AutoplayPolicy.h"
#include "game/autoplay/AutoplayReport.h"
#include "game/autoplay/GameView.h"
#include "game/autoplay/SceneView.h"

class Autoplayer {
public:
    struct Options {
        int slot = 1;
        int untilStage = -1; // stop once this stage key is won; -1: the whole campaign
    };
    static constexpr int kStickTouchId = 80;
    static constexpr int kTapTouchId = 81;

    Autoplayer(AutoplayInput& input, AutoplayPolicy policy, Options options);

    // One frame: look, decide, act. Call it before the frame runs.
    void step();
    [[nodiscard]] bool finished() const { return _finished; }
    // Closes the summary (the run's length) and gives the report.
    [[nodiscard]] AutoplayReport report() const;
    // The next story or raid stage key the policy plays (0 when all are won).
    [[nodiscard]] static int nextStage(const ProfileSnapshot& s, bool playRaids);
    // The stage to play now: the next one, or, when it has been lost `grindAfterLosses` times in
    // a row (again) and fewer than `grindReplays` replays were played since its last loss, a stage
    // to grind on that can be won: at a story wall an open raid's next stage (not lost at its last
    // try) or else the story stage before; at a raid wall the last won stage before it that can be
    // entered today. `lossesInRow`: stage key -> losses since its last win.
    [[nodiscard]] static int stageToPlay(const ProfileSnapshot& s, const AutoplayPolicy& policy,
                                         const std::map<int, int>& lossesInRow, int replaysSinceLoss);
    // The hero house's backpack place (its "bagItem_N") of the best piece that beats what is worn
    // of its kind, by the id's tier, quality and strengthening; -1 when nothing does.
    [[nodiscard]] static int betterPiece(const ProfileSnapshot& s);
    // The backpack places of the pieces to sell: no better than the worn piece of their kind
    // (and not the one betterPiece would wear), all but the best `sparesKept` of each kind.
    [[nodiscard]] static std::vector<int> piecesToSell(const ProfileSnapshot& s, int sparesKept);
    // The formation's next placing: the unlocked partner not yet placed with the highest level
    // (the lower id on a tie) and the first free place (1 to 9); {0, 0} when the formation is
    // full or nobody waits.
    [[nodiscard]] static std::pair<int, int> nextPlacing(const ProfileSnapshot& s);
    // The first of the policy's assists that the store sells, that is not bought yet and that
    // leaves the reserve after paying; 0 when none.
    // Whether the gold is being saved for an assist not bought yet (the policy's level reached):
    // the worn gear is then not strengthened nor the partners raised.
    [[nodiscard]] static bool savingForAssists(const ProfileSnapshot& s, const AutoplayPolicy& policy);
    [[nodiscard]] static int assistToBuy(const ProfileSnapshot& s, const std::vector<StoreGood>& goods,
                                         const AutoplayPolicy& policy);

private:
    enum class Screen { Unknown, Start, Menu, Stages, Raids, Loading, Battle, HubLayer };
    Screen classify(const SceneView& v) const;
    void tap(const SeenNode& n);
    void pressButton(const SeenNode& n);
    void stickTowards(const engine::Vec2& dir);
    void stickRelease();
    void battle(const SceneView& v);
    const SeenNode* topmost(const SceneView& v, bool withClose) const;
    bool overlays(const SceneView& v, bool withClose = false);
    // Whether one of the tutorial's pointers (the policy's prefixes) is on screen.
    [[nodiscard]] bool pointerShown(const SceneView& v) const;
    void startScreen(const SceneView& v);
    void menu(const SceneView& v);
    void stages(const SceneView& v);
    void raids(const SceneView& v);
    void house(const SceneView& v);
    bool strengthen(const SceneView& v);
    void partnerHouse(const SceneView& v);
    [[nodiscard]] bool canStrengthen(const ProfileSnapshot& s) const;
    [[nodiscard]] int strengthValue(const ProfileSnapshot& s, int place) const;
    [[nodiscard]] bool canRaise(const ProfileSnapshot& s, int place) const;
    // The hub after a battle: what is done once a round starts again.
    void newHubRound();
    bool sell(const SceneView& v);
    void formation(const SceneView& v);
    void store(const SceneView& v);
    void raidsOutOfEntries(int stage);
    // A finger drag over several frames (the formation's partners): starts one, or moves the one
    // under way a step; false when none is under way.
    void startDrag(const engine::Vec2& from, const engine::Vec2& to, bool sidewaysFirst);
    bool dragStep();
    void beginAttempt(int stage);
    void endAttempt(bool won);
    void finish(const std::string& reason, int gaveUpAt = 0);
    [[nodiscard]] int stageToPlay(const ProfileSnapshot& s) const;

    AutoplayInput& _input;
    AutoplayPolicy _policy;
    Options _options;
    AutoplayReport _report;
    SceneView _view; // this frame's look at the screen (its storage kept from frame to frame)
    long long _frame = 0;
    long long _nextTap = 0;
    long long _nextAttack = 0;
    long long _nextSkill = 0;
    long long _nextDrink = 0;
    bool _stickDown = false;
    engine::Vec2 _stickDir;
    engine::Vec2 _heroAt;
    long long _stickMovedAt = 0;
    bool _finished = false;
    Screen _lastScreen = Screen::Unknown;
    long long _screenSince = 0;
    // The stage being played (or chosen on the selection screen) and its record so far.
    int _target = 0;
    bool _targetChosen = false;
    std::optional<StageAttempt> _attempt;
    long long _attemptStart = 0;
    bool _deadShown = false;
    bool _resultSeen = false;        // the battle's outcome is on the screen and recorded
    std::map<int, int> _attempts;    // stage -> attempts so far
    std::map<int, int> _lossesInRow; // stage -> losses since its last win
    bool _replaying = false;         // the attempt under way replays a won stage (grinding)
    int _replaysSinceLoss = 0;       // replays played since the next stage was last lost
    size_t _skillTurn = 0;
    int _houseVisits = 0; // since the last battle: a piece that will not go on is not tried for ever
    int _wearPlace = -1;  // the backpack place tapped once (a second tap wears it)
    // Strengthening in the hero house: tried once after each battle; the worn place being raised
    // (0: none), how far its taps have come, and the id it had before the last tap.
    bool _strengthenTried = false;
    // The partner house: visited once after each battle; the partner button being worked on (by
    // its place in the screen's list), how far, and the gold before the last tap.
    bool _partnersTried = false;
    size_t _partnerIndex = 0;
    int _partnerStep = 0;
    int _partnerGold = 0;
    std::vector<std::string> _claimsOpened; // claim screens looked into since the last battle
    std::vector<int> _strengthenDone;
    int _strengthenPlace = 0;
    int _strengthenStep = 0;
    int _strengthenId = 0;
    // The hub's round: the report's rows when the flags below were last cleared.
    size_t _hubRound = static_cast<size_t>(-1);
    // Selling in the hero house: 0 nothing under way, 1 a piece is selected, 2 its sale button was
    // touched (a quality 4 piece then asks for a confirmation); the backpack's count before.
    int _sellStep = 0;
    int _sellCount = 0;
    bool _sellStopped = false; // a sale that did not go through: no more this round
    // The formation: looked into once a round; a placing that did not change it ends the visit.
    bool _formationTried = false;
    std::vector<int> _formationBefore;
    bool _formationDragged = false;
    int _formationScrolls = 0;
    // The store: looked into once a round; the good being bought.
    bool _storeTried = false;
    int _buying = 0;
    int _buyGold = 0;
    // Out of raid entries: back to the menu (its first showing on a new day refills them).
    bool _toMenu = false;
    int _daysWaited = 0;
    // The drag under way: from, to, the frame step (-1: none) and how many steps it takes.
    engine::Vec2 _dragFrom;
    engine::Vec2 _dragTo;
    int _dragStep = -1;
    bool _dragSideways = false;
};
