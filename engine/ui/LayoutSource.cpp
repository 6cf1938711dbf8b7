/*
 * Tags a node with its layout's name and finds that name again by walking up the parents, so the
 * closest tagged ancestor wins over outer ones.
 */
#include "engine/ui/LayoutSource.h"

#include "engine/core/Node.h"

namespace engine::ui {

LayoutSource* LayoutSource::create(const std::string& layoutName) {
    auto* c = new LayoutSource(layoutName);
    c->autorelease();
    return c;
}

std::string LayoutSource::findLayoutName(const Node* node) {
    for (const Node* n = node; n; n = n->getParent()) {
        if (auto* src = dynamic_cast<LayoutSource*>(n->getComponent(kComponentName)))
            return src->getLayoutName();
    }
    return {};
}

} // namespace engine::ui
