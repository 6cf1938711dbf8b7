#pragma once
// What the draw pass asks of a backend. The scene graph walks itself once per frame and calls
// these in painter's order (first call lies underneath); the backend turns them into pixels.
// Coordinates handed in are in design space (y-up, origin bottom-left, 800 x 480 by default):
// every primitive comes with its node-to-world transform, and the backend maps design space to
// the window itself.

#include <string>
#include <vector>

#include "engine/core/Types.h"

namespace engine {

// One corner of a textured or coloured triangle, in the node's local space.
struct Vertex {
    Vec2 pos;
    Vec2 uv; // 0..1 across the picture; ignored when drawn without a picture
    Color4B color;
};

// A block of text to lay out and draw. Alignment values: hAlign 0 left, 1 centre, 2 right;
// vAlign 0 top, 1 centre, 2 bottom. An empty box means "as wide and tall as the text", drawn with
// its bottom-left corner at the local origin; otherwise the box's bottom-left is the origin.
struct TextRun {
    std::string text; // UTF-8
    std::string fontName;
    float fontSize = 20.f;
    Color4B color;
    Size box;
    int hAlign = 0;
    int vAlign = 0;
    std::string bmFontPath; // non-empty: drawn with that bitmap font instead
};

class Renderer {
public:
    virtual ~Renderer() = default;

    // Starts a frame: the design area is cleared to `clear`.
    virtual void beginFrame(const Size& designSize, const Color4B& clear) = 0;
    virtual void endFrame() = 0;

    // A picture (asset path such as "equip/111.png"), its part srcRect in picture pixels (y-down
    // from the picture's top-left; Rect::ZERO = the whole picture), stretched to `size` in local
    // space with its bottom-left at the local origin. tint multiplies colour and alpha.
    virtual void drawImage(const std::string& path, const Rect& srcRect, const Size& size,
                           const AffineTransform& nodeToWorld, const Color4B& tint, bool flipX,
                           bool flipY) = 0;
    virtual void drawSolidRect(const Rect& localRect, const AffineTransform& nodeToWorld,
                               const Color4B& color) = 0;
    // Triangles in groups of three; path may be empty for plain colour.
    virtual void drawTriangles(const std::string& path, const std::vector<Vertex>& verts,
                               const AffineTransform& nodeToWorld) = 0;
    virtual void drawText(const TextRun& run, const AffineTransform& nodeToWorld) = 0;

    // Clipping to a rectangle in design (world) space; nested clips intersect.
    virtual void pushClip(const Rect& worldRect) = 0;
    virtual void popClip() = 0;

    // Render-to-texture: calls between begin and end draw into target `targetId` of `size`,
    // which starts as `clear` (transparent unless told otherwise).
    virtual void beginTarget(int targetId, const Size& size, const Color4B& clear = Color4B(0, 0, 0, 0)) = 0;
    virtual void endTarget() = 0;
    // True when a target's picture stays as drawn over the frames that follow, so a layer that
    // does not change can be composed into one once and shown from it. A backend that records
    // or draws every primitive on its own says no, and such layers draw their parts each frame.
    [[nodiscard]] virtual bool keepsTargets() const { return false; }
    // True while nothing has been drawn onto the frame since its clear (*clear then says its
    // colour): a layer drawn now lies over the clear colour alone, so it may be composed into a
    // target that starts as that colour and shown from it without blending.
    [[nodiscard]] virtual bool frameStillClear(Color4B* clear) const {
        (void)clear;
        return false;
    }
};

} // namespace engine
