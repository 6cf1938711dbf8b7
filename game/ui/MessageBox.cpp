/*
 * Shows a modal text box and turns its two buttons into one closing path. The confirm button posts
 * the notification and then closes, the other closes at once, and both end in closeMessageBox,
 * where the save error may be lifted. installSaveDataErrorReporter connects the save store to such
 * boxes, so the store itself needs no knowledge of the UI.
 */
#include "game/ui/MessageBox.h"

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/NotificationCenter.h"
#include "engine/core/Scene.h"
#include "engine/ui/LayoutReader.h"
#include "game/foundation/QebSaveData.h"
#include "game/ui/OverlayUI.h"

MessageBox* MessageBox::create() {
    auto* m = new MessageBox();
    if (m->init()) {
        m->autorelease();
        return m;
    }
    delete m;
    return nullptr;
}

bool MessageBox::init() {
    if (!Layer::init()) return false;
    _layout = engine::ui::LayoutReader::createNode("UI/MessageBox");
    addChild(_layout);
    OverlayUI::bind(_layout, "chkBtn", [this](engine::Ref*, OverlayUI::Phase phase) {
        // The click sounds on press, but the action waits for the ENDED phase, so a touch that
        // finishes in another phase makes a sound and changes nothing.
        if (phase == OverlayUI::Phase::BEGAN) OverlayUI::playCommon(SoundManager::CLICK);
        if (phase == OverlayUI::Phase::ENDED) onClickChkBtn();
    });
    OverlayUI::bind(_layout, "closeBtn", [this](engine::Ref*, OverlayUI::Phase phase) {
        if (phase == OverlayUI::Phase::BEGAN) OverlayUI::playCommon(SoundManager::CLICK);
        if (phase == OverlayUI::Phase::ENDED) onClickCloseBtn();
    });
    // The box is modal: touches outside its buttons go nowhere.
    setTouchEnabled(true);
    return true;
}

void MessageBox::setString(const std::string& text) {
    OverlayUI::setText(_layout, "msgText", text);
}

void MessageBox::setBackgroundVisiable(bool visible) {
    OverlayUI::setVisible(_layout, "Panel_3", visible);
}

void MessageBox::setMsgBoxPositionOffset(const engine::Vec2& offset) {
    // Offsets add up, since each call starts from the current position: two calls with (0, 50)
    // move the parts by 100. Panel_3 is not in the list and stays where it is.
    for (const char* name : {"Sprite_1", "closeBtn", "text_frame", "msgText", "chkBtn"}) {
        if (engine::Node* n = OverlayUI::node(_layout, name)) n->setPosition(n->getPosition() + offset);
    }
}

void MessageBox::onClickChkBtn() {
    // An observer of the notification may remove the box; this reference keeps it alive until
    // closeMessageBox has run.
    engine::RefPtr<MessageBox> hold(this);
    if (!_callBack.empty()) engine::NotificationCenter::getInstance()->postNotification(_callBack, nullptr);
    closeMessageBox();
}

void MessageBox::onClickCloseBtn() {
    closeMessageBox();
}

void MessageBox::closeMessageBox() {
    // Done before removeFromParent, because the removal can release the last reference and no
    // member may be used after it.
    if (_closeResetSaveDataError) QebSaveData::getInstance()->resetSaveDataError();
    removeFromParent();
}

void MessageBox::installSaveDataErrorReporter() {
    QebSaveData::getInstance()->setErrorReporter([](const std::string& text) {
        engine::log("%s", text.c_str());
        // Looked up when the error arrives, not at installation, so the box lands on the scene
        // running at that moment. Without a scene the log line is the only trace.
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        if (!scene) return;
        MessageBox* box = create();
        if (!box) return;
        box->setString(text);
        // Ties the store's error state to this box: either button resets it. The boxes of the
        // second reporter leave the flag off and only close.
        box->setCloseResetSaveDataError(true);
        scene->addChild(box, kZOrder);
    });
    // Problems of the store itself (a file it cannot use, a write that failed) the same way.
    QebSaveData::getInstance()->setProblemReporter([](const std::string& text) {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        if (!scene) return;
        MessageBox* box = create();
        if (!box) return;
        box->setString(text);
        scene->addChild(box, kZOrder);
    });
}
