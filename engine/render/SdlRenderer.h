#pragma once
// The SDL2 backend of the renderer: draws the scene into an SDL_Renderer (a window's, or a
// software renderer on a surface for screenshots and tests).
//
// The design area (800 x 480, y-up) lands in the output through a viewport: the host sets it from
// its display view each frame (setViewport); without one the design area is fitted into the
// output with the show-all policy, bars left black. Nothing is drawn on the bars.
//
// Pictures are loaded once per asset path and kept (SDL_image); a missing or broken picture is
// logged once and draws nothing. Text is drawn through SDL_ttf with the CJK font; each laid-out
// text becomes one texture, kept while it is drawn and rebuilt only when its text, font, size or
// box changes (colour and opacity are applied when drawing, so a blinking label costs nothing).
// Bitmap-font labels are laid out from their glyph quads into one texture the same way. Texts not
// drawn for a while are dropped.
//
// Render targets: beginTarget(id, size) redirects drawing into a texture of that size (design
// units = target pixels, y-up, origin at the target's bottom-left), cleared to the colour given
// (transparent unless told), until endTarget(); a target cleared to an opaque colour stays opaque
// and is copied, not blended; the picture path targetPicturePath(id) ("#target/<id>") then draws that texture
// like any other picture.
//
// On SDL's software renderer the frame is composed by the renderer itself (setComposing): one
// pixel buffer of the output's size, blended with SDL's own arithmetic, uploaded and copied once.
//
// Lifetime: the SDL_Renderer is not owned and must outlive this object; the textures made here
// are destroyed with it.

#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/render/PixelCanvas.h"
#include "engine/render/Renderer.h"

namespace engine {

class SdlRenderer : public Renderer {
public:
    // Texts not drawn for this many frames are dropped from the cache.
    static constexpr unsigned kTextKeepFrames = 90;
    // More cached texts than this and the oldest go first.
    static constexpr size_t kMaxCachedTexts = 1024;
    // Pictures larger than this on either side are refused.
    static constexpr int kMaxPictureSide = 8192;

    struct Stats {
        int drawCalls = 0;     // SDL draw calls made in the current frame (copies, fills, geometry)
        int primitives = 0;    // draw* calls in the current frame that drew something
        int geometryCalls = 0; // of those, turned or skewed: drawn as transformed triangles
        int turnedParts = 0;   // of those, laid out by the renderer itself (software renderer)
        int tintedParts = 0;   // of those, tinted or faded parts blended with the tint folded in
        int sdlComposed = 0;   // of the primitives composed into the frame, those SDL drew into it
        int textBuilds = 0;    // text textures built since the start (cache misses)
        int textHits = 0;      // texts drawn from the cache since the start
        int pictureLoads = 0;  // pictures loaded since the start
        int missingPictures = 0;
    };

    // outputFormat: the pixel format of the surface a software renderer draws onto (unknown: the
    // window's surface when it has one). Pictures, texts and targets are then made in the format
    // with alpha that shares its channel layout, so SDL blends them like to like.
    explicit SdlRenderer(SDL_Renderer* renderer, Uint32 outputFormat = SDL_PIXELFORMAT_UNKNOWN);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // The picture path under which render target `id` can be drawn.
    [[nodiscard]] static std::string targetPicturePath(int id);

    // Where the design area lies in the output, in output pixels (origin top-left, y down), and
    // output pixels per design unit. A zero-sized viewport (minimised window) draws nothing.
    void setViewport(const Rect& viewportPixels, float scaleX, float scaleY);
    // Back to fitting the design area into the output with show-all.
    void clearViewport();
    // The show-all fit of a design area into an output: the viewport (whole pixels, centred) and
    // the uniform scale.
    [[nodiscard]] static Rect showAllViewport(const Size& output, const Size& design, float* scaleOut);
    [[nodiscard]] Rect getViewport() const { return _viewport; }

    // A design point to the output pixel it lands on (current viewport, screen target).
    [[nodiscard]] Vec2 designToPixel(const Vec2& designPoint) const;

