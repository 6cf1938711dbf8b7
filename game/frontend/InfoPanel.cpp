/*
 * Builds a panel from a named layout, fills in the "body" text for the help and about layouts, and
 * removes itself when "Close_btn" is released. create() hands out a panel only when
 * initWithLayout() has succeeded, and the panel lives as long as its parent keeps it.
 */
#include "game/frontend/InfoPanel.h"

#include "engine/core/Director.h"
#include "engine/host/FocusNavigator.h"
#include "engine/ui/LayoutReader.h"
#include "game/foundation/AndroidEventMgr.h"
#include "game/frontend/InfoTexts.h"
#include "game/ui/OverlayUI.h"

InfoPanel* InfoPanel::create(const std::string& layout) {
    auto* p = new InfoPanel();
    if (p->initWithLayout(layout)) {
        p->autorelease();
        return p;
    }
    // A panel that failed to initialise was never autoreleased, so it is deleted directly.
    delete p;
    return nullptr;
}

bool InfoPanel::initWithLayout(const std::string& layout) {
    if (!Layer::init()) return false;
    _layout = engine::ui::LayoutReader::createNode(layout);
    _layout->setPosition(engine::Director::getInstance()->getVisibleOrigin());
    addChild(_layout);
    if (layout == "UI/help_UI") OverlayUI::setText(_layout, "body", InfoTexts::help());
    if (layout == "UI/about_UI")
        OverlayUI::setText(_layout, "body", InfoTexts::about(AndroidEventMgr::getInstance()->GetVerStr()));
    OverlayUI::bind(_layout, "Close_btn", [this](engine::Ref*, OverlayUI::Phase phase) {
        if (phase == OverlayUI::Phase::BEGAN) OverlayUI::playCommon(SoundManager::CLICK);
        if (phase == OverlayUI::Phase::ENDED) onClosePanel();
    });
    setTouchEnabled(true);
    engine::FocusNavigator::markScreen(this);
    // The close button is both the back and the default widget, as it is the one button bound
    // here.
    engine::FocusNavigator::setBackWidget(this, OverlayUI::node(_layout, "Close_btn"));
    engine::FocusNavigator::setDefaultWidget(this, OverlayUI::node(_layout, "Close_btn"));
    return true;
}

void InfoPanel::onClosePanel() {
    removeFromParent();
}
