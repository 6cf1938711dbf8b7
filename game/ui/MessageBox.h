#pragma once
// The game's message box (layout "UI/MessageBox"): a text, a confirm button "chkBtn" that posts
// the box's callback notification (when it has one) and closes, and a close button "closeBtn"
// that only closes. The damaged-save error of the save store is shown through it: that box also
// lifts the store's error state when it closes.

#include <string>

#include "engine/core/Layer.h"
#include "engine/core/Types.h"
#include "game/foundation/Qeb_Utility.h"

class MessageBox : public engine::Layer, public Qeb_Utility {
public:
    // Above every screen's own layers.
    static constexpr int kZOrder = 30000;

    [[nodiscard]] static MessageBox* create();
    bool init() override;

    void setString(const std::string& text);
    // The notification posted (with no object) when "chkBtn" is pressed; empty posts nothing.
    void setCallBack(const std::string& name) { _callBack = name; }
    [[nodiscard]] const std::string& getCallBack() const { return _callBack; }
    void setCloseResetSaveDataError(bool reset) { _closeResetSaveDataError = reset; }
    [[nodiscard]] bool getCloseResetSaveDataError() const { return _closeResetSaveDataError; }
    // Shows or hides the dimming panel "Panel_3".
    void setBackgroundVisiable(bool visible);
    // Moves the box's parts by offset.
    void setMsgBoxPositionOffset(const engine::Vec2& offset);

    void onClickChkBtn();
    void onClickCloseBtn();
    void closeMessageBox();

    // Makes the save store show its error through a message box on the running scene.
    static void installSaveDataErrorReporter();

    [[nodiscard]] engine::Node* getLayout() const { return _layout; }
    // Modal: a touch anywhere else goes no further.
    bool onTouchBegan(engine::Touch*, engine::Event*) override { return true; }

private:
    MessageBox() = default;
    engine::Node* _layout = nullptr; // child
    std::string _callBack;
    bool _closeResetSaveDataError = false;
};
