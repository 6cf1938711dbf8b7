/*
 * Records each frame's drawing requests in plain lists instead of drawing them. beginFrame()
 * empties the lists through clearRecords() unless keepHistory is set, the draw calls append to
 * them, and imagePaths() and textStrings() copy out the parts that are easy to compare. Each kind
 * of call has its own list, so order is kept within a kind but not between kinds.
 */
#include "engine/render/NullRenderer.h"

namespace engine {

// The frame counters and clip depths are left alone, so they carry on across frames.
void NullRenderer::clearRecords() {
    drawCalls = 0;
    images.clear();
    rects.clear();
    texts.clear();
    triangleBatches.clear();
    clips.clear();
    targets.clear();
}

void NullRenderer::beginFrame(const Size& designSize, const Color4B& clear) {
    // With keepHistory set, drawCalls also keeps adding up over frames.
    if (!keepHistory) clearRecords();
    ++frames;
    lastDesignSize = designSize;
    lastClear = clear;
}

void NullRenderer::endFrame() {
    ++endedFrames;
}

void NullRenderer::drawImage(const std::string& path, const Rect& srcRect, const Size& size,
                             const AffineTransform& nodeToWorld, const Color4B& tint, bool flipX,
                             bool flipY) {
    ++drawCalls;
    images.push_back({path, srcRect, size, nodeToWorld, tint, flipX, flipY});
}

void NullRenderer::drawSolidRect(const Rect& localRect, const AffineTransform& nodeToWorld,
                                 const Color4B& color) {
    ++drawCalls;
    rects.push_back({localRect, nodeToWorld, color});
}

void NullRenderer::drawTriangles(const std::string& path, const std::vector<Vertex>&,
                                 const AffineTransform&) {
    ++drawCalls;
    // Only the path is kept; the vertices and transform are dropped.
    triangleBatches.push_back(path);
}

void NullRenderer::drawText(const TextRun& run, const AffineTransform&) {
    ++drawCalls;
    texts.push_back(run);
}

void NullRenderer::pushClip(const Rect& worldRect) {
    clips.push_back(worldRect);
    ++clipDepth;
    if (clipDepth > maxClipDepth) maxClipDepth = clipDepth;
}

void NullRenderer::popClip() {
    // A pop without a matching push is ignored, so the depth stays at zero or above.
    if (clipDepth > 0) --clipDepth;
}

void NullRenderer::beginTarget(int targetId, const Size&, const Color4B&) {
    targets.push_back(targetId);
}

void NullRenderer::endTarget() {}

std::vector<std::string> NullRenderer::imagePaths() const {
    std::vector<std::string> out;
    out.reserve(images.size());
    for (const auto& i : images)
        out.push_back(i.path);
    return out;
}

std::vector<std::string> NullRenderer::textStrings() const {
    std::vector<std::string> out;
    out.reserve(texts.size());
    for (const auto& t : texts)
        out.push_back(t.text);
    return out;
}

} // namespace engine
