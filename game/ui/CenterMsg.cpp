/*
 * Builds a message from a layout and its timeline, fills in the text and hands it to a parent
 * node. Both show methods create first, then set the text, then add to the parent; from there the
 * timeline decides how long the message lives.
 */
#include "game/ui/CenterMsg.h"

#include "engine/core/Log.h"
#include "engine/ui/ActionTimeline.h"
#include "engine/ui/LayoutReader.h"
#include "game/foundation/StringTable.h"
#include "game/ui/OverlayUI.h"

CenterMsg* CenterMsg::create() {
    auto* m = new CenterMsg();
    if (m->init()) {
        m->autorelease();
        return m;
    }
    // Not yet autoreleased at this point, so a failed message is deleted directly.
    delete m;
    return nullptr;
}

bool CenterMsg::init() {
    if (!Layer::init()) return false;
    _layout = engine::ui::LayoutReader::createNode("effect/centerMsg");
    addChild(_layout);
    engine::ui::ActionTimeline* timeline = engine::ui::LayoutReader::createTimeline("effect/centerMsg");
    _layout->runAction(timeline);
    // Set before playback starts, so the last frame cannot pass without it. The timeline runs on
    // the message's own child, which is why capturing this is enough.
    timeline->setLastFrameCallFunc([this] {
        // Removing the message also stops this timeline; the callback may do that.
        removeFromParent();
    });
    timeline->gotoFrameAndPlay(0, false);
    return true;
}

void CenterMsg::setMsgTxt(int stringId) {
    // String table text goes through G2U first; showText hands its text over unconverted.
    OverlayUI::setText(_layout, "msgTxt", G2U(StringTable::getString(stringId)));
}

CenterMsg* CenterMsg::show(engine::Node* parent, int stringId) {
    // Checked before create, so no message is built without a place to go.
    if (!parent) return nullptr;
    CenterMsg* m = create();
    if (!m) return nullptr;
    m->setMsgTxt(stringId);
    parent->addChild(m, kZOrder);
    return m;
}

CenterMsg* CenterMsg::showText(engine::Node* parent, const std::string& text) {
    if (!parent) return nullptr;
    CenterMsg* m = create();
    if (!m) return nullptr;
    OverlayUI::setText(m->_layout, "msgTxt", text);
    parent->addChild(m, kZOrder);
    return m;
}