    // When set (the default), endFrame shows the frame (SDL_RenderPresent).
    void setPresentOnEndFrame(bool present) { _present = present; }
    // The next endFrame writes the frame to this PNG file before showing it.
    void requestScreenshot(const std::string& pngPath) { _pendingShot = pngPath; }
    // The result of the last requested screenshot (false when none was written yet).
    [[nodiscard]] bool lastScreenshotOk() const { return _lastShotOk; }
    // True once after a requested screenshot failed to be written.
    bool takeFailedScreenshot() {
        const bool failed = _shotFailed;
        _shotFailed = false;
        return failed;
    }
    // The output's pixels as they are now, as an RGBA surface (caller frees), or null.
    [[nodiscard]] SDL_Surface* readPixels() const;
    // readPixels into a PNG file; false (and a log line) on failure.
    bool saveScreenshot(const std::string& pngPath) const;

    [[nodiscard]] const Stats& stats() const { return _stats; }
    [[nodiscard]] size_t cachedTextCount() const { return _texts.size(); }
    // Pre-stretched picture parts kept (software renderer only).
    [[nodiscard]] size_t cachedScaledPartCount() const;
    // Pictures whose pixels are kept for laying out turned parts (software renderer only).
    [[nodiscard]] size_t keptPicturePixelCount() const { return _picturePixels.size(); }
    [[nodiscard]] size_t cachedPictureCount() const { return _pictures.size(); }
    // Drops every cached picture and text (assets changed on disk, tests).
    void clearCaches();
    [[nodiscard]] SDL_Renderer* sdl() const { return _renderer; }
    // The format pictures, texts and targets are made in.
    [[nodiscard]] Uint32 pictureFormat() const { return _pictureFormat; }

    // The default draws as few SDL calls as it can for the same picture: quads wholly outside the
    // clip are not drawn; a bitmap-font label is one texture; on an accelerated renderer,
    // consecutive quads of one texture, blended, go to SDL as one geometry call (batching; SDL's
    // software renderer splits a batch back into copies and is faster without, so it is off
    // there unless a test turns it on). Direct drawing makes one SDL call per primitive and glyph
    // instead: the reference the tests compare the picture with.
    void setDirectDrawing(bool direct) {
        flushBatch();
        _direct = direct;
    }
    [[nodiscard]] bool isDirectDrawing() const { return _direct; }
    void setBatching(bool on) {
        flushBatch();
        _batching = on;
    }
    [[nodiscard]] bool isBatching() const { return _batching; }
    static constexpr size_t kMaxBatchVertices = 4096;

    // Composing (SDL's software renderer only, neither direct drawing nor batching): the frame is
    // composed by the renderer itself into one pixel buffer of the output's size (render targets
    // into buffers of their own), with the arithmetic of SDL's blitters, and handed to SDL as one
    // texture: one upload and one copy a frame. What it does not compose itself (free triangle
    // meshes, quarter-turned copies, a stretched copy crossing a clip inside the output) SDL's
    // software renderer draws into the same buffer. On by default; takes effect from the next frame.
    void setComposing(bool on) { _composing = on; }
    [[nodiscard]] bool isComposing() const { return _composing; }
    // True when the current frame is being composed.
    [[nodiscard]] bool composesFrame() const { return _composeFrame; }

    // One SDL call as the renderer makes it, with the state it sets first. Every draw goes
    // through one of these, so the calls of a frame can be recorded and replayed in plain SDL
    // (the benchmark compares the two: what the engine adds on top of SDL itself).
    struct SdlCall {
        enum class Kind { TARGET, CLIP, CLEAR, FILL, COPY, GEOMETRY, PIXELS };
        Kind kind = Kind::COPY;
        SDL_Texture* texture = nullptr;      // TARGET (null: the screen), COPY, GEOMETRY (null: plain colour)
        bool hasRect = false;                // CLIP: false lifts the clip; COPY: the source part
        SDL_Rect rect{0, 0, 0, 0};           // CLIP's rectangle, COPY's source, PIXELS' place
        SDL_FRect dst{0.f, 0.f, 0.f, 0.f};   // FILL's and COPY's destination
        double angle = 0.0;                  // COPY
        int flip = SDL_FLIP_NONE;            // COPY
        SDL_Color color{255, 255, 255, 255}; // CLEAR/FILL: draw colour; COPY: colour and alpha mod
        SDL_BlendMode blend = SDL_BLENDMODE_BLEND;
        std::vector<SDL_Vertex> vertices; // GEOMETRY
        std::vector<int> indices;         // GEOMETRY (empty: the vertices in threes)
        std::vector<Uint32> pixels;       // PIXELS: rect's pixels, row after row, into texture
    };
    using CallLog = std::vector<SdlCall>;
    // While set, every SDL call is also appended to *log (not owned; null stops recording).
    void setCallLog(CallLog* log) { _callLog = log; }
    // Makes one call on renderer (the same code the renderer itself draws with).
    static void perform(SDL_Renderer* renderer, const SdlCall& call);
    static void replay(SDL_Renderer* renderer, const CallLog& log);

