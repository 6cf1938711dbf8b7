#pragma once
// A node whose children are drawn into an off-screen picture (a render target of the node's
// size) that is then shown in the node's place, so effects can be composed once and tinted,
// faded or copied as one picture. The target's picture is named getPicturePath()
// ("#target/<id>") and registered with the TextureCache, so a Sprite made with that path
// (getSprite) shows the same picture elsewhere. The renderer draws a target's picture when
// drawImage is called with that path.
//
// The children are laid out in the target's own space: (0, 0) is its bottom-left corner.

#include <string>

#include "engine/core/Node.h"

namespace engine {
class Sprite;
}

namespace engine::ui {

class RenderTexture : public Node {
public:
    [[nodiscard]] static RenderTexture* create(int width, int height);
    // A render target id no other target uses (for nodes that compose into a target themselves).
    [[nodiscard]] static int newTargetId();
    ~RenderTexture() override;

    [[nodiscard]] int getTargetId() const { return _targetId; }
    [[nodiscard]] const std::string& getPicturePath() const { return _picturePath; }
    // A sprite showing the target's picture (made on first use, kept; not a child).
    [[nodiscard]] Sprite* getSprite();
    // Filled before the children are drawn; transparent by default.
    void setClearColor(const Color4B& color) { _clearColor = color; }
    [[nodiscard]] const Color4B& getClearColor() const { return _clearColor; }
    // Off: the children are drawn into the target but the node shows nothing itself (a sprite
    // elsewhere shows it).
    void setShowPicture(bool show) { _showPicture = show; }

    void visit(Renderer& renderer, const AffineTransform& parentToWorld, bool parentDirty) override;
    [[nodiscard]] std::string getDescription() const override;

protected:
    RenderTexture() = default;

    int _targetId = 0;
    std::string _picturePath;
    Sprite* _sprite = nullptr; // retained
    Color4B _clearColor{0, 0, 0, 0};
    bool _showPicture = true;
};

} // namespace engine::ui
