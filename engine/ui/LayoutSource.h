#pragma once
// Remembers which layout file a node tree was built from, so a failed widget lookup can name the
// layout in its log line. The layout reader attaches one to every root it builds.

#include <string>

#include "engine/core/Component.h"

namespace engine {
class Node;
}

namespace engine::ui {

class LayoutSource : public Component {
public:
    static constexpr const char* kComponentName = "LayoutSource";

    [[nodiscard]] static LayoutSource* create(const std::string& layoutName);
    [[nodiscard]] const std::string& getLayoutName() const { return _layoutName; }

    // The layout name of the nearest node at or above `node` that has one; empty when none.
    [[nodiscard]] static std::string findLayoutName(const Node* node);

private:
    explicit LayoutSource(std::string layoutName)
        : Component(kComponentName), _layoutName(std::move(layoutName)) {}
    std::string _layoutName;
};

} // namespace engine::ui