    // ---- Renderer ----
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
    [[nodiscard]] bool keepsTargets() const override { return !_direct; }
    [[nodiscard]] bool frameStillClear(Color4B* clear) const override;

private:
    struct Picture {
        SDL_Texture* texture = nullptr; // null: missing (remembered so it is logged once)
        int w = 0;
        int h = 0;
    };
    struct TextTexture {
        SDL_Texture* texture = nullptr;
        float w = 0.f; // size in design units
        float h = 0.f;
        unsigned lastFrame = 0;
    };
    // A picture's part stretched once to the whole-pixel size SDL's software renderer would
    // stretch it to every frame, then drawn unscaled.
    struct ScaledKey {
        SDL_Texture* texture = nullptr;
        int x = 0, y = 0, w = 0, h = 0; // the source part
        int flip = 0;
        int dw = 0, dh = 0; // the destination size in whole pixels
        bool operator==(const ScaledKey&) const = default;
    };
    struct ScaledKeyHash {
        size_t operator()(const ScaledKey& k) const {
            size_t h = std::hash<const void*>()(k.texture);
            for (int v : {k.x, k.y, k.w, k.h, k.flip, k.dw, k.dh})
                h = h * 1000003u ^ static_cast<size_t>(static_cast<unsigned>(v));
            return h;
        }
    };
    struct ScaledPart {
        SDL_Texture* texture = nullptr; // null until seen at this size on two frames in a row
        unsigned lastFrame = 0;
        bool failed = false;
    };
    struct Target {
        SDL_Texture* texture = nullptr;
        int w = 0;
        int h = 0;
        unsigned composedFrame = 0; // the frame it was last drawn into
        bool looked = false;        // its pixels were looked at since
        bool opaque = false;        // cleared to an opaque colour (nothing drawn into it lets it through)
        // Per row, how many of its pixels left of each column are not opaque (w + 1 a row):
        // empty until looked at.
        std::vector<Uint16> seeThrough;
        std::unique_ptr<PixelCanvas> canvas; // where it is composed (composed frames)
        bool inCanvas = false;               // its picture is in the canvas
        bool inTexture = false;              // its picture is in the texture
    };
    // Where drawing goes now: the screen through the viewport, or a target texture.
    struct Surface {
        int targetId = -1; // -1: the screen
        float ox = 0.f, oy = 0.f, sx = 1.f, sy = 1.f, height = 0.f;
        std::vector<SDL_Rect> clips; // the clip stack (pixels); the first is the whole area
    };

