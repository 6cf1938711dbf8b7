/*
 * Provides a node sized to the visible area that can forward touches to its own virtual handlers.
 * Enabling touch creates a listener whose callbacks call back into the layer, and _touchListener
 * doubles as the enabled flag. The layer holds its own reference on the listener and gives it up
 * on disabling or destruction.
 */
#include "engine/core/Layer.h"

#include "engine/core/Director.h"
#include "engine/core/EventDispatcher.h"
#include "engine/core/EventListenerTouchOneByOne.h"

namespace engine {

Layer::Layer() {
    _ignoreAnchor = true;
    _anchorPoint = Vec2::ANCHOR_MIDDLE;
}

Layer::~Layer() {
    if (_touchListener) {
        // The callbacks hold a raw pointer to this layer, so the listener must leave the
        // dispatcher before the layer is gone.
        getEventDispatcher()->removeEventListener(_touchListener);
        _touchListener->release();
    }
}

Layer* Layer::create() {
    auto* l = new Layer();
    if (!l->init()) {
        delete l;
        return nullptr;
    }
    l->autorelease();
    return l;
}

bool Layer::init() {
    Node::init();
    setContentSize(Director::getInstance()->getVisibleSize());
    return true;
}

void Layer::setTouchEnabled(bool enabled) {
    // Repeated calls with the same value stop here, so a second listener is not registered and a
    // null one is not released.
    if (enabled == isTouchEnabled()) return;
    if (enabled) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(_swallowTouches);
        l->onTouchBegan = [this](Touch* t, Event* e) { return onTouchBegan(t, e); };
        l->onTouchMoved = [this](Touch* t, Event* e) { onTouchMoved(t, e); };
        l->onTouchEnded = [this](Touch* t, Event* e) { onTouchEnded(t, e); };
        l->onTouchCancelled = [this](Touch* t, Event* e) { onTouchCancelled(t, e); };
        // This reference is paired with the release on disabling or in the destructor.
        l->retain();
        _touchListener = l;
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, this);
    } else {
        getEventDispatcher()->removeEventListener(_touchListener);
        _touchListener->release();
        _touchListener = nullptr;
    }
}

void Layer::setSwallowsTouches(bool swallow) {
    _swallowTouches = swallow;
    // A live listener is updated at once; otherwise the stored value is applied when touch is next
    // enabled.
    if (_touchListener) _touchListener->setSwallowTouches(swallow);
}

bool Layer::onTouchBegan(Touch*, Event*) {
    return false;
}
void Layer::onTouchMoved(Touch*, Event*) {}
void Layer::onTouchEnded(Touch*, Event*) {}
void Layer::onTouchCancelled(Touch*, Event*) {}

std::string Layer::getDescription() const {
    return "Layer " + Node::getDescription();
}

} // namespace engine
