#pragma once
// A renderer that draws nothing and remembers what it was asked to draw, for tests and the
// headless runner.

#include <string>
#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class NullRenderer : public Renderer {
public:
    struct ImageCall {
        std::string path;
        Rect srcRect;
        Size size;
        AffineTransform nodeToWorld;
        Color4B tint;
        bool flipX = false;
        bool flipY = false;
    };
    struct RectCall {
        Rect localRect;
        AffineTransform nodeToWorld;
        Color4B color;
    };

    void beginFrame(const Size& designSize, const Color4B& clear) override;
    void endFrame() override;
    void drawImage(const std::string& path, const Rect& srcRect, const Size& size,
                   const AffineTransform& nodeToWorld, const Color4B& tint, bool flipX, bool flipY) override;
    void drawSolidRect(const Rect& localRect, const AffineTransform& nodeToWorld,
                       const Color4B& color) override;
    void drawTriangles(const std::string& path, const std::vector<Vertex>& verts,
                       const AffineTransform& nodeToWorld) override;
    void drawText(const TextRun& run, const AffineTransform& nodeToWorld) override;
    void pushClip(const Rect& worldRect) override;
    void popClip() override;
    void beginTarget(int targetId, const Size& size, const Color4B& clear = Color4B(0, 0, 0, 0)) override;
    void endTarget() override;

    // Forgets the records of earlier frames (beginFrame does it too unless keepHistory is set).
    void clearRecords();

    bool keepHistory = false;
    int frames = 0;      // beginFrame calls
    int endedFrames = 0; // endFrame calls
    int drawCalls = 0;   // every draw* call of the current record
    int clipDepth = 0;   // current nesting of pushClip
    int maxClipDepth = 0;
    Size lastDesignSize;
    Color4B lastClear;
    std::vector<ImageCall> images;
    std::vector<RectCall> rects;
    std::vector<TextRun> texts;
    std::vector<std::string> triangleBatches; // the path of every drawTriangles call
    std::vector<Rect> clips;
    std::vector<int> targets; // beginTarget ids, in order

    // Image paths drawn in the current record, in painter's order.
    [[nodiscard]] std::vector<std::string> imagePaths() const;
    // Texts drawn in the current record, in painter's order.
    [[nodiscard]] std::vector<std::string> textStrings() const;
};

} // namespace engine