    // The picture at an asset path or a render target's path (texture null when there is none).
    Picture picture(const std::string& path);
    // The design-to-pixel transform of the current surface.
    [[nodiscard]] AffineTransform worldToPixel() const;
    // Draws a texture's part onto a local rectangle under nodeToWorld.
    void drawTexturedQuad(SDL_Texture* tex, int texW, int texH, const Rect& srcPx, const Rect& local,
                          const AffineTransform& nodeToWorld, const Color4B& tint, bool flipX, bool flipY);
    void applyClip();
    // An upright, unscaled, untinted copy of a render target: its rows without a see-through
    // pixel where they show are copied, not blended (the same pixels, without a blend). False
    // when tex is not such a target or nothing of it is opaque.
    bool copyTargetInBands(SDL_Texture* tex, const SDL_Rect& src, const SDL_FRect& dst);
    [[nodiscard]] bool clippedAway() const;
    const TextTexture* textTexture(const TextRun& run, float rasterScale);
    const TextTexture* bitmapTextTexture(const TextRun& run);
    SDL_Surface* glyphSheet(const std::string& path);
    // A static texture of surf's pixels, in the pictures' format.
    SDL_Texture* textureFrom(SDL_Surface* surf);
    void drawBitmapText(const TextRun& run, const AffineTransform& nodeToWorld);
    void drawBitmapGlyphs(const TextRun& run, const AffineTransform& nodeToWorld);
    void evictTexts();
    // The stretched part for key, made when it was also drawn at this size the frame before;
    // null while it is not (yet) worth keeping.
    SDL_Texture* scaledPart(const ScaledKey& key);
    SDL_Texture* makeScaledPart(const ScaledKey& key);
    // A turned or skewed part of a loaded picture, laid out pixel for pixel as SDL's software
    // renderer fills its two triangles, then blended as one unscaled copy; false when it cannot
    // be (the caller then gives SDL the triangles).
    bool drawTurnedPart(SDL_Texture* tex, const SDL_Vertex (&corners)[4]);
    // A loaded picture's pixels, in its texture's format, rows padded so that a column of texels
    // does not fall into one cache set.
    struct PicturePixels {
        std::vector<Uint32> pixels;
        int w = 0, h = 0, stride = 0; // stride in pixels
    };
    // The pixels of a loaded picture (read once from its file), or null.
    const PicturePixels* picturePixels(SDL_Texture* tex);
    // An upright, unmirrored part of a loaded picture drawn tinted or faded (software renderer):
    // stretched as SDL stretches it when scaled (once a frame for each size), the tint folded into
    // its pixels, then blended as one plain copy; false when it cannot be (the caller then gives
    // SDL the copy).
    bool drawTinted(SDL_Texture* tex, const SDL_Rect& src, const SDL_FRect& dst, const Color4B& tint);
    // A tint folded into pixels of the pictures' format as SDL applies it before a blend.
    void foldTint(std::vector<Uint32>& pixels, const SDL_Color& tint) const;
    void foldTint(Uint32* pixels, size_t count, const SDL_Color& tint) const;
    int _channelShift[4] = {16, 8, 0, 24}; // red, green, blue, alpha in the pictures' format
    // The streaming texture parts are laid out in before their copy (made when first needed).
    static constexpr int kLayoutSide = 512;
    SDL_Texture* layoutTexture();
    void evictScaledParts();
    void clearScaledParts();
    // Makes _op a copy of texture's part src onto dst (the other fields as they were).
    void setCopy(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst, SDL_BlendMode blend,
                 SDL_Color color = SDL_Color{255, 255, 255, 255}, int flip = 0, double angle = 0.0);
    // Performs _op (and records it when a call log is set); composes it while composing.
    void submit();
    void submitToSdl();
    // ---- composing ----
    // The canvas drawing goes to now (the screen's or the current target's), its clip set; the
    // screen's with its clear colour filled in.
    PixelCanvas* canvas();
    // The frame's clear colour is filled in when the frame is first drawn into, and not at all
    // when that is a copy covering it (a background).
    void fillPendingClear();
    [[nodiscard]] bool copyCoversPendingClear(const PixelImage& img) const;
    bool _clearPending = false;
    SDL_Rect _clearRect{0, 0, 0, 0};
    SDL_Color _clearColour{0, 0, 0, 255};
    // A canvas made w x h (what SDL drew on it with goes when its size changes).
    void resizeCanvas(PixelCanvas& c, int w, int h);
    // The pixels of a texture made here (pictures, texts, targets); false when there are none.
    bool imageOf(SDL_Texture* tex, PixelImage* out);
    // Keeps surf's pixels (the texture made from it) for composing and laying out parts.
    void keepPixels(SDL_Texture* tex, SDL_Surface* surf);
    // _op composed into the canvas.
    void compose();
    void composeCopy();
    // _op drawn into the canvas by a software renderer of SDL's on it.
    void composeWithSdl();
    // The frame composed so far copied onto the output (uploaded first unless composed in the
    // frame's texture itself).
    void presentCanvas();
    // The composed frame's texture, made for the output's size (null when it cannot be).
    SDL_Texture* frameTexture(int w, int h);
    // The screen's canvas set to draw straight into the frame's texture, locked; false (the canvas
    // then has memory of its own, uploaded when shown) when the texture cannot lend its pixels.
    bool composeInFrameTexture(int w, int h);
    // A texture dropped: what was made from it goes too.
    void forgetTexture(SDL_Texture* tex);
    struct SdlOnCanvas {
        unsigned generation = 0;
        SDL_Renderer* renderer = nullptr;
        std::unordered_map<SDL_Texture*, SDL_Texture*> textures; // ours -> its copy there
    };
    std::unordered_map<const PixelCanvas*, SdlOnCanvas> _sdlOnCanvas;
    PixelCanvas _screen;
    SDL_Texture* _frameTexture = nullptr; // the composed frame's texture
    bool _frameLocked = false;            // locked, the screen's canvas drawing into its pixels
    Uint32 _outputFormat = SDL_PIXELFORMAT_UNKNOWN;
    bool _composing = true; // (on SDL's software renderer only)
    bool _composeFrame = false;
    bool _frameOpen = false;
    std::unordered_map<SDL_Texture*, int> _targetIds;
    std::vector<Uint32> _stretchScratch; // a stretched part not kept (a target's)
    void submitTarget(SDL_Texture* texture);
    void submitClip(const SDL_Rect* rect);
    void submitClear(const SDL_Color& color);
    void batchQuad(SDL_Texture* tex, const SDL_FRect& dst, float u0, float v0, float u1, float v1,
                   const SDL_Color& c);
    void batchCorners(SDL_Texture* tex, const SDL_Vertex (&corners)[4]);
    void flushBatch();
    [[nodiscard]] bool outsideClip(const SDL_FRect& r) const;
    [[nodiscard]] bool outsideClip(const SDL_Vertex (&corners)[4]) const;

