#pragma once
// The story dialogue over a paused battle (layout "UI/ConversationUI"): the lines the field speaks
// at the start of the current level, one a tap, each with its speaker's portrait on its side.
// The tap after the last line closes it: the opening dialogue (level 1) leads into the intro, the
// closing one (level 0) to the won result, any other level back to the fight.

#include <functional>
#include <vector>

#include "engine/core/LayerColor.h"
#include "game/battle/MapInfoMgr.h"
#include "game/foundation/Qeb_Utility.h"
#include "game/ui/OverlayUI.h"

class ConversationLayer : public engine::LayerColor, public Qeb_Utility {
public:
    static constexpr int kTag = 99;
    static constexpr int kZOrder = 10501;
    static constexpr int kPortraitTag = 567;

    [[nodiscard]] static ConversationLayer* create();
    bool init() override;
    void addUI();
    // Shows the next line, if any.
    void addConversation();
    void onClickDialog(engine::Ref* sender, OverlayUI::Phase phase);

    // What closing does instead of asking the battle scene by the level number (the battle scene
    // that opens the dialogue itself passes it).
    void setOnClose(std::function<void()> onClose) { _onClose = std::move(onClose); }

    // Pauses the engine and opens the dialogue of the current level on the battle scene.
    static ConversationLayer* open(engine::Node* battleScene);
    // A replacement for the dialogue (the battle's overlay hook): it gets the call for when its
    // lines close and says whether it showed any.
    using Hook = std::function<bool(std::function<void()> onClose)>;
    // The current level's story lines on battleScene: through hook when there is one, with the
    // engine paused until they close (then onHookClosed), else the dialogue (its close goes on by
    // itself: the intro, the result or the fight). False when nothing was shown.
    static bool tell(engine::Node* battleScene, const Hook& hook, std::function<void()> onHookClosed);

    [[nodiscard]] size_t getLinesLeft() const { return _lines.size(); }
    [[nodiscard]] engine::Node* getLayout() const { return _layout; }
    bool onTouchBegan(engine::Touch*, engine::Event*) override { return true; }

private:
    ConversationLayer() = default;
    engine::Node* _layout = nullptr; // child
    std::vector<MapInfoMgr::StoryLine> _lines;
    size_t _next = 0;
    std::function<void()> _onClose;
};
