#include "game/battle/Background.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "engine/core/Director.h"
#include "engine/core/Log.h"
#include "engine/core/MoveBy.h"
#include "engine/core/NotificationCenter.h"
#include "engine/render/Renderer.h"
#include "engine/ui/LayoutReader.h"
#include "engine/ui/RenderTexture.h"
#include "engine/ui/UIHelper.h"
#include "game/actors/Partner.h"
#include "game/actors/Player.h"

Background* Background::create(int fieldId, int levels) {
    auto* bg = new Background();
    if (bg->initWithField(fieldId, levels)) {
        bg->autorelease();
        return bg;
    }
    delete bg;
    return nullptr;
}

bool Background::initWithField(int fieldId, int levels) {
    if (!Layer::init()) return false;
    const std::string name = "battleView/" + std::to_string(fieldId);
    _view = engine::ui::LayoutReader::createNode(name);
    addChild(_view);
    _segmentCount = static_cast<int>(_view->getContentSize().width / 800.f);
    for (int tag = 1; tag <= _segmentCount; ++tag)
        if (auto* segment = _view->getChildByTag(tag)) _segments.push_back(segment);
    _farLayer = engine::ui::UIHelper::seekNodeByNameOrNull(_view, "back");
    if (_segmentCount < levels) {
        engine::log("Background %s: %d segments for %d levels; scrolling through all levels", name.c_str(),
                    _segmentCount, levels);
        _segmentCount = levels;
    }
    return true;
}

void Background::move(const char* direction, Player* hero, int levelIndex,
                      const std::vector<Partner*>& partners, const std::vector<Monster*>& /*traps*/) {
    if (!direction || std::strcmp(direction, "left") != 0) return;
    if (getPositionX() <= static_cast<float>(1 - _segmentCount) * kLevelWidth) return;
    for (auto* partner : partners)
        partner->runAction(engine::MoveBy::create(0.1f, engine::Vec2(-kStep, 0)));
    // The traps are children of the background and go with it.
    setPositionX(getPositionX() - kStep);
    if (hero) {
        int hx = static_cast<int>(hero->getPositionX());
        if (hx > 410) hero->setPositionX(static_cast<float>(hx - 2));
    }
    if (_farLayer)
        _farLayer->setPositionX(static_cast<float>(static_cast<int>(_farLayer->getPositionX()) - 1));
    if (getPositionX() <= -static_cast<float>(levelIndex + 1) * kLevelWidth)
        engine::NotificationCenter::getInstance()->postNotification("backgroundMoveEnd");
}

void Background::visit(engine::Renderer& renderer, const engine::AffineTransform& parentToWorld,
                       bool parentDirty) {
    bool composable = isVisible() && _view && _view->isVisible() && renderer.keepsTargets();
    for (engine::Node* child : getChildren())
        composable = composable && child->getLocalZOrder() >= _view->getLocalZOrder();
    if (!composable) {
        Layer::visit(renderer, parentToWorld, parentDirty);
        return;
    }
    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    const engine::Size size(screen.width + 2.f * kComposeMargin, screen.height);
    // The left edge composed, in local points: a margin either side of the screen for the
    // stretch of a scaled window to read real neighbours from, but never past the layers' own
    // ends, where it would read the clear colour into the screen's edge columns; there the
    // picture's own edge is the screen's, as each layer's own edge is when drawn by itself.
    const float viewWidth = _view->getContentSize().width;
    const float from = std::max(0.f, std::min(-getPositionX() - kComposeMargin, viewWidth - size.width));
    const float farX = _farLayer ? _farLayer->getPositionX() : 0.f;
    // Drawn first on the frame and not tinted, the picture lies over the clear colour alone:
    // composed over that colour it holds the very pixels the layers drawn onto the frame give
    // (the same blends in the same order), its see-through top included, and is copied whole
    // without a blend. Otherwise it is composed see-through and blended over what lies beneath.
    const engine::Color4B tint = getDisplayedColor4B();
    engine::Color4B ground(0, 0, 0, 0);
    if (tint == engine::Color4B::WHITE && renderer.frameStillClear(&ground))
        ground.a = 255;
    else
        ground = engine::Color4B(0, 0, 0, 0);
    if (!_composed || from != _composedFrom || farX != _composedFarX || ground != _composedGround) {
        if (_composeTarget == 0) {
            _composeTarget = engine::ui::RenderTexture::newTargetId();
            _composePicture = "#target/" + std::to_string(_composeTarget);
        }
        renderer.beginTarget(_composeTarget, size, ground);
        _view->visit(renderer, engine::AffineTransform::translation(-from, 0.f), true);
        renderer.endTarget();
        _composed = true;
        _composedFrom = from;
        _composedFarX = farX;
        _composedGround = ground;
    }
    const engine::AffineTransform world = parentToWorld * getNodeToParentTransform();
    renderer.drawImage(_composePicture, engine::Rect::ZERO, size,
                       world * engine::AffineTransform::translation(from, 0.f), tint, false, false);
    // The rest (traps and the fighters standing on the field) as usual, over it.
    _view->setVisible(false);
    Layer::visit(renderer, parentToWorld, parentDirty);
    _view->setVisible(true);
}