    SDL_Renderer* _renderer;
    std::unordered_map<std::string, Picture> _pictures;
    std::unordered_set<SDL_Texture*> _opaque; // pictures without any transparent pixel
    std::unordered_map<std::string, TextTexture> _texts;
    std::unordered_set<SDL_Texture*> _pictureTextures; // loaded pictures (their pixels never change)
    std::unordered_map<SDL_Texture*, std::string> _picturePaths; // loaded pictures' asset paths
    std::unordered_map<SDL_Texture*, std::unique_ptr<PicturePixels>> _picturePixels; // null: not readable
    SDL_Texture* _turnedTexture = nullptr; // where turned parts are laid out before their copy
    struct Stretch {
        unsigned frame = 0; // the frame it was last drawn in
        std::vector<Uint32> pixels;
    };
    // Tinted parts stretched as SDL stretches them, kept while drawn frame after frame.
    std::unordered_map<ScaledKey, Stretch, ScaledKeyHash> _stretches;
    std::unordered_map<ScaledKey, ScaledPart, ScaledKeyHash> _scaled;
    std::vector<Uint32> _scaledPixels; // a stretched part read back (its buffer reused)
    std::unordered_map<std::string, SDL_Surface*> _glyphSheets; // bitmap fonts' pictures, as pixels
    std::unordered_map<int, Target> _targets;
    std::vector<Surface> _surfaces; // [0] the screen, then nested targets
    Rect _viewport;
    int _outputW = 0, _outputH = 0; // the output's size in pixels (this frame)
    float _scaleX = 1.f, _scaleY = 1.f;
    bool _autoViewport = true;
    Size _design{800.f, 480.f};
    Color4B _clear{0, 0, 0, 255}; // the frame's clear colour
    bool _screenDrawn = true;     // something was drawn onto the frame since its clear
    unsigned _frame = 0;
    bool _present = true;
    std::string _pendingShot;
    bool _lastShotOk = false;
    bool _shotFailed = false;
    Stats _stats;
    std::string _key;            // the cache key being looked up (its buffer reused)
    SdlCall _op;                 // the call being made (its buffers reused frame after frame)
    CallLog* _callLog = nullptr; // not owned
    SdlCall _batch;              // the quads waiting to go as one geometry call
    bool _direct = false;
    bool _batching = false;
    bool _software = false; // SDL's software renderer: scaled parts are cached pre-stretched
    Uint32 _pictureFormat = SDL_PIXELFORMAT_RGBA8888; // the format SDL gives pictures with alpha
    bool _convertPictures = false; // pictures are converted to _pictureFormat (the output's layout)
};

} // namespace engine
