/*
 * Finds layout parts by name and changes them, so screens need not repeat the lookups and casts.
 * The methods that take a name go through widget or node and do nothing further when the part is
 * missing. No state is kept, so each call searches the tree again.
 */
#include "game/ui/OverlayUI.h"

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextBMFont.h"
#include "engine/ui/UIHelper.h"

using engine::ui::UIHelper;

engine::ui::Widget* OverlayUI::widget(engine::Node* root, const std::string& name) {
    // A null root ends the lookup quietly here, so a layout that failed to load can be passed on
    // by callers.
    if (!root) return nullptr;
    return UIHelper::seekWidgetByName(root, name);
}

engine::Node* OverlayUI::node(engine::Node* root, const std::string& name) {
    if (!root) return nullptr;
    return UIHelper::seekNodeByName(root, name);
}

bool OverlayUI::bind(engine::Node* root, const std::string& name, Handler handler) {
    engine::ui::Widget* w = widget(root, name);
    // The handler is dropped when the widget is missing; the result is the caller's way to notice.
    if (!w) return false;
    w->setTouchEnabled(true);
    w->addTouchEventListener(std::move(handler));
    return true;
}

void OverlayUI::setText(engine::Node* root, const std::string& name, const std::string& text) {
    engine::Node* n = node(root, name);
    // A dynamic_cast of null gives null, so a missing node falls through every branch, and the log
    // line below is left for nodes of the wrong type.
    if (auto* t = dynamic_cast<engine::ui::Text*>(n)) {
        t->setString(text);
    } else if (auto* b = dynamic_cast<engine::ui::TextBMFont*>(n)) {
        b->setString(text);
    } else if (n) {
        engine::log("OverlayUI: '%s' is not a text label", name.c_str());
    }
}

void OverlayUI::setVisible(engine::Node* root, const std::string& name, bool visible) {
    if (engine::Node* n = node(root, name)) n->setVisible(visible);
}

void OverlayUI::setPicture(engine::Node* root, const std::string& name, const std::string& picture) {
    engine::Node* n = node(root, name);
    // The type decides which call sets the picture. For a button only the normal look changes; its
    // other looks stay as they were.
    if (auto* iv = dynamic_cast<engine::ui::ImageView*>(n)) {
        iv->loadTexture(picture);
    } else if (auto* s = dynamic_cast<engine::Sprite*>(n)) {
        s->setTexture(picture);
    } else if (auto* b = dynamic_cast<engine::ui::Button*>(n)) {
        b->loadTextureNormal(picture);
    } else if (n) {
        engine::log("OverlayUI: '%s' shows no picture", name.c_str());
    }
}

void OverlayUI::greyOut(engine::ui::Widget* w) {
    if (!w) return;
    // The colour, the bright state and the touch setting are three separate properties, so making
    // the widget usable again means restoring all three.
    w->setColor(kGrey);
    w->setBright(false);
    w->setTouchEnabled(false);
}

void OverlayUI::centreOnVisible(engine::Node* layout) {
    if (!layout) return;
    auto* d = engine::Director::getInstance();
    const engine::Vec2 origin = d->getVisibleOrigin();
    const engine::Size visible = d->getVisibleSize();
    const engine::Size own = layout->getContentSize();
    // Treats the position as the layout's lower left corner: with origin 0, a visible width of 960
    // and a layout width of 800, x is 480 - 400 = 80. A layout larger than the visible area gets a
    // position before the origin and overhangs equally on both sides.
    layout->setPosition(origin.x + visible.width / 2 - own.width / 2,
                        origin.y + visible.height / 2 - own.height / 2);
}

void OverlayUI::playCommon(SoundManager::COMMON sound) {
    // The setting is read at each call, so switching effects off takes effect with the next sound.
    if (SoundManager::getInstance()->getIsEffectsOn()) SoundManager::getInstance()->playCommonSound(sound);
}
