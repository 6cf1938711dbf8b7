#include "engine/render/SdlRenderer.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "engine/core/FileUtils.h"
#include "engine/core/Log.h"
#include "engine/render/BitmapFont.h"
#include "engine/render/FontLibrary.h"

namespace engine {

namespace {

constexpr const char* kTargetPrefix = "#target/";
constexpr float kAxisEps = 1e-5f;

// Lines of a text laid out at one pixel size, with the font to draw them in.
struct LaidOutText {
    TTF_Font* font = nullptr;
    std::vector<std::string> lines;
    std::vector<float> widths;
    float lineHeight = 0.f;
    float width = 0.f;
};

// Lines are broken where the widgets measured them (at the design size), then drawn at the
// output's pixel size: rounding at another size must not break a line the widget fitted.
LaidOutText layOut(const TextRun& run, float px) {
    LaidOutText out;
    auto* lib = FontLibrary::getInstance();
    out.font = lib->getFont(run.fontName, px);
    if (!out.font) return out;
    TextLayout l = lib->layoutText(run.text, run.fontName, run.fontSize, run.box.width);
    out.lines = std::move(l.lines);
    out.lineHeight = static_cast<float>(TTF_FontLineSkip(out.font));
    for (const auto& line : out.lines) {
        out.widths.push_back(lib->lineWidth(line, run.fontName, px));
        out.width = std::max(out.width, out.widths.back());
    }
    return out;
}

// The texture place (0..1) of texel edge `edge` of a texture `size` texels across: the float
// nearest edge / size whose product with size is at least the edge (up) or at most it (down).
float texelPlace(float edge, float size, bool up) {
    float u = std::clamp(edge / size, 0.f, 1.f);
    for (int i = 0; i < 4; ++i) {
        const float back = u * size;
        if (up ? back >= edge : back <= edge) break;
        u = std::nextafter(u, up ? 2.f : -1.f);
    }
    return std::clamp(u, 0.f, 1.f);
}

SDL_FPoint toF(const Vec2& p) {
    return {p.x, p.y};
}

SDL_Color toColor(const Color4B& c) {
    return {c.r, c.g, c.b, c.a};
}

} // namespace

namespace {

// The 32-bit format with alpha that shares an output format's channel layout (unknown: none).
Uint32 alphaFormatLike(Uint32 output) {
    switch (output) {
    case SDL_PIXELFORMAT_XRGB8888:
    case SDL_PIXELFORMAT_ARGB8888:
        return SDL_PIXELFORMAT_ARGB8888;
    case SDL_PIXELFORMAT_XBGR8888:
    case SDL_PIXELFORMAT_ABGR8888:
        return SDL_PIXELFORMAT_ABGR8888;
    case SDL_PIXELFORMAT_RGBX8888:
    case SDL_PIXELFORMAT_RGBA8888:
        return SDL_PIXELFORMAT_RGBA8888;
    case SDL_PIXELFORMAT_BGRX8888:
    case SDL_PIXELFORMAT_BGRA8888:
        return SDL_PIXELFORMAT_BGRA8888;
    default:
        return SDL_PIXELFORMAT_UNKNOWN;
    }
}

} // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, Uint32 outputFormat) : _renderer(renderer) {
    _surfaces.push_back(Surface{});
    // SDL's software renderer splits a batch back into one copy per quad, and measured slower
    // than the copies made directly: batches only where the renderer draws them as one.
    SDL_RendererInfo info{};
    bool known = _renderer && SDL_GetRendererInfo(_renderer, &info) == 0;
    _batching = known && (info.flags & SDL_RENDERER_SOFTWARE) == 0;
    _software = known && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
    // The format SDL gives a picture with alpha on this renderer: targets are made in it too.
    if (SDL_Surface* probe = SDL_CreateRGBSurfaceWithFormat(0, 1, 1, 32, SDL_PIXELFORMAT_RGBA32)) {
        if (SDL_Texture* t = _renderer ? SDL_CreateTextureFromSurface(_renderer, probe) : nullptr) {
            SDL_QueryTexture(t, &_pictureFormat, nullptr, nullptr, nullptr);
            SDL_DestroyTexture(t);
        }
        SDL_FreeSurface(probe);
    }
    // SDL's software blitter has its fast paths only between formats of one channel layout: on a
    // software renderer, pictures take the layout of the surface drawn onto.
    if (_software && outputFormat == SDL_PIXELFORMAT_UNKNOWN)
        if (SDL_Window* window = SDL_RenderGetWindow(_renderer))
            if (SDL_Surface* shown = SDL_GetWindowSurface(window)) outputFormat = shown->format->format;
    if (_software) {
        const Uint32 like = alphaFormatLike(outputFormat);
        for (Uint32 i = 0; like != SDL_PIXELFORMAT_UNKNOWN && i < info.num_texture_formats; ++i)
            if (info.texture_formats[i] == like) {
                _pictureFormat = like;
                _convertPictures = true;
            }
    }
    if (SDL_BYTESPERPIXEL(_pictureFormat) != 4) _software = false; // parts are read back as 32-bit pixels
    _outputFormat = outputFormat;
    _screen.setFormat(_pictureFormat);
    Uint32 rm = 0, gm = 0, bm = 0, am = 0;
    int bpp = 0;
    SDL_PixelFormatEnumToMasks(_pictureFormat, &bpp, &rm, &gm, &bm, &am);
    const Uint32 masks[4] = {rm, gm, bm, am};
    for (int i = 0; i < 4; ++i)
        _channelShift[i] = masks[i] ? std::countr_zero(masks[i]) : 24;
}

SdlRenderer::~SdlRenderer() {
    clearCaches();
    for (auto& [c, on] : _sdlOnCanvas)
        if (on.renderer) SDL_DestroyRenderer(on.renderer);
    _sdlOnCanvas.clear();
    if (_frameTexture && _frameLocked) SDL_UnlockTexture(_frameTexture);
    if (_frameTexture) SDL_DestroyTexture(_frameTexture);
    if (_turnedTexture) SDL_DestroyTexture(_turnedTexture);
    for (auto& [id, t] : _targets)
        if (t.texture) SDL_DestroyTexture(t.texture);
}

std::string SdlRenderer::targetPicturePath(int id) {
    return kTargetPrefix + std::to_string(id);
}

void SdlRenderer::clearCaches() {
    for (auto& [path, p] : _pictures)
        if (p.texture) SDL_DestroyTexture(p.texture);
    _pictures.clear();
    _opaque.clear();
    clearScaledParts();
    _pictureTextures.clear();
    _picturePaths.clear();
    _picturePixels.clear();
    for (auto& [key, t] : _texts)
        if (t.texture) SDL_DestroyTexture(t.texture);
    _texts.clear();
    for (auto& [c, on] : _sdlOnCanvas) { // SDL's copies of our textures there
        for (auto& [ours, copy] : on.textures)
            SDL_DestroyTexture(copy);
        on.textures.clear();
    }
    for (auto& [path, sheet] : _glyphSheets)
        if (sheet) SDL_FreeSurface(sheet);
    _glyphSheets.clear();
    _stretches.clear();
    for (auto& [id, t] : _targets) // targets stay, and so does what is known of them
        if (t.texture && t.opaque) _opaque.insert(t.texture);
}

// ---- the SDL calls ----

void SdlRenderer::perform(SDL_Renderer* renderer, const SdlCall& call) {
    switch (call.kind) {
    case SdlCall::Kind::TARGET:
        SDL_SetRenderTarget(renderer, call.texture);
        break;
    case SdlCall::Kind::CLIP:
        SDL_RenderSetClipRect(renderer, call.hasRect ? &call.rect : nullptr);
        break;
    case SdlCall::Kind::CLEAR:
        SDL_SetRenderDrawBlendMode(renderer, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer, call.color.r, call.color.g, call.color.b, call.color.a);
        SDL_RenderClear(renderer);
        break;
    case SdlCall::Kind::FILL:
        SDL_SetRenderDrawBlendMode(renderer, call.blend);
        SDL_SetRenderDrawColor(renderer, call.color.r, call.color.g, call.color.b, call.color.a);
        SDL_RenderFillRectF(renderer, &call.dst);
        break;
    case SdlCall::Kind::COPY:
        SDL_SetTextureColorMod(call.texture, call.color.r, call.color.g, call.color.b);
        SDL_SetTextureAlphaMod(call.texture, call.color.a);
        SDL_SetTextureBlendMode(call.texture, call.blend);
        SDL_RenderCopyExF(renderer, call.texture, call.hasRect ? &call.rect : nullptr, &call.dst, call.angle,
                          nullptr, static_cast<SDL_RendererFlip>(call.flip));
        break;
    case SdlCall::Kind::GEOMETRY:
        if (call.texture) {
            SDL_SetTextureColorMod(call.texture, 255, 255, 255);
            SDL_SetTextureAlphaMod(call.texture, 255);
            SDL_SetTextureBlendMode(call.texture, call.blend);
        } else {
            SDL_SetRenderDrawBlendMode(renderer, call.blend);
        }
        SDL_RenderGeometry(
            renderer, call.texture, call.vertices.data(), static_cast<int>(call.vertices.size()),
            call.indices.empty() ? nullptr : call.indices.data(), static_cast<int>(call.indices.size()));
        break;
    case SdlCall::Kind::PIXELS:
        SDL_UpdateTexture(call.texture, &call.rect, call.pixels.data(), call.rect.w * 4);
        break;
    }
}

void SdlRenderer::replay(SDL_Renderer* renderer, const CallLog& log) {
    for (const SdlCall& call : log)
        perform(renderer, call);
}

void SdlRenderer::setCopy(SDL_Texture* texture, const SDL_Rect& src, const SDL_FRect& dst,
                          SDL_BlendMode blend, SDL_Color color, int flip, double angle) {
    _op.kind = SdlCall::Kind::COPY;
    _op.texture = texture;
    _op.hasRect = true;
    _op.rect = src;
    _op.dst = dst;
    _op.angle = angle;
    _op.flip = flip;
    _op.color = color;
    _op.blend = blend;
}

void SdlRenderer::submit() {
    if (_composeFrame) {
        compose();
        return;
    }
    submitToSdl();
}

void SdlRenderer::submitToSdl() {
    flushBatch(); // what was batched lies underneath
    perform(_renderer, _op);
    if (_op.kind == SdlCall::Kind::COPY || _op.kind == SdlCall::Kind::FILL ||
        _op.kind == SdlCall::Kind::GEOMETRY) {
        ++_stats.drawCalls;
        if (!_surfaces.empty() && _surfaces.back().targetId < 0) _screenDrawn = true;
    }
    if (_callLog) _callLog->push_back(_op);
}

void SdlRenderer::submitTarget(SDL_Texture* texture) {
    _op.kind = SdlCall::Kind::TARGET;
    _op.texture = texture;
    submit();
}

void SdlRenderer::submitClip(const SDL_Rect* rect) {
    _op.kind = SdlCall::Kind::CLIP;
    _op.hasRect = rect != nullptr;
    if (rect) _op.rect = *rect;
    submit();
}

void SdlRenderer::submitClear(const SDL_Color& color) {
    _op.kind = SdlCall::Kind::CLEAR;
    _op.color = color;
    submit();
}

// ---- viewport ----

Rect SdlRenderer::showAllViewport(const Size& output, const Size& design, float* scaleOut) {
    float s = 0.f;
    if (design.width > 0.f && design.height > 0.f)
        s = std::min(output.width / design.width, output.height / design.height);
    if (scaleOut) *scaleOut = s;
    float w = std::round(design.width * s), h = std::round(design.height * s);
    return {std::floor((output.width - w) * 0.5f), std::floor((output.height - h) * 0.5f), w, h};
}

void SdlRenderer::setViewport(const Rect& viewportPixels, float scaleX, float scaleY) {
    _autoViewport = false;
    _viewport = viewportPixels;
    _scaleX = scaleX;
    _scaleY = scaleY;
}

void SdlRenderer::clearViewport() {
    _autoViewport = true;
}

AffineTransform SdlRenderer::worldToPixel() const {
    const Surface& s = _surfaces.back();
    return {s.sx, 0.f, 0.f, -s.sy, s.ox, s.oy + s.height * s.sy};
}

Vec2 SdlRenderer::designToPixel(const Vec2& p) const {
    return {_viewport.origin.x + p.x * _scaleX, _viewport.origin.y + (_design.height - p.y) * _scaleY};
}

// ---- frame ----

void SdlRenderer::beginFrame(const Size& designSize, const Color4B& clear) {
    ++_frame;
    _stats.drawCalls = 0;
    _stats.primitives = 0;
    _stats.geometryCalls = 0;
    _stats.turnedParts = 0;
    _stats.tintedParts = 0;
    _stats.sdlComposed = 0;
    _design = designSize;
    _composeFrame = false;
    submitTarget(nullptr);
    int ow = 0, oh = 0;
    SDL_GetRendererOutputSize(_renderer, &ow, &oh);
    _outputW = ow;
    _outputH = oh;
    _composeFrame = _composing && _software && !_direct && !_batching &&
                    PixelCanvas::supports(_pictureFormat) && ow > 0 && oh > 0;
    if (_frameLocked && !_composeFrame) { // (a frame left open)
        SDL_UnlockTexture(_frameTexture);
        _frameLocked = false;
    }
    if (_composeFrame && !composeInFrameTexture(ow, oh)) resizeCanvas(_screen, ow, oh);
    _frameOpen = true;
    if (_autoViewport) {
        float s = 1.f;
        _viewport = showAllViewport(Size(static_cast<float>(ow), static_cast<float>(oh)), designSize, &s);
        _scaleX = _scaleY = s;
    }
    _surfaces.clear();
    Surface screen;
    screen.ox = _viewport.origin.x;
    screen.oy = _viewport.origin.y;
    screen.sx = _scaleX;
    screen.sy = _scaleY;
    screen.height = designSize.height;
    SDL_Rect vp{static_cast<int>(std::lround(_viewport.origin.x)),
                static_cast<int>(std::lround(_viewport.origin.y)),
                static_cast<int>(std::lround(_viewport.size.width)),
                static_cast<int>(std::lround(_viewport.size.height))};
    screen.clips.push_back(vp);
    _surfaces.push_back(screen);

    // The bars are black whatever the clear colour; the design area gets the clear colour.
    submitClip(nullptr);
    // (A composed frame whose design area covers it all needs no black beneath.)
    if (!_composeFrame || vp.x > 0 || vp.y > 0 || vp.x + vp.w < ow || vp.y + vp.h < oh)
        submitClear(SDL_Color{0, 0, 0, 255});
    _clearPending = false;
    if (vp.w > 0 && vp.h > 0) {
        _op.kind = SdlCall::Kind::FILL;
        _op.dst = SDL_FRect{static_cast<float>(vp.x), static_cast<float>(vp.y), static_cast<float>(vp.w),
                            static_cast<float>(vp.h)};
        _op.color = SDL_Color{clear.r, clear.g, clear.b, 255};
        _op.blend = SDL_BLENDMODE_NONE;
        if (_composeFrame) {
            // Filled when the frame is first drawn into, unless that first copy covers it all.
            const SDL_Rect all{0, 0, _screen.width(), _screen.height()};
            _clearPending = SDL_IntersectRect(&vp, &all, &_clearRect);
            _clearColour = _op.color;
        } else {
            submit();
        }
    }
    _clear = Color4B(clear.r, clear.g, clear.b, 255);
    _screenDrawn = false;
    applyClip();
}

bool SdlRenderer::frameStillClear(Color4B* clear) const {
    if (_screenDrawn || _surfaces.size() != 1) return false;
    if (clear) *clear = _clear;
    return true;
}

void SdlRenderer::endFrame() {
    if (_surfaces.size() > 1) {
        log("SdlRenderer: %zu render target(s) left open at the end of the frame; closed",
            _surfaces.size() - 1);
        while (_surfaces.size() > 1)
            endTarget();
    }
    if (_surfaces.front().clips.size() > 1) {
        log("SdlRenderer: %zu clip(s) left pushed at the end of the frame",
            _surfaces.front().clips.size() - 1);
        _surfaces.front().clips.resize(1);
    }
    submitClip(nullptr);
    if (_composeFrame) presentCanvas();
    _frameOpen = false;
    if (!_pendingShot.empty()) {
        _lastShotOk = saveScreenshot(_pendingShot);
        if (!_lastShotOk) _shotFailed = true;
        _pendingShot.clear();
    }
    if (_present)
        SDL_RenderPresent(_renderer);
    else
        SDL_RenderFlush(_renderer); // nothing presents: without a flush the queued commands pile up
    if (_frame % 30 == 0 || _texts.size() > kMaxCachedTexts) evictTexts();
    if (_frame % 30 == 0 || _scaled.size() > kMaxCachedTexts) evictScaledParts();
    // Stretches not used this frame go: a size that animates is made once a frame and shared by
    // that frame's copies; a size that stays is kept.
    std::erase_if(_stretches, [this](const auto& kv) { return kv.second.frame != _frame; });
}

SDL_Surface* SdlRenderer::readPixels() const {
    const_cast<SdlRenderer*>(this)->flushBatch();
    if (_composeFrame && _frameOpen) {
        auto* self = const_cast<SdlRenderer*>(this);
        self->presentCanvas(); // what is composed so far
        if (self->_screen.drawsIntoLentMemory() &&
            !self->composeInFrameTexture(self->_outputW, self->_outputH)) {
            // (the texture's pixels are the frame so far: they go on in memory of the canvas's own)
            std::vector<Uint32> sofar(self->_screen.pixels(),
                                      self->_screen.pixels() +
                                          static_cast<size_t>(self->_screen.width()) *
                                              static_cast<size_t>(self->_screen.height()));
            self->resizeCanvas(self->_screen, self->_screen.width(), self->_screen.height());
            std::copy(sofar.begin(), sofar.end(), self->_screen.pixels());
        }
    }
    int w = 0, h = 0;
    if (SDL_GetRendererOutputSize(_renderer, &w, &h) != 0 || w <= 0 || h <= 0) return nullptr;
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    if (SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) != 0) {
        logWarning("SdlRenderer: cannot read the frame's pixels: %s", SDL_GetError());
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

bool SdlRenderer::saveScreenshot(const std::string& pngPath) const {
    SDL_Surface* s = readPixels();
    if (!s) return false;
    bool ok = IMG_SavePNG(s, pngPath.c_str()) == 0;
    if (!ok) logWarning("SdlRenderer: cannot write the screenshot %s: %s", pngPath.c_str(), IMG_GetError());
    SDL_FreeSurface(s);
    return ok;
}

// ---- clipping ----

void SdlRenderer::applyClip() {
    submitClip(&_surfaces.back().clips.back());
}

bool SdlRenderer::clippedAway() const {
    const SDL_Rect& r = _surfaces.back().clips.back();
    return r.w <= 0 || r.h <= 0;
}

void SdlRenderer::pushClip(const Rect& worldRect) {
    Surface& s = _surfaces.back();
    Rect px = worldToPixel().applyToRect(worldRect);
    SDL_Rect r{static_cast<int>(std::lround(px.getMinX())), static_cast<int>(std::lround(px.getMinY())), 0,
               0};
    r.w = static_cast<int>(std::lround(px.getMaxX())) - r.x;
    r.h = static_cast<int>(std::lround(px.getMaxY())) - r.y;
    SDL_Rect out{0, 0, 0, 0};
    const SDL_Rect& top = s.clips.back();
    if (!SDL_IntersectRect(&top, &r, &out)) out = SDL_Rect{top.x, top.y, 0, 0};
    s.clips.push_back(out);
    applyClip();
}

void SdlRenderer::popClip() {
    Surface& s = _surfaces.back();
    if (s.clips.size() <= 1) {
        log("SdlRenderer: popClip without a matching pushClip");
        return;
    }
    s.clips.pop_back();
    applyClip();
}

// ---- render targets ----

void SdlRenderer::beginTarget(int targetId, const Size& size, const Color4B& clear) {
    int w = std::clamp(static_cast<int>(std::ceil(size.width)), 1, kMaxPictureSide);
    int h = std::clamp(static_cast<int>(std::ceil(size.height)), 1, kMaxPictureSide);
    Target& t = _targets[targetId];
    if (t.texture && (t.w != w || t.h != h)) {
        _opaque.erase(t.texture);
        _targetIds.erase(t.texture);
        forgetTexture(t.texture);
        SDL_DestroyTexture(t.texture);
        t.texture = nullptr;
    }
    if (!t.texture) {
        // In the pictures' own format: a software renderer blends between like formats much
        // faster than it converts.
        t.texture = SDL_CreateTexture(_renderer, _pictureFormat, SDL_TEXTUREACCESS_TARGET, w, h);
        t.w = w;
        t.h = h;
        if (!t.texture)
            logWarning("SdlRenderer: cannot make render target %d (%d x %d): %s", targetId, w, h,
                       SDL_GetError());
        else
            SDL_SetTextureBlendMode(t.texture, SDL_BLENDMODE_BLEND);
    }
    t.composedFrame = _frame;
    t.looked = false;
    t.seeThrough.clear();
    if (t.texture) _targetIds[t.texture] = targetId;
    if (_composeFrame && t.texture) {
        if (!t.canvas) t.canvas = std::make_unique<PixelCanvas>(_pictureFormat);
        resizeCanvas(*t.canvas, w, h);
    }
    t.inCanvas = _composeFrame;
    t.inTexture = !_composeFrame;
    // Opaque from its clear on: every blend over an opaque pixel leaves it opaque, and what is
    // drawn unblended (opaque pictures, fills, rows) is opaque itself.
    t.opaque = t.texture && clear.a == 255;
    if (t.opaque)
        _opaque.insert(t.texture);
    else if (t.texture)
        _opaque.erase(t.texture);
    Surface s;
    s.targetId = targetId;
    s.height = static_cast<float>(h);
    s.clips.push_back(SDL_Rect{0, 0, t.texture ? w : 0, t.texture ? h : 0});
    _surfaces.push_back(s);
    submitTarget(t.texture);
    if (t.texture) { // each pass starts from its clear colour
        submitClip(nullptr);
        submitClear(SDL_Color{clear.r, clear.g, clear.b, clear.a});
    }
    applyClip();
}

bool SdlRenderer::copyTargetInBands(SDL_Texture* tex, const SDL_Rect& src, const SDL_FRect& dst) {
    Target* t = nullptr;
    for (auto& [id, target] : _targets)
        if (target.texture == tex) t = &target;
    // Looked at only once it stays as it is into a frame after it was drawn (a target drawn into
    // every frame, as the background while it scrolls, is never read back).
    if (!t || t->composedFrame == _frame) return false;
    if (static_cast<int>(dst.w) != src.w || static_cast<int>(dst.h) != src.h) return false;
    if (!t->looked) {
        t->looked = true;
        std::vector<Uint32> pixels(static_cast<size_t>(t->w) * static_cast<size_t>(t->h));
        flushBatch();
        SDL_SetRenderTarget(_renderer, t->texture);
        const bool read =
            SDL_RenderReadPixels(_renderer, nullptr, SDL_PIXELFORMAT_ARGB8888, pixels.data(), t->w * 4) == 0;
        const Surface& here = _surfaces.back(); // back to where the frame was drawing
        submitTarget(here.targetId >= 0 ? _targets[here.targetId].texture : nullptr);
        applyClip();
        if (!read) return false;
        t->seeThrough.assign(static_cast<size_t>(t->w + 1) * static_cast<size_t>(t->h), 0);
        for (int y = 0; y < t->h; ++y) {
            Uint16* row = t->seeThrough.data() + static_cast<ptrdiff_t>(y) * (t->w + 1);
            const Uint32* px = pixels.data() + static_cast<ptrdiff_t>(y) * t->w;
            for (int x = 0; x < t->w; ++x)
                row[x + 1] = static_cast<Uint16>(row[x] + ((px[x] >> 24) != 0xffu));
        }
    }
    if (t->seeThrough.empty()) return false;
    // What of it shows: the destination within the clip, in the target's pixels.
    const int dx = static_cast<int>(dst.x), dy = static_cast<int>(dst.y);
    const SDL_Rect whole{dx, dy, src.w, src.h};
    SDL_Rect shown{0, 0, 0, 0};
    if (!SDL_IntersectRect(&whole, &_surfaces.back().clips.back(), &shown)) return true; // nothing shows
    const int x0 = std::clamp(src.x + shown.x - dx, 0, t->w),
              x1 = std::clamp(src.x + shown.x - dx + shown.w, 0, t->w);
    const int y0 = src.y + shown.y - dy, y1 = y0 + shown.h;
    if (y0 < 0 || y1 > t->h) return false;
    auto opaqueRow = [&](int y) {
        const Uint16* row = t->seeThrough.data() + static_cast<ptrdiff_t>(y) * (t->w + 1);
        return row[x1] == row[x0];
    };
    // Bands of rows alike, at most a few (else one blended copy, as before).
    constexpr int kMaxBands = 8;
    int bands = 0, opaqueRows = 0;
    for (int y = y0; y < y1; ++y) {
        const bool o = opaqueRow(y);
        opaqueRows += o;
        if (y == y0 || o != opaqueRow(y - 1)) ++bands;
    }
    if (opaqueRows == 0 || bands > kMaxBands) return false;
    for (int y = y0; y < y1;) {
        const bool o = opaqueRow(y);
        int end = y + 1;
        while (end < y1 && opaqueRow(end) == o)
            ++end;
        setCopy(tex, SDL_Rect{src.x, y, src.w, end - y},
                SDL_FRect{static_cast<float>(dx), static_cast<float>(dy + y - src.y),
                          static_cast<float>(src.w), static_cast<float>(end - y)},
                o ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND);
        submit();
        y = end;
    }
    return true;
}

void SdlRenderer::endTarget() {
    if (_surfaces.size() <= 1) {
        log("SdlRenderer: endTarget without a matching beginTarget");
        return;
    }
    _surfaces.pop_back();
    const Surface& s = _surfaces.back();
    SDL_Texture* tex = nullptr;
    if (s.targetId >= 0) tex = _targets[s.targetId].texture;
    submitTarget(tex);
    applyClip();
}

// ---- pictures ----

SdlRenderer::Picture SdlRenderer::picture(const std::string& path) {
    if (path.rfind(kTargetPrefix, 0) == 0) {
        int id = std::atoi(path.c_str() + std::char_traits<char>::length(kTargetPrefix));
        auto it = _targets.find(id);
        if (it == _targets.end()) return {};
        Target& t = it->second;
        if (!_composeFrame && !t.inTexture && t.inCanvas && t.texture && t.canvas) {
            // Composed into its canvas on a composed frame, drawn now by SDL: its pixels go over.
            SDL_UpdateTexture(t.texture, nullptr, t.canvas->pixels(), t.canvas->width() * 4);
            t.inTexture = true;
        }
        return Picture{t.texture, t.w, t.h};
    }
    auto it = _pictures.find(path);
    if (it != _pictures.end()) return it->second;
    Picture& p = _pictures[path];
    auto bytes = FileUtils::getInstance()->readFile(path);
    if (!bytes) {
        logWarning("SdlRenderer: picture %s is missing", path.c_str());
        ++_stats.missingPictures;
        return {};
    }
    SDL_RWops* rw = SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size()));
    SDL_Surface* surf = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!surf) {
        logWarning("SdlRenderer: picture %s cannot be read: %s", path.c_str(), IMG_GetError());
        ++_stats.missingPictures;
        return {};
    }
    if (surf->w > kMaxPictureSide || surf->h > kMaxPictureSide) {
        log("SdlRenderer: picture %s is %d x %d, larger than %d on a side; not drawn", path.c_str(), surf->w,
            surf->h, kMaxPictureSide);
        SDL_FreeSurface(surf);
        ++_stats.missingPictures;
        return {};
    }
    // Fully opaque pictures (backgrounds) are copied without blending when drawn unfaded.
    bool opaque = false;
    if (SDL_Surface* rgba = SDL_ConvertSurfaceFormat(surf, SDL_PIXELFORMAT_RGBA32, 0)) {
        opaque = true;
        for (int y = 0; y < rgba->h && opaque; ++y) {
            const auto* row =
                static_cast<const Uint8*>(rgba->pixels) + static_cast<ptrdiff_t>(y) * rgba->pitch;
            for (int x = 0; x < rgba->w; ++x)
                if (row[x * 4 + 3] != 255) {
                    opaque = false;
                    break;
                }
        }
        SDL_FreeSurface(rgba);
    }
    p.texture = textureFrom(surf);
    p.w = surf->w;
    p.h = surf->h;
    if (p.texture && _software) keepPixels(p.texture, surf);
    SDL_FreeSurface(surf);
    if (p.texture && opaque) _opaque.insert(p.texture);
    if (p.texture) {
        _pictureTextures.insert(p.texture);
        _picturePaths[p.texture] = path;
    }
    if (!p.texture) {
        log("SdlRenderer: no texture for %s: %s", path.c_str(), SDL_GetError());
        return {};
    }
    SDL_SetTextureBlendMode(p.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(p.texture, SDL_ScaleModeLinear);
    ++_stats.pictureLoads;
    return p;
}

void SdlRenderer::drawTexturedQuad(SDL_Texture* tex, int texW, int texH, const Rect& src, const Rect& local,
                                   const AffineTransform& nodeToWorld, const Color4B& tint, bool flipX,
                                   bool flipY) {
    if (!tex || tint.a == 0 || clippedAway()) return;
    AffineTransform m = worldToPixel() * nodeToWorld;
    ++_stats.primitives;
    if (std::fabs(m.b) < kAxisEps && std::fabs(m.c) < kAxisEps) {
        // Scaled and moved only (the common case): one copy, flips by SDL.
        Vec2 p0 = m.applyToPoint({local.getMinX(), local.getMinY()});
        Vec2 p1 = m.applyToPoint({local.getMaxX(), local.getMaxY()});
        SDL_FRect dst{std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::fabs(p1.x - p0.x),
                      std::fabs(p1.y - p0.y)};
        if (dst.w <= 0.f || dst.h <= 0.f || outsideClip(dst)) return;
        SDL_Rect s{static_cast<int>(std::lround(src.origin.x)), static_cast<int>(std::lround(src.origin.y)),
                   static_cast<int>(std::lround(src.size.width)),
                   static_cast<int>(std::lround(src.size.height))};
        bool fx = flipX != (m.a < 0.f);
        bool fy = flipY != (m.d > 0.f); // design space is y-up, pixels y-down
        int flip = (fx ? SDL_FLIP_HORIZONTAL : 0) | (fy ? SDL_FLIP_VERTICAL : 0);
        bool copy = tint.a == 255 && _opaque.count(tex) > 0;
        if (_composeFrame) {
            setCopy(tex, s, dst, copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND, toColor(tint), flip);
            submit();
            return;
        }
        if (!copy && !_direct && !_batching && flip == 0 && tint.r == 255 && tint.g == 255 && tint.b == 255 &&
            tint.a == 255 && copyTargetInBands(tex, s, dst))
            return;
        if (_software && !_direct && !_batching && !copy && flip == 0 &&
            (tint.a != 255 || tint.r != 255 || tint.g != 255 || tint.b != 255) &&
            drawTinted(tex, s, dst, tint))
            return;
        if (_software && !_direct && !_batching && !copy) {
            // SDL's software renderer stretches a scaled part into a fresh surface on every copy
            // before blending it; a part drawn at one size frame after frame is stretched once.
            // The size is the one SDL truncates the destination to, so the picture is the same.
            const int dw = static_cast<int>(dst.w), dh = static_cast<int>(dst.h);
            const int dx = static_cast<int>(dst.x), dy = static_cast<int>(dst.y);
            const SDL_Rect& clip = _surfaces.back().clips.back();
            bool inside = dx >= clip.x && dy >= clip.y && dx + dw <= clip.x + clip.w &&
                          dy + dh <= clip.y + clip.h; // SDL would crop a part crossing the clip
            if (inside && dw > 0 && dh > 0 && (dw != s.w || dh != s.h) && s.w > 0 && s.h > 0 &&
                _pictureTextures.count(tex) > 0) {
                if (SDL_Texture* part = scaledPart(ScaledKey{tex, s.x, s.y, s.w, s.h, flip, dw, dh})) {
                    setCopy(part, SDL_Rect{0, 0, dw, dh},
                            SDL_FRect{dst.x, dst.y, static_cast<float>(dw), static_cast<float>(dh)},
                            SDL_BLENDMODE_BLEND, toColor(tint));
                    submit();
                    return;
                }
            }
        }
        if (!_direct && _batching && !copy) {
            // Into the batch of this texture: the same copy, as two triangles SDL takes for it.
            // SDL turns the corners' texture places back into whole texels by truncating what
            // they multiply to: each is the float nearest its edge that truncates to that texel
            // (a mirrored quad comes back as a negative width, its far edge rounded down).
            const float left = std::round(src.origin.x), right = left + std::round(src.size.width);
            const float top = std::round(src.origin.y), bottom = top + std::round(src.size.height);
            const float tw = static_cast<float>(texW), th = static_cast<float>(texH);
            float u0 = texelPlace(left, tw, true), u1 = texelPlace(right, tw, true);
            float v0 = texelPlace(top, th, true), v1 = texelPlace(bottom, th, true);
            if (fx) {
                u0 = texelPlace(right, tw, true);
                u1 = texelPlace(left, tw, false);
            }
            if (fy) {
                v0 = texelPlace(bottom, th, true);
                v1 = texelPlace(top, th, false);
            }
            batchQuad(tex, dst, u0, v0, u1, v1, toColor(tint));
            return;
        }
        setCopy(tex, s, dst, copy ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND, toColor(tint), flip);
        submit();
        return;
    }
    Vec2 ex(m.a, m.b), ey(m.c, m.d); // where the picture's right and up point, in pixels
    float lx = ex.length(), ly = ey.length();
    if (lx <= 0.f || ly <= 0.f) return;
    bool quarterTurn = std::fabs(ex.x) <= 1e-4f * lx || std::fabs(ex.y) <= 1e-4f * lx;
    if (quarterTurn && std::fabs(ex.dot(ey)) <= 1e-4f * lx * ly) {
        // Turned by a quarter: one rotated copy. Two triangles would land on an axis-aligned
        // rectangle, which a software renderer takes for a plain copy, losing their orientation.
        float angle = std::atan2(ex.y, ex.x); // clockwise on screen, y down
        Vec2 up(std::sin(angle), -std::cos(angle));
        bool fy = flipY != (up.dot(ey) < 0.f);
        Vec2 c = m.applyToPoint({local.getMidX(), local.getMidY()});
        float w = lx * local.size.width, h = ly * local.size.height;
        SDL_FRect dst{c.x - w * 0.5f, c.y - h * 0.5f, w, h};
        SDL_Rect s{static_cast<int>(std::lround(src.origin.x)), static_cast<int>(std::lround(src.origin.y)),
                   static_cast<int>(std::lround(src.size.width)),
                   static_cast<int>(std::lround(src.size.height))};
        int flip = (flipX ? SDL_FLIP_HORIZONTAL : 0) | (fy ? SDL_FLIP_VERTICAL : 0);
        setCopy(tex, s, dst, SDL_BLENDMODE_BLEND, toColor(tint), flip,
                static_cast<double>(angle) * 180.0 / M_PI);
        submit();
        return;
    }
    // Any other turn or a skew (a rotated child of a node scaled unevenly): two triangles. They
    // are also much faster than a rotated copy in a software renderer.
    ++_stats.geometryCalls;
    float u0 = src.origin.x / static_cast<float>(texW),
          u1 = (src.origin.x + src.size.width) / static_cast<float>(texW);
    float vt = src.origin.y / static_cast<float>(texH),
          vb = (src.origin.y + src.size.height) / static_cast<float>(texH);
    if (flipX) std::swap(u0, u1);
    if (flipY) std::swap(vt, vb);
    SDL_Color c = toColor(tint);
    const SDL_Vertex corners[4] = {
        {toF(m.applyToPoint({local.getMinX(), local.getMinY()})), c, {u0, vb}},
        {toF(m.applyToPoint({local.getMaxX(), local.getMinY()})), c, {u1, vb}},
        {toF(m.applyToPoint({local.getMaxX(), local.getMaxY()})), c, {u1, vt}},
        {toF(m.applyToPoint({local.getMinX(), local.getMaxY()})), c, {u0, vt}},
    };
    if (outsideClip(corners)) return;
    if (!_direct && _batching) {
        batchCorners(tex, corners);
        return;
    }
    if (_software && !_direct && drawTurnedPart(tex, corners)) return;
    _op.kind = SdlCall::Kind::GEOMETRY;
    _op.texture = tex;
    _op.blend = SDL_BLENDMODE_BLEND;
    _op.vertices.assign(std::begin(corners), std::end(corners));
    _op.indices.assign({0, 1, 2, 0, 2, 3});
    submit();
}

// ---- batching and culling ----

bool SdlRenderer::outsideClip(const SDL_FRect& r) const {
    if (_direct) return false;
    const SDL_Rect& c = _surfaces.back().clips.back();
    return r.x >= static_cast<float>(c.x + c.w) || r.y >= static_cast<float>(c.y + c.h) ||
           r.x + r.w <= static_cast<float>(c.x) || r.y + r.h <= static_cast<float>(c.y);
}

bool SdlRenderer::outsideClip(const SDL_Vertex (&corners)[4]) const {
    float x0 = corners[0].position.x, x1 = x0, y0 = corners[0].position.y, y1 = y0;
    for (const SDL_Vertex& v : corners) {
        x0 = std::min(x0, v.position.x);
        x1 = std::max(x1, v.position.x);
        y0 = std::min(y0, v.position.y);
        y1 = std::max(y1, v.position.y);
    }
    return outsideClip(SDL_FRect{x0, y0, x1 - x0, y1 - y0});
}

void SdlRenderer::batchQuad(SDL_Texture* tex, const SDL_FRect& dst, float u0, float v0, float u1, float v1,
                            const SDL_Color& c) {
    // Top-left, top-right, bottom-right, bottom-left in pixels (y down); the triangles share the
    // top-left to bottom-right diagonal, which is how SDL's software renderer recognises a copy.
    const SDL_Vertex corners[4] = {
        {{dst.x, dst.y}, c, {u0, v0}},
        {{dst.x + dst.w, dst.y}, c, {u1, v0}},
        {{dst.x + dst.w, dst.y + dst.h}, c, {u1, v1}},
        {{dst.x, dst.y + dst.h}, c, {u0, v1}},
    };
    batchCorners(tex, corners);
}

void SdlRenderer::batchCorners(SDL_Texture* tex, const SDL_Vertex (&corners)[4]) {
    if (_batch.texture != tex || _batch.vertices.size() + 4 > kMaxBatchVertices) flushBatch();
    _batch.texture = tex;
    if (!_surfaces.empty() && _surfaces.back().targetId < 0) _screenDrawn = true;
    const int base = static_cast<int>(_batch.vertices.size());
    _batch.vertices.insert(_batch.vertices.end(), std::begin(corners), std::end(corners));
    for (int i : {0, 1, 2, 0, 2, 3})
        _batch.indices.push_back(base + i);
}

void SdlRenderer::flushBatch() {
    if (_batch.vertices.empty()) return;
    _batch.kind = SdlCall::Kind::GEOMETRY;
    _batch.blend = SDL_BLENDMODE_BLEND;
    perform(_renderer, _batch);
    ++_stats.drawCalls;
    if (_callLog) _callLog->push_back(_batch);
    _batch.vertices.clear();
    _batch.indices.clear();
    _batch.texture = nullptr;
}

void SdlRenderer::drawImage(const std::string& path, const Rect& srcRect, const Size& size,
                            const AffineTransform& nodeToWorld, const Color4B& tint, bool flipX, bool flipY) {
    if (size.width <= 0.f || size.height <= 0.f) return;
    Picture p = picture(path);
    if (!p.texture) return;
    Rect src = srcRect;
    if (src.size.width <= 0.f || src.size.height <= 0.f)
        src = Rect(0.f, 0.f, static_cast<float>(p.w), static_cast<float>(p.h));
    drawTexturedQuad(p.texture, p.w, p.h, src, Rect(Vec2::ZERO, size), nodeToWorld, tint, flipX, flipY);
}

void SdlRenderer::drawSolidRect(const Rect& localRect, const AffineTransform& nodeToWorld,
                                const Color4B& color) {
    if (color.a == 0 || clippedAway() || localRect.size.width <= 0.f || localRect.size.height <= 0.f) return;
    AffineTransform m = worldToPixel() * nodeToWorld;
    ++_stats.primitives;
    _op.blend = color.a == 255 ? SDL_BLENDMODE_NONE : SDL_BLENDMODE_BLEND;
    if (std::fabs(m.b) < kAxisEps && std::fabs(m.c) < kAxisEps) {
        Vec2 p0 = m.applyToPoint(localRect.origin);
        Vec2 p1 = m.applyToPoint({localRect.getMaxX(), localRect.getMaxY()});
        _op.kind = SdlCall::Kind::FILL;
        _op.dst = SDL_FRect{std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::fabs(p1.x - p0.x),
                            std::fabs(p1.y - p0.y)};
        _op.color = toColor(color);
        submit();
        return;
    }
    ++_stats.geometryCalls;
    SDL_Color c = toColor(color);
    _op.kind = SdlCall::Kind::GEOMETRY;
    _op.texture = nullptr;
    _op.vertices.assign({
        {toF(m.applyToPoint({localRect.getMinX(), localRect.getMinY()})), c, {0, 0}},
        {toF(m.applyToPoint({localRect.getMaxX(), localRect.getMinY()})), c, {0, 0}},
        {toF(m.applyToPoint({localRect.getMaxX(), localRect.getMaxY()})), c, {0, 0}},
        {toF(m.applyToPoint({localRect.getMinX(), localRect.getMaxY()})), c, {0, 0}},
    });
    _op.indices.assign({0, 1, 2, 0, 2, 3});
    submit();
}

void SdlRenderer::drawTriangles(const std::string& path, const std::vector<Vertex>& verts,
                                const AffineTransform& nodeToWorld) {
    size_t n = verts.size() / 3 * 3;
    if (n == 0 || clippedAway()) return;
    SDL_Texture* tex = nullptr;
    if (!path.empty()) {
        tex = picture(path).texture;
        if (!tex) return;
    }
    AffineTransform m = worldToPixel() * nodeToWorld;
    _op.kind = SdlCall::Kind::GEOMETRY;
    _op.texture = tex;
    _op.blend = SDL_BLENDMODE_BLEND;
    _op.vertices.resize(n);
    for (size_t i = 0; i < n; ++i) {
        _op.vertices[i].position = toF(m.applyToPoint(verts[i].pos));
        _op.vertices[i].color = toColor(verts[i].color);
        _op.vertices[i].tex_coord = {verts[i].uv.x, verts[i].uv.y};
    }
    _op.indices.clear();
    ++_stats.primitives;
    ++_stats.geometryCalls;
    submit();
}

// ---- text ----

const SdlRenderer::TextTexture* SdlRenderer::textTexture(const TextRun& run, float rasterScale) {
    float px = std::clamp(std::round(run.fontSize * rasterScale), 1.f, 256.f);
    int boxW = static_cast<int>(std::lround(run.box.width * rasterScale));
    int boxH = static_cast<int>(std::lround(run.box.height * rasterScale));
    char head[96];
    std::snprintf(head, sizeof head, "%g|%d|%d|%d|%d|", static_cast<double>(px), boxW, boxH, run.hAlign,
                  run.vAlign);
    std::string& key = _key; // the buffer is kept: a hit builds no string
    key.assign(head).append(run.fontName).append("|").append(run.text);
    auto it = _texts.find(key);
    if (it != _texts.end()) {
        it->second.lastFrame = _frame;
        ++_stats.textHits;
        return it->second.texture ? &it->second : nullptr;
    }
    ++_stats.textBuilds;
    TextTexture& entry = _texts[key];
    entry.lastFrame = _frame;

    LaidOutText lay = layOut(run, px);
    if (!lay.font || lay.lines.empty()) return nullptr;
    int textH = static_cast<int>(std::ceil(lay.lineHeight * static_cast<float>(lay.lines.size())));
    int w = std::max(boxW, static_cast<int>(std::ceil(lay.width)));
    int h = std::max(boxH, textH);
    if (w <= 0 || h <= 0) return nullptr;
    w = std::min(w, kMaxPictureSide);
    h = std::min(h, kMaxPictureSide);
    SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!block) return nullptr;
    SDL_FillRect(block, nullptr, SDL_MapRGBA(block->format, 255, 255, 255, 0));
    int top = 0; // vertical alignment inside the box
    if (h > textH) top = run.vAlign == 1 ? (h - textH) / 2 : run.vAlign == 2 ? h - textH : 0;
    const SDL_Color white{255, 255, 255, 255};
    for (size_t i = 0; i < lay.lines.size(); ++i) {
        if (lay.lines[i].empty()) continue;
        SDL_Surface* line = TTF_RenderUTF8_Blended(lay.font, lay.lines[i].c_str(), white);
        if (!line) continue;
        int lw = line->w;
        int x = run.hAlign == 1 ? (w - lw) / 2 : run.hAlign == 2 ? w - lw : 0;
        SDL_Rect dst{x, top + static_cast<int>(std::lround(lay.lineHeight * static_cast<float>(i))), lw,
                     line->h};
        SDL_SetSurfaceBlendMode(line, SDL_BLENDMODE_NONE); // copy coverage as alpha: no dark fringes
        SDL_BlitSurface(line, nullptr, block, &dst);
        SDL_FreeSurface(line);
    }
    entry.texture = textureFrom(block);
    if (entry.texture && _software) keepPixels(entry.texture, block);
    SDL_FreeSurface(block);
    if (!entry.texture) return nullptr;
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
    entry.w = static_cast<float>(w) / rasterScale;
    entry.h = static_cast<float>(h) / rasterScale;
    return &entry;
}

SDL_Texture* SdlRenderer::textureFrom(SDL_Surface* surf) {
    if (!_convertPictures || surf->format->format == _pictureFormat)
        return SDL_CreateTextureFromSurface(_renderer, surf);
    SDL_Surface* like = SDL_ConvertSurfaceFormat(surf, _pictureFormat, 0);
    if (!like) return SDL_CreateTextureFromSurface(_renderer, surf);
    SDL_Texture* t = SDL_CreateTextureFromSurface(_renderer, like);
    SDL_FreeSurface(like);
    return t;
}

void SdlRenderer::drawText(const TextRun& run, const AffineTransform& nodeToWorld) {
    if (run.text.empty() || run.color.a == 0 || clippedAway()) return;
    if (!run.bmFontPath.empty()) {
        drawBitmapText(run, nodeToWorld);
        return;
    }
    // Rasterised at the output's scale (not the node's), so a label that scales does not rebuild.
    const Surface& s = _surfaces.back();
    float rasterScale = std::max(0.25f, std::min(s.sx, s.sy));
    const TextTexture* t = textTexture(run, rasterScale);
    if (!t) return;
    int tw = 0, th = 0;
    SDL_QueryTexture(t->texture, nullptr, nullptr, &tw, &th);
    Rect local(0.f, 0.f, t->w, t->h);
    if (run.box.height > 0.f && t->h > run.box.height) {
        float over = t->h - run.box.height;
        local.origin.y = run.vAlign == 0 ? -over : run.vAlign == 1 ? -over * 0.5f : 0.f;
    }
    drawTexturedQuad(t->texture, tw, th, Rect(0.f, 0.f, static_cast<float>(tw), static_cast<float>(th)),
                     local, nodeToWorld, run.color, false, false);
}

// A bitmap-font label is laid out once into a picture of its own, its glyphs laid over each other
// exactly as drawing them one by one would blend them (straight alpha, "over"), and drawn as one
// quad; the texture is kept while the label is drawn and rebuilt only when its text changes. It is
// laid out at design size and scaled as the glyphs would be. A font whose glyphs are stretched is
// drawn glyph by glyph instead (null).
SDL_Surface* SdlRenderer::glyphSheet(const std::string& path) {
    auto it = _glyphSheets.find(path);
    if (it != _glyphSheets.end()) return it->second;
    SDL_Surface*& sheet = _glyphSheets[path];
    auto bytes = FileUtils::getInstance()->readFile(path);
    SDL_RWops* rw = bytes ? SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())) : nullptr;
    if (SDL_Surface* raw = rw ? IMG_Load_RW(rw, 1) : nullptr) {
        sheet = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
    }
    return sheet;
}

const SdlRenderer::TextTexture* SdlRenderer::bitmapTextTexture(const TextRun& run) {
    _key.assign("bm|").append(run.bmFontPath).append("|").append(run.text);
    auto it = _texts.find(_key);
    if (it != _texts.end()) {
        it->second.lastFrame = _frame;
        ++_stats.textHits;
        return it->second.texture ? &it->second : nullptr;
    }
    ++_stats.textBuilds;
    TextTexture& entry = _texts[_key];
    entry.lastFrame = _frame;
    auto font = BitmapFont::load(run.bmFontPath);
    SDL_Surface* sheet = font ? glyphSheet(font->getPicture()) : nullptr;
    if (!sheet) return nullptr;
    Size size;
    std::vector<BitmapFont::Quad> quads = font->layout(run.text, &size);
    const int w = std::clamp(static_cast<int>(std::ceil(size.width)), 0, kMaxPictureSide);
    const int h = std::clamp(static_cast<int>(std::ceil(size.height)), 0, kMaxPictureSide);
    if (w <= 0 || h <= 0) return nullptr;
    for (const auto& q : quads)
        if (std::lround(q.src.size.width) != std::lround(q.dst.size.width) ||
            std::lround(q.src.size.height) != std::lround(q.dst.size.height))
            return nullptr;
    SDL_Surface* label = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!label) return nullptr;
    SDL_FillRect(label, nullptr, 0);
    for (const auto& q : quads) {
        const int sx = static_cast<int>(std::lround(q.src.origin.x)),
                  sy = static_cast<int>(std::lround(q.src.origin.y));
        const int dx = static_cast<int>(std::lround(q.dst.origin.x));
        const int dy = static_cast<int>(std::lround(size.height - q.dst.getMaxY()));
        const int gw = static_cast<int>(std::lround(q.src.size.width)),
                  gh = static_cast<int>(std::lround(q.src.size.height));
        for (int y = 0; y < gh; ++y) {
            if (sy + y < 0 || sy + y >= sheet->h || dy + y < 0 || dy + y >= h) continue;
            const auto* from =
                static_cast<const Uint8*>(sheet->pixels) + static_cast<ptrdiff_t>(sy + y) * sheet->pitch;
            auto* to = static_cast<Uint8*>(label->pixels) + static_cast<ptrdiff_t>(dy + y) * label->pitch;
            for (int x = 0; x < gw; ++x) {
                if (sx + x < 0 || sx + x >= sheet->w || dx + x < 0 || dx + x >= w) continue;
                const Uint8* s = from + (sx + x) * 4;
                Uint8* d = to + (dx + x) * 4;
                const int sa = s[3], da = d[3];
                if (sa == 0) continue;
                if (sa == 255 || da == 0) {
                    std::copy(s, s + 4, d);
                    continue;
                }
                // s over d, straight alpha: the colour is the blend weighted by what shows of each.
                const int keep = da * (255 - sa); // d's weight, times 255
                const int a255 = sa * 255 + keep; // the result's alpha, times 255
                for (int c = 0; c < 3; ++c)
                    d[c] = static_cast<Uint8>((s[c] * sa * 255 + d[c] * keep + a255 / 2) / a255);
                d[3] = static_cast<Uint8>((a255 + 127) / 255);
            }
        }
    }
    entry.texture = textureFrom(label);
    if (entry.texture && _software) keepPixels(entry.texture, label);
    SDL_FreeSurface(label);
    if (!entry.texture) return nullptr;
    SDL_SetTextureBlendMode(entry.texture, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(entry.texture, SDL_ScaleModeLinear);
    entry.w = static_cast<float>(w);
    entry.h = static_cast<float>(h);
    return &entry;
}

void SdlRenderer::drawBitmapText(const TextRun& run, const AffineTransform& nodeToWorld) {
    // A fading label shows its glyphs' overlaps through each other; its glyphs then go one by one
    // (still one batched call, from one picture).
    // A label scaled or turned on its way to the output filters its glyphs' edges against each
    // other: the same, glyph by glyph.
    const AffineTransform m = worldToPixel() * nodeToWorld;
    const bool upright = std::fabs(m.b) < kAxisEps && std::fabs(m.c) < kAxisEps &&
                         std::fabs(std::fabs(m.a) - 1.f) < kAxisEps &&
                         std::fabs(std::fabs(m.d) - 1.f) < kAxisEps;
    if (_direct || run.color.a != 255 || !upright) {
        drawBitmapGlyphs(run, nodeToWorld);
        return;
    }
    const TextTexture* t = bitmapTextTexture(run);
    if (!t) {
        drawBitmapGlyphs(run, nodeToWorld);
        return;
    }
    int tw = 0, th = 0;
    SDL_QueryTexture(t->texture, nullptr, nullptr, &tw, &th);
    Vec2 off;
    if (run.box.width > 0.f)
        off.x = run.hAlign == 1   ? (run.box.width - t->w) * 0.5f
                : run.hAlign == 2 ? run.box.width - t->w
                                  : 0.f;
    if (run.box.height > 0.f)
        off.y = run.vAlign == 0   ? run.box.height - t->h
                : run.vAlign == 1 ? (run.box.height - t->h) * 0.5f
                                  : 0.f;
    Rect src(0.f, 0.f, static_cast<float>(tw), static_cast<float>(th));
    drawTexturedQuad(t->texture, tw, th, src, Rect(off, Size(t->w, t->h)), nodeToWorld, run.color, false,
                     false);
}

// One quad per glyph (direct drawing).
void SdlRenderer::drawBitmapGlyphs(const TextRun& run, const AffineTransform& nodeToWorld) {
    auto font = BitmapFont::load(run.bmFontPath);
    if (!font) return;
    Picture p = picture(font->getPicture());
    if (!p.texture) return;
    Size size;
    std::vector<BitmapFont::Quad> quads = font->layout(run.text, &size);
    Vec2 off;
    if (run.box.width > 0.f)
        off.x = run.hAlign == 1   ? (run.box.width - size.width) * 0.5f
                : run.hAlign == 2 ? run.box.width - size.width
                                  : 0.f;
    if (run.box.height > 0.f)
        off.y = run.vAlign == 0   ? run.box.height - size.height
                : run.vAlign == 1 ? (run.box.height - size.height) * 0.5f
                                  : 0.f;
    AffineTransform m = nodeToWorld * AffineTransform::translation(off.x, off.y);
    for (const auto& q : quads)
        drawTexturedQuad(p.texture, p.w, p.h, q.src, q.dst, m, run.color, false, false);
}

void SdlRenderer::evictTexts() {
    for (auto it = _texts.begin(); it != _texts.end();) {
        if (_frame - it->second.lastFrame > kTextKeepFrames) {
            if (it->second.texture) {
                forgetTexture(it->second.texture);
                SDL_DestroyTexture(it->second.texture);
            }
            it = _texts.erase(it);
        } else {
            ++it;
        }
    }
    if (_texts.size() <= kMaxCachedTexts) return;
    // Still too many (a label changing every frame with a long keep time): drop the oldest half.
    std::vector<unsigned> ages;
    ages.reserve(_texts.size());
    for (const auto& [k, t] : _texts)
        ages.push_back(t.lastFrame);
    std::nth_element(ages.begin(), ages.begin() + static_cast<long>(ages.size() / 2), ages.end());
    unsigned cut = ages[ages.size() / 2];
    for (auto it = _texts.begin(); it != _texts.end();) {
        if (it->second.lastFrame < cut) {
            if (it->second.texture) {
                forgetTexture(it->second.texture);
                SDL_DestroyTexture(it->second.texture);
            }
            it = _texts.erase(it);
        } else {
            ++it;
        }
    }
}

// ---- pre-stretched parts ----

size_t SdlRenderer::cachedScaledPartCount() const {
    size_t n = _composing ? _stretches.size() : 0; // stretched once for every copy at a size
    for (const auto& [k, p] : _scaled)
        if (p.texture) ++n;
    return n;
}

SDL_Texture* SdlRenderer::scaledPart(const ScaledKey& key) {
    auto [it, fresh] = _scaled.try_emplace(key);
    ScaledPart& p = it->second;
    if (p.texture) {
        p.lastFrame = _frame;
        return p.texture;
    }
    // Only a part seen at this size the frame before: a part whose scale animates would make a
    // new picture every frame and use it once.
    bool seenLastFrame = !fresh && p.lastFrame + 1 == _frame;
    if (fresh || p.lastFrame != _frame) p.lastFrame = _frame;
    if (!seenLastFrame || p.failed) return nullptr;
    p.texture = makeScaledPart(key);
    if (!p.texture) p.failed = true;
    return p.texture;
}

SDL_Texture* SdlRenderer::makeScaledPart(const ScaledKey& k) {
    // Stretched by SDL itself, unblended and unmodulated into a cleared picture of the pictures'
    // own format: the same pixels it stretches the part to before blending it on a copy.
    SDL_Texture* work = SDL_CreateTexture(_renderer, _pictureFormat, SDL_TEXTUREACCESS_TARGET, k.dw, k.dh);
    if (!work) return nullptr;
    flushBatch();
    SDL_SetRenderTarget(_renderer, work);
    SDL_RenderSetClipRect(_renderer, nullptr);
    SDL_SetRenderDrawBlendMode(_renderer, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(_renderer, 0, 0, 0, 0);
    SDL_RenderClear(_renderer);
    SDL_SetTextureColorMod(k.texture, 255, 255, 255);
    SDL_SetTextureAlphaMod(k.texture, 255);
    SDL_SetTextureBlendMode(k.texture, SDL_BLENDMODE_NONE);
    SDL_Rect src{k.x, k.y, k.w, k.h};
    SDL_Rect dst{0, 0, k.dw, k.dh};
    const size_t count = static_cast<size_t>(k.dw) * static_cast<size_t>(k.dh);
    _scaledPixels.resize(count);
    bool ok = SDL_RenderCopy(_renderer, k.texture, &src, &dst) == 0 &&
              SDL_RenderReadPixels(_renderer, nullptr, _pictureFormat, _scaledPixels.data(), k.dw * 4) == 0;
    SDL_SetTextureBlendMode(k.texture, SDL_BLENDMODE_BLEND);
    // Back to where the frame was drawing.
    const Surface& s = _surfaces.back();
    submitTarget(s.targetId >= 0 ? _targets[s.targetId].texture : nullptr);
    applyClip();
    SDL_DestroyTexture(work);
    if (!ok) {
        log("SdlRenderer: cannot pre-stretch a %d x %d part to %d x %d: %s", k.w, k.h, k.dw, k.dh,
            SDL_GetError());
        return nullptr;
    }
    // A mirrored copy is the stretched part mirrored pixel for pixel.
    if (k.flip & SDL_FLIP_HORIZONTAL)
        for (int y = 0; y < k.dh; ++y) {
            auto row = _scaledPixels.begin() + static_cast<ptrdiff_t>(y) * k.dw;
            std::reverse(row, row + k.dw);
        }
    if (k.flip & SDL_FLIP_VERTICAL)
        for (int y = 0; y < k.dh / 2; ++y)
            std::swap_ranges(_scaledPixels.begin() + static_cast<ptrdiff_t>(y) * k.dw,
                             _scaledPixels.begin() + static_cast<ptrdiff_t>(y + 1) * k.dw,
                             _scaledPixels.begin() + static_cast<ptrdiff_t>(k.dh - 1 - y) * k.dw);
    SDL_Texture* part = SDL_CreateTexture(_renderer, _pictureFormat, SDL_TEXTUREACCESS_STATIC, k.dw, k.dh);
    if (!part) return nullptr;
    if (SDL_UpdateTexture(part, nullptr, _scaledPixels.data(), k.dw * 4) != 0) {
        SDL_DestroyTexture(part);
        return nullptr;
    }
    SDL_SetTextureBlendMode(part, SDL_BLENDMODE_BLEND);
    SDL_SetTextureScaleMode(part, SDL_ScaleModeNearest);
    return part;
}

void SdlRenderer::evictScaledParts() {
    for (auto it = _scaled.begin(); it != _scaled.end();) {
        if (_frame - it->second.lastFrame > kTextKeepFrames) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = _scaled.erase(it);
        } else {
            ++it;
        }
    }
    if (_scaled.size() <= kMaxCachedTexts) return;
    // Still too many (scales changing every few frames): drop the oldest half.
    std::vector<unsigned> ages;
    ages.reserve(_scaled.size());
    for (const auto& [k, p] : _scaled)
        ages.push_back(p.lastFrame);
    std::nth_element(ages.begin(), ages.begin() + static_cast<long>(ages.size() / 2), ages.end());
    unsigned cut = ages[ages.size() / 2];
    for (auto it = _scaled.begin(); it != _scaled.end();) {
        if (it->second.lastFrame < cut) {
            if (it->second.texture) SDL_DestroyTexture(it->second.texture);
            it = _scaled.erase(it);
        } else {
            ++it;
        }
    }
}

void SdlRenderer::clearScaledParts() {
    for (auto& [k, p] : _scaled)
        if (p.texture) SDL_DestroyTexture(p.texture);
    _scaled.clear();
}

// ---- turned parts ----
//
// SDL's software renderer fills a textured triangle pixel by pixel through its slowest path: two
// 64-bit divisions, a format lookup and a blend for every pixel. A turned part is laid out here
// instead, exactly as SDL picks its pixels (vertices truncated to whole pixels, pixel centres
// tested with the top-left rule, each covered pixel taking the texel its barycentric place
// truncates to), into a transparent picture, which SDL then blends as one unscaled copy through
// its fast blitter. Only the blend's rounding differs from SDL's triangles, by a step or two.

namespace {

// The cross product AB x AC.
int crossProduct(const SDL_Point& a, const SDL_Point& b, int cx, int cy) {
    return (b.x - a.x) * (cy - a.y) - (b.y - a.y) * (cx - a.x);
}

bool isTopLeft(const SDL_Point& a, const SDL_Point& b, bool clockwise) {
    if (clockwise) return (a.y == b.y && a.x < b.x) || b.y < a.y;
    return (a.y == b.y && b.x < a.x) || a.y < b.y;
}

// n / d rounded down, d > 0.
int64_t floorDiv(int64_t n, int64_t d) {
    int64_t q = n / d;
    if (n % d != 0 && n < 0) --q;
    return q;
}

// floor(n / d) along a row of pixels, n growing by a fixed step per pixel: kept as a quotient and
// a remainder, so a pixel's texel comes without a division. d < 2^30.
struct Stepper {
    int q = 0, r = 0, dq = 0, dr = 0, d = 1;
    // The step (the same on every row of a triangle).
    void setStep(int64_t step, int area) {
        d = area;
        const int64_t dq64 = floorDiv(step, d);
        dq = static_cast<int>(dq64);
        dr = static_cast<int>(step - dq64 * d);
    }
    void start(int64_t n) {
        const int64_t q64 = floorDiv(n, d);
        q = static_cast<int>(q64);
        r = static_cast<int>(n - q64 * d);
    }
    void next() {
        r += dr;
        const int carry = r >= d;
        q += dq + carry;
        r -= carry * d;
    }
};

// Where a laid-out triangle's runs go: the pixels of `box`, row after row.
struct IntoBox {
    Uint32* out;
    SDL_Rect box;
    // The run of n pixels from (x, y): texel places u and v from src (inside: all of them lie in
    // the picture).
    template <class Pixels>
    void run(const Pixels* src, int y, int x, int n, Stepper u, Stepper v, bool inside) {
        Uint32* row = out + static_cast<ptrdiff_t>(y - box.y) * box.w + (x - box.x);
        const Uint32* srcPixels = src->pixels.data();
        const ptrdiff_t pitch = src->stride;
        if (inside) {
            for (int i = 0; i < n; ++i) {
                row[i] = srcPixels[v.q * pitch + u.q];
                u.next();
                v.next();
            }
            return;
        }
        const int lastX = src->w - 1, lastY = src->h - 1;
        for (int i = 0; i < n; ++i) {
            const int sx = std::clamp(u.q, 0, lastX), sy = std::clamp(v.q, 0, lastY);
            row[i] = srcPixels[sy * pitch + sx];
            u.next();
            v.next();
        }
    }
};

// One triangle: dst in half pixels (SDL's fixed point), src in texels, its runs of pixels handed
// to sink (run(src, y, x, n, u, v, inside): the texel places of n pixels from (x, y)), covering
// only what lies inside limit. False when SDL's own arithmetic would overflow on it (the caller
// then leaves the part to SDL).
template <class Pixels, class Sink>
bool layTriangle(const Pixels* src, SDL_Point s0, SDL_Point s1, SDL_Point s2, const SDL_Point& d0,
                 const SDL_Point& d1, const SDL_Point& d2, const SDL_Rect& limit, Sink& sink) {
    int64_t area64 =
        static_cast<int64_t>(d1.x - d0.x) * (d2.y - d0.y) - static_cast<int64_t>(d1.y - d0.y) * (d2.x - d0.x);
    if (area64 == 0) return true; // flat: SDL draws nothing
    if (std::llabs(area64) >= (int64_t{1} << 30)) return false;
    int area = static_cast<int>(area64);
    // The bounding box, in whole pixels, within the limit.
    const int minX = std::min({d0.x, d1.x, d2.x}), maxX = std::max({d0.x, d1.x, d2.x});
    const int minY = std::min({d0.y, d1.y, d2.y}), maxY = std::max({d0.y, d1.y, d2.y});
    SDL_Rect r{minX >> 1, minY >> 1, (maxX - minX) >> 1, (maxY - minY) >> 1};
    SDL_Rect rect{0, 0, 0, 0};
    if (!SDL_IntersectRect(&r, &limit, &rect)) return true;
    // The texel places reach their largest value on the far edge: SDL takes one less there.
    {
        const int sMinX = std::min({s0.x, s1.x, s2.x}), sMaxX = std::max({s0.x, s1.x, s2.x});
        const int sMinY = std::min({s0.y, s1.y, s2.y}), sMaxY = std::max({s0.y, s1.y, s2.y});
        if (sMaxX > sMinX)
            for (SDL_Point* s : {&s0, &s1, &s2})
                if (s->x == sMaxX) --s->x;
        if (sMaxY > sMinY)
            for (SDL_Point* s : {&s0, &s1, &s2})
                if (s->y == sMaxY) --s->y;
    }
    const bool clockwise = area > 0;
    area = std::abs(area);
    int d2d1y = (d1.y - d2.y) * 2, d0d2y = (d2.y - d0.y) * 2, d1d0y = (d0.y - d1.y) * 2;
    int d1d2x = (d2.x - d1.x) * 2, d2d0x = (d0.x - d2.x) * 2, d0d1x = (d1.x - d0.x) * 2;
    const int px = rect.x * 2 + 1, py = rect.y * 2 + 1; // the first pixel's centre
    int w0Row = crossProduct(d1, d2, px, py), w1Row = crossProduct(d2, d0, px, py),
        w2Row = crossProduct(d0, d1, px, py);
    if (!clockwise) {
        for (int* v : {&d2d1y, &d0d2y, &d1d0y, &d1d2x, &d2d0x, &d0d1x, &w0Row, &w1Row, &w2Row})
            *v = -*v;
    }
    const int bias0 = isTopLeft(d1, d2, clockwise) ? 0 : -1;
    const int bias1 = isTopLeft(d2, d0, clockwise) ? 0 : -1;
    const int bias2 = isTopLeft(d0, d1, clockwise) ? 0 : -1;
    const int64_t s2s0x = s0.x - s2.x, s2s1x = s1.x - s2.x, s2s0y = s0.y - s2.y, s2s1y = s1.y - s2.y;
    // SDL keeps s2 * area in an int.
    const int64_t s2AreaX = static_cast<int64_t>(s2.x) * area, s2AreaY = static_cast<int64_t>(s2.y) * area;
    if (std::llabs(s2AreaX) > INT32_MAX || std::llabs(s2AreaY) > INT32_MAX) return false;
    // A covered pixel's edge values are all at least zero and sum to the area: its texel place is
    // a mean of the corners' places, so with every corner inside the picture all of them are.
    const bool allInside = std::min({s0.x, s1.x, s2.x}) >= 0 && std::max({s0.x, s1.x, s2.x}) < src->w &&
                           std::min({s0.y, s1.y, s2.y}) >= 0 && std::max({s0.y, s1.y, s2.y}) < src->h;
    const int lastX = src->w - 1, lastY = src->h - 1;
    // Per row, the covered pixels are one run: where all three edge values (plus their bias)
    // are at least zero, each a linear function of x.
    const int64_t bias[3] = {bias0, bias1, bias2};
    const int64_t step[3] = {d2d1y, d0d2y, d1d0y};
    const int64_t stepX = d2d1y * s2s0x + d0d2y * s2s1x, stepY = d2d1y * s2s0y + d0d2y * s2s1y;
    Stepper u, v;
    u.setStep(stepX, area);
    v.setStep(stepY, area);
    // Where each edge's value (plus its bias) turns negative along a row: floor(value / |step|),
    // the value growing by a fixed amount from row to row (so kept without a division a row).
    const int rowStep[3] = {d1d2x, d2d0x, d0d1x};
    Stepper edge[3];
    int64_t flatAt[3] = {0, 0, 0}; // the value of an edge without a step along the row
    for (int e = 0; e < 3; ++e) {
        const int64_t at0 = int64_t{e == 0 ? w0Row : e == 1 ? w1Row : w2Row} + bias[e];
        if (step[e] == 0) {
            flatAt[e] = at0;
        } else {
            edge[e].setStep(rowStep[e], static_cast<int>(std::llabs(step[e])));
            edge[e].start(at0);
        }
    }
    for (int y = 0; y < rect.h; ++y) {
        const int64_t w[3] = {w0Row, w1Row, w2Row};
        int64_t lo = 0, hi = rect.w; // [lo, hi)
        for (int e = 0; e < 3; ++e) {
            if (step[e] == 0) {
                if (flatAt[e] < 0) hi = lo;
                flatAt[e] += rowStep[e];
                continue;
            }
            if (step[e] > 0)
                lo = std::max<int64_t>(lo, -edge[e].q); // the first x with value + x * step >= 0
            else
                hi = std::min<int64_t>(hi, edge[e].q + 1);
            edge[e].next();
        }
        if (lo < hi) {
            const int64_t w0 = w[0] + lo * step[0], w1 = w[1] + lo * step[1];
            const int64_t nx = w0 * s2s0x + w1 * s2s1x + s2AreaX, ny = w0 * s2s0y + w1 * s2s1y + s2AreaY;
            u.start(nx);
            v.start(ny);
            bool inside = allInside;
            if (!inside) {
                // The texel places change linearly along the run: both ends inside the picture,
                // all of it is.
                const int64_t n = hi - 1 - lo;
                const int64_t endX = floorDiv(nx + n * stepX, area), endY = floorDiv(ny + n * stepY, area);
                inside = std::min<int64_t>(u.q, endX) >= 0 && std::max<int64_t>(u.q, endX) <= lastX &&
                         std::min<int64_t>(v.q, endY) >= 0 && std::max<int64_t>(v.q, endY) <= lastY;
            }
            sink.run(src, rect.y + y, rect.x + static_cast<int>(lo), static_cast<int>(hi - lo), u, v, inside);
        }
        w0Row += d1d2x;
        w1Row += d2d0x;
        w2Row += d0d1x;
    }
    return true;
}

} // namespace

const SdlRenderer::PicturePixels* SdlRenderer::picturePixels(SDL_Texture* tex) {
    auto it = _picturePixels.find(tex);
    if (it != _picturePixels.end()) return it->second.get();
    std::unique_ptr<PicturePixels>& kept = _picturePixels[tex];
    auto path = _picturePaths.find(tex);
    if (path == _picturePaths.end()) return nullptr;
    Uint32 format = 0;
    int w = 0, h = 0;
    if (SDL_QueryTexture(tex, &format, nullptr, &w, &h) != 0 || format != _pictureFormat) return nullptr;
    auto bytes = FileUtils::getInstance()->readFile(path->second);
    SDL_RWops* rw = bytes ? SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())) : nullptr;
    SDL_Surface* raw = rw ? IMG_Load_RW(rw, 1) : nullptr;
    if (!raw) return nullptr;
    // The same conversion SDL made when it made the texture from the picture.
    SDL_Surface* like = raw->format->format == format ? raw : SDL_ConvertSurfaceFormat(raw, format, 0);
    if (like && like->w == w && like->h == h && SDL_LockSurface(like) == 0) {
        kept = std::make_unique<PicturePixels>();
        kept->w = w;
        kept->h = h;
        kept->stride = w + 16; // (a row of a power-of-two width would map every texel column to one set)
        kept->pixels.resize(static_cast<size_t>(kept->stride) * static_cast<size_t>(h));
        for (int y = 0; y < h; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(like->pixels) +
                                                              static_cast<ptrdiff_t>(y) * like->pitch);
            std::copy(row, row + w, kept->pixels.begin() + static_cast<ptrdiff_t>(y) * kept->stride);
        }
        SDL_UnlockSurface(like);
    }
    if (like && like != raw) SDL_FreeSurface(like);
    SDL_FreeSurface(raw);
    return kept.get();
}

SDL_Texture* SdlRenderer::layoutTexture() {
    if (!_turnedTexture) {
        _turnedTexture = SDL_CreateTexture(_renderer, _pictureFormat, SDL_TEXTUREACCESS_STREAMING,
                                           kLayoutSide, kLayoutSide);
        if (!_turnedTexture) return nullptr;
        SDL_SetTextureScaleMode(_turnedTexture, SDL_ScaleModeNearest);
    }
    return _turnedTexture;
}

void SdlRenderer::foldTint(std::vector<Uint32>& pixels, const SDL_Color& tint) const {
    foldTint(pixels.data(), pixels.size(), tint);
}

void SdlRenderer::foldTint(Uint32* pixels, size_t count, const SDL_Color& tint) const {
    const bool tintColour = tint.r != 255 || tint.g != 255 || tint.b != 255, fade = tint.a != 255;
    if (!tintColour && !fade) return;
    const int* shift = _channelShift;
    Uint32* const last = pixels + count;
    if (!tintColour) {
        // Only faded: the alpha alone changes. Texels it fades to nothing blend to nothing.
        const int as = shift[3];
        const Uint32 am = 0xffu << as;
        const Uint32 mod = tint.a;
        for (Uint32* p = pixels; p != last; ++p) {
            const Uint32 a = (*p >> as & 0xffu) * mod / 255u;
            *p = a == 0 ? 0u : (*p & ~am) | a << as;
        }
        return;
    }
    const Uint32 mod[4] = {tint.r, tint.g, tint.b, tint.a};
    for (Uint32* p = pixels; p != last; ++p) {
        Uint32& px = *p;
        if (px == 0) continue;
        Uint32 out = 0;
        for (int c = 0; c < 4; ++c)
            out |= (((px >> shift[c]) & 0xffu) * mod[c] / 255u) << shift[c];
        px = out;
    }
}

bool SdlRenderer::drawTinted(SDL_Texture* tex, const SDL_Rect& s, const SDL_FRect& dst, const Color4B& tint) {
    if (_pictureTextures.count(tex) == 0 || s.w <= 0 || s.h <= 0) return false;
    const PicturePixels* src = picturePixels(tex);
    if (!src || s.x < 0 || s.y < 0 || s.x + s.w > src->w || s.y + s.h > src->h) return false;
    // Where SDL puts it: the destination truncated to whole pixels.
    const int dx = static_cast<int>(dst.x), dy = static_cast<int>(dst.y);
    const int dw = std::max(static_cast<int>(dst.w), 1), dh = std::max(static_cast<int>(dst.h), 1);
    const SDL_Rect whole{dx, dy, dw, dh};
    const SDL_Rect& clip = _surfaces.back().clips.back();
    const bool scaled = dw != s.w || dh != s.h;
    if (scaled) {
        // SDL stretches a part crossing the clip but not its surface's edge from a cropped part
        // of the picture; only the others are stretched whole (what is done here).
        int sw = _outputW, sh = _outputH;
        if (_surfaces.back().targetId >= 0) {
            const Target& t = _targets[_surfaces.back().targetId];
            sw = t.w;
            sh = t.h;
        }
        const bool inside =
            dx >= clip.x && dy >= clip.y && dx + dw <= clip.x + clip.w && dy + dh <= clip.y + clip.h;
        const bool crossesEdge = dx < 0 || dy < 0 || dx + dw > sw || dy + dh > sh;
        if (!inside && !crossesEdge) return false;
    }
    SDL_Rect shown{0, 0, 0, 0};
    if (!SDL_IntersectRect(&whole, &clip, &shown)) return true; // nothing shows, as with SDL
    if (shown.w > kLayoutSide || shown.h > kLayoutSide || !layoutTexture()) return false;
    const Uint32* from = src->pixels.data() + static_cast<ptrdiff_t>(s.y) * src->stride + s.x;
    int stride = src->stride;
    if (scaled) {
        // SDL stretches a scaled part linearly into a fresh surface of the part's format on every
        // copy (SDL_SoftStretchLinear), then blends that with the tint: here each size is
        // stretched by the same function once a frame (one blow's effect shows on every monster
        // it hits) and kept while it is drawn frame after frame.
        auto [it, fresh] = _stretches.try_emplace(ScaledKey{tex, s.x, s.y, s.w, s.h, 0, dw, dh});
        Stretch& st = it->second;
        if (fresh) {
            st.pixels.resize(static_cast<size_t>(dw) * static_cast<size_t>(dh));
            SDL_Surface* in = SDL_CreateRGBSurfaceWithFormatFrom(
                const_cast<Uint32*>(src->pixels.data()), src->w, src->h, 32, src->stride * 4, _pictureFormat);
            SDL_Surface* out =
                SDL_CreateRGBSurfaceWithFormatFrom(st.pixels.data(), dw, dh, 32, dw * 4, _pictureFormat);
            const bool ok = in && out && SDL_SoftStretchLinear(in, &s, out, nullptr) == 0;
            if (in) SDL_FreeSurface(in);
            if (out) SDL_FreeSurface(out);
            if (!ok) {
                _stretches.erase(it);
                return false;
            }
        }
        st.frame = _frame;
        from = st.pixels.data();
        stride = dw;
    }
    // The part of it that shows, the tint folded in as SDL applies it before blending; then one
    // unscaled copy through SDL's fast blitter instead of its modulating one.
    from += static_cast<ptrdiff_t>(shown.y - dy) * stride + (shown.x - dx);
    _op.pixels.resize(static_cast<size_t>(shown.w) * static_cast<size_t>(shown.h));
    for (int y = 0; y < shown.h; ++y)
        std::copy(from + static_cast<ptrdiff_t>(y) * stride,
                  from + static_cast<ptrdiff_t>(y) * stride + shown.w,
                  _op.pixels.begin() + static_cast<ptrdiff_t>(y) * shown.w);
    foldTint(_op.pixels, toColor(tint));
    _op.kind = SdlCall::Kind::PIXELS;
    _op.texture = _turnedTexture;
    _op.rect = SDL_Rect{0, 0, shown.w, shown.h};
    submit();
    _op.pixels.clear(); // (its buffer kept; later calls carry no pixels)
    setCopy(_turnedTexture, SDL_Rect{0, 0, shown.w, shown.h},
            SDL_FRect{static_cast<float>(shown.x), static_cast<float>(shown.y), static_cast<float>(shown.w),
                      static_cast<float>(shown.h)},
            SDL_BLENDMODE_BLEND);
    submit();
    ++_stats.tintedParts;
    return true;
}

bool SdlRenderer::drawTurnedPart(SDL_Texture* tex, const SDL_Vertex (&corners)[4]) {
    if (_pictureTextures.count(tex) == 0) return false;
    const SDL_Color tint = corners[0].color;
    for (const SDL_Vertex& c : corners)
        if (std::memcmp(&c.color, &tint, sizeof tint) != 0) return false;
    const PicturePixels* src = picturePixels(tex);
    if (!src) return false;
    // The points as SDL takes them: texels truncated, pixels truncated then doubled.
    SDL_Point s[4], d[4];
    for (int i = 0; i < 4; ++i) {
        s[i] = {static_cast<int>(corners[i].tex_coord.x * static_cast<float>(src->w)),
                static_cast<int>(corners[i].tex_coord.y * static_cast<float>(src->h))};
        d[i] = {static_cast<int>(corners[i].position.x) * 2, static_cast<int>(corners[i].position.y) * 2};
    }
    // What SDL would touch: the clip, within the surface drawn on.
    const Surface& here = _surfaces.back();
    SDL_Rect whole{0, 0, _outputW, _outputH};
    if (here.targetId >= 0) {
        const Target& t = _targets[here.targetId];
        whole = SDL_Rect{0, 0, t.w, t.h};
    }
    SDL_Rect limit{0, 0, 0, 0};
    if (!SDL_IntersectRect(&here.clips.back(), &whole, &limit)) return true;
    int minX = d[0].x, maxX = d[0].x, minY = d[0].y, maxY = d[0].y;
    for (const SDL_Point& p : d) {
        minX = std::min(minX, p.x);
        maxX = std::max(maxX, p.x);
        minY = std::min(minY, p.y);
        maxY = std::max(maxY, p.y);
    }
    SDL_Rect all{minX >> 1, minY >> 1, (maxX - minX) >> 1, (maxY - minY) >> 1};
    SDL_Rect box{0, 0, 0, 0};
    if (!SDL_IntersectRect(&all, &limit, &box)) return true; // nothing SDL would draw either
    if (_composeFrame) {
        // Laid out, the tint folded in, and blended straight into the frame.
        // Each run of pixels a triangle covers: its texels fetched, the tint folded in, blended
        // straight into the frame (the two triangles share no pixel).
        PixelCanvas* c = canvas();
        struct IntoCanvas {
            Uint32* pixels;
            int stride;
            Uint32 mods[4];                // the tint, byte by byte
            PixelCanvas::TexelWalk walk{}; // its steps stay the same along a triangle's rows
            void run(const PicturePixels* src, int y, int x, int n, const Stepper& u, const Stepper& v,
                     bool) {
                if (!walk.eightSet || walk.du != u.dq || walk.dur != u.dr || walk.dv != v.dq ||
                    walk.dvr != v.dr || walk.divisor != u.d) {
                    walk.src = PixelImage{src->pixels.data(), src->w, src->h, src->stride};
                    walk.du = u.dq;
                    walk.dur = u.dr;
                    walk.dv = v.dq;
                    walk.dvr = v.dr;
                    walk.divisor = u.d;
                    walk.setEightSteps();
                }
                walk.u = u.q;
                walk.ur = u.r;
                walk.v = v.q;
                walk.vr = v.r;
                PixelCanvas::blendWalk(pixels + static_cast<ptrdiff_t>(y) * stride + x, n, walk, mods);
            }
        };
        IntoCanvas into{c->pixels(), c->width(), {255, 255, 255, 255}};
        const Uint8 channel[4] = {tint.r, tint.g, tint.b, tint.a};
        for (int i = 0; i < 4; ++i)
            into.mods[_channelShift[i] / 8] = channel[i];
        {
            // The part's texels asked for from memory before they are walked across (measured:
            // the walk waits on their fetches otherwise).
            int tx0 = s[0].x, tx1 = s[0].x, ty0 = s[0].y, ty1 = s[0].y;
            for (const SDL_Point& p : s) {
                tx0 = std::min(tx0, p.x);
                tx1 = std::max(tx1, p.x);
                ty0 = std::min(ty0, p.y);
                ty1 = std::max(ty1, p.y);
            }
            tx0 = std::clamp(tx0, 0, src->w - 1);
            tx1 = std::clamp(tx1, 0, src->w - 1);
            ty0 = std::clamp(ty0, 0, src->h - 1);
            ty1 = std::clamp(ty1, 0, src->h - 1);
            for (int y = ty0; y <= ty1; ++y) {
                const Uint32* row = src->pixels.data() + static_cast<ptrdiff_t>(y) * src->stride;
                for (int x = tx0; x <= tx1; x += 16)
                    __builtin_prefetch(row + x);
                __builtin_prefetch(row + tx1);
            }
        }
        if (!layTriangle(src, s[0], s[1], s[2], d[0], d[1], d[2], limit, into) ||
            !layTriangle(src, s[0], s[2], s[3], d[0], d[2], d[3], limit, into))
            return false;
        ++_stats.turnedParts;
        if (here.targetId < 0) _screenDrawn = true;
        return true;
    }
    if (box.w > kLayoutSide || box.h > kLayoutSide) return false;
    if (!layoutTexture()) {
        _software = false; // no place to lay parts out: SDL draws them as before
        return false;
    }
    _op.pixels.assign(static_cast<size_t>(box.w) * static_cast<size_t>(box.h), 0u);
    IntoBox into{_op.pixels.data(), box};
    if (!layTriangle(src, s[0], s[1], s[2], d[0], d[1], d[2], limit, into) ||
        !layTriangle(src, s[0], s[2], s[3], d[0], d[2], d[3], limit, into))
        return false;
    // The tint as SDL applies it to each texel before blending: with it folded in here, the copy
    // blends through SDL's fast blitter instead of its modulating one.
    foldTint(_op.pixels, tint);
    ++_stats.turnedParts;
    _op.kind = SdlCall::Kind::PIXELS;
    _op.texture = _turnedTexture;
    _op.rect = SDL_Rect{0, 0, box.w, box.h};
    submit();
    _op.pixels.clear(); // (its buffer kept for the next part; later calls carry no pixels)
    setCopy(_turnedTexture, SDL_Rect{0, 0, box.w, box.h},
            SDL_FRect{static_cast<float>(box.x), static_cast<float>(box.y), static_cast<float>(box.w),
                      static_cast<float>(box.h)},
            SDL_BLENDMODE_BLEND);
    submit();
    return true;
}

// ---- composing ----

PixelCanvas* SdlRenderer::canvas() {
    const Surface& here = _surfaces.back();
    PixelCanvas* c = &_screen;
    if (here.targetId >= 0) {
        auto it = _targets.find(here.targetId);
        if (it != _targets.end() && it->second.canvas) c = it->second.canvas.get();
    }
    if (c == &_screen) fillPendingClear();
    c->setClip(here.clips.back());
    return c;
}

void SdlRenderer::fillPendingClear() {
    if (!_clearPending) return;
    _clearPending = false;
    _screen.setClip(_clearRect);
    _screen.fill(_clearRect, _clearColour, PixelCanvas::Blend::NONE);
}

bool SdlRenderer::copyCoversPendingClear(const PixelImage& img) const {
    if (!_clearPending || _surfaces.back().targetId >= 0 || _op.blend != SDL_BLENDMODE_NONE) return false;
    // An unscaled copy without blending writes every pixel where it shows and its part has texels.
    const SDL_Rect& s = _op.rect;
    const int dx = static_cast<int>(_op.dst.x), dy = static_cast<int>(_op.dst.y);
    const int dw = static_cast<int>(_op.dst.w), dh = static_cast<int>(_op.dst.h);
    if (dw != s.w || dh != s.h || s.x < 0 || s.y < 0 || s.x + s.w > img.w || s.y + s.h > img.h) return false;
    const SDL_Rect& clip = _surfaces.back().clips.back();
    const SDL_Rect& r = _clearRect;
    auto holds = [&r](int x, int y, int w, int h) {
        return x <= r.x && y <= r.y && x + w >= r.x + r.w && y + h >= r.y + r.h;
    };
    return holds(dx, dy, dw, dh) && holds(clip.x, clip.y, clip.w, clip.h);
}

void SdlRenderer::resizeCanvas(PixelCanvas& c, int w, int h) {
    if (c.width() != w || c.height() != h) { // SDL drawing on it lets go of it first
        auto it = _sdlOnCanvas.find(&c);
        if (it != _sdlOnCanvas.end()) {
            for (auto& [ours, copy] : it->second.textures)
                SDL_DestroyTexture(copy);
            if (it->second.renderer) SDL_DestroyRenderer(it->second.renderer);
            _sdlOnCanvas.erase(it);
        }
    }
    c.resize(w, h);
}

void SdlRenderer::keepPixels(SDL_Texture* tex, SDL_Surface* surf) {
    Uint32 format = 0;
    int w = 0, h = 0;
    if (SDL_QueryTexture(tex, &format, nullptr, &w, &h) != 0 || SDL_BYTESPERPIXEL(format) != 4) return;
    // The same conversion SDL made when it made the texture from the surface (one without alpha
    // gets an opaque alpha: it blends as a copy, as SDL copies a texture without alpha).
    format = _pictureFormat;
    SDL_Surface* like = surf->format->format == format ? surf : SDL_ConvertSurfaceFormat(surf, format, 0);
    if (like && like->w == w && like->h == h && SDL_LockSurface(like) == 0) {
        auto kept = std::make_unique<PicturePixels>();
        kept->w = w;
        kept->h = h;
        kept->stride = w + 16; // (a row of a power-of-two width would map every texel column to one set)
        kept->pixels.resize(static_cast<size_t>(kept->stride) * static_cast<size_t>(h));
        for (int y = 0; y < h; ++y) {
            const auto* row = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(like->pixels) +
                                                              static_cast<ptrdiff_t>(y) * like->pitch);
            std::copy(row, row + w, kept->pixels.begin() + static_cast<ptrdiff_t>(y) * kept->stride);
        }
        SDL_UnlockSurface(like);
        _picturePixels[tex] = std::move(kept);
    }
    if (like && like != surf) SDL_FreeSurface(like);
}

bool SdlRenderer::imageOf(SDL_Texture* tex, PixelImage* out) {
    if (!tex) return false;
    auto target = _targetIds.find(tex);
    if (target != _targetIds.end()) {
        auto it = _targets.find(target->second);
        if (it == _targets.end() || !it->second.texture) return false;
        Target& t = it->second;
        if (!t.inCanvas && t.inTexture) {
            // Drawn by SDL on a frame that was not composed: its pixels are read back once.
            if (!t.canvas) t.canvas = std::make_unique<PixelCanvas>(_pictureFormat);
            resizeCanvas(*t.canvas, t.w, t.h);
            SDL_SetRenderTarget(_renderer, t.texture);
            const bool read =
                SDL_RenderReadPixels(_renderer, nullptr, _pictureFormat, t.canvas->pixels(), t.w * 4) == 0;
            SDL_SetRenderTarget(_renderer, nullptr);
            if (!read) return false;
            t.inCanvas = true;
        }
        if (!t.canvas || t.canvas->width() != t.w || t.canvas->height() != t.h) return false;
        *out = t.canvas->image();
        return true;
    }
    const PicturePixels* p = nullptr;
    auto kept = _picturePixels.find(tex);
    if (kept != _picturePixels.end())
        p = kept->second.get();
    else if (_pictureTextures.count(tex) > 0)
        p = picturePixels(tex);
    if (!p) return false;
    *out = PixelImage{p->pixels.data(), p->w, p->h, p->stride};
    return true;
}

void SdlRenderer::forgetTexture(SDL_Texture* tex) {
    _picturePixels.erase(tex);
    for (auto& [c, on] : _sdlOnCanvas) {
        auto it = on.textures.find(tex);
        if (it == on.textures.end()) continue;
        SDL_DestroyTexture(it->second);
        on.textures.erase(it);
    }
    std::erase_if(_stretches, [tex](const auto& kv) { return kv.first.texture == tex; });
}

void SdlRenderer::compose() {
    switch (_op.kind) {
    case SdlCall::Kind::TARGET: // the canvas follows the surface drawn on
    case SdlCall::Kind::CLIP:   // and its clip
    case SdlCall::Kind::PIXELS:
        return;
    case SdlCall::Kind::CLEAR: {
        PixelCanvas* c = canvas();
        c->clear(_op.color);
        return;
    }
    case SdlCall::Kind::FILL: {
        if (_surfaces.back().targetId < 0) _screenDrawn = true;
        // As SDL's software renderer takes a rectangle: truncated, at least a pixel.
        const SDL_Rect r{static_cast<int>(_op.dst.x), static_cast<int>(_op.dst.y),
                         std::max(static_cast<int>(_op.dst.w), 1), std::max(static_cast<int>(_op.dst.h), 1)};
        canvas()->fill(r, _op.color,
                       _op.blend == SDL_BLENDMODE_NONE ? PixelCanvas::Blend::NONE
                                                       : PixelCanvas::Blend::BLEND);
        return;
    }
    case SdlCall::Kind::COPY:
        if (_surfaces.back().targetId < 0) _screenDrawn = true;
        composeCopy();
        return;
    case SdlCall::Kind::GEOMETRY:
        if (_surfaces.back().targetId < 0) _screenDrawn = true;
        composeWithSdl();
        return;
    }
}

void SdlRenderer::composeCopy() {
    PixelImage img;
    if (_op.angle != 0.0 || (_op.blend != SDL_BLENDMODE_BLEND && _op.blend != SDL_BLENDMODE_NONE) ||
        !imageOf(_op.texture, &img)) {
        composeWithSdl();
        return;
    }
    if (copyCoversPendingClear(img)) _clearPending = false; // (the copy covers the clear colour)
    PixelCanvas* c = canvas();
    const SDL_Rect s = _op.rect;
    // Where SDL's software renderer puts it: the destination truncated to whole pixels.
    const int dx = static_cast<int>(_op.dst.x), dy = static_cast<int>(_op.dst.y);
    const int dw = static_cast<int>(_op.dst.w), dh = static_cast<int>(_op.dst.h);
    if (dw <= 0 || dh <= 0 || s.w <= 0 || s.h <= 0) return;
    const PixelCanvas::Blend blend =
        _op.blend == SDL_BLENDMODE_NONE ? PixelCanvas::Blend::NONE : PixelCanvas::Blend::BLEND;
    const PixelCanvas::Tint tint{_op.color.r, _op.color.g, _op.color.b, _op.color.a};
    if (!tint.none()) ++_stats.tintedParts;
    if (dw == s.w && dh == s.h) {
        c->copy(img, s, dx, dy, blend, tint, _op.flip);
        return;
    }
    // Scaled: SDL stretches the whole part linearly to the destination's size, then blits that
    // (mirrored first when it is), unless the copy, unmirrored, crosses a clip inside the output:
    // SDL then stretches a part of the part, which is left to it.
    const SDL_Rect& clip = c->clip();
    const bool inside =
        dx >= clip.x && dy >= clip.y && dx + dw <= clip.x + clip.w && dy + dh <= clip.y + clip.h;
    const bool crossesEdge = dx < 0 || dy < 0 || dx + dw > c->width() || dy + dh > c->height();
    const bool partInside = s.x >= 0 && s.y >= 0 && s.x + s.w <= img.w && s.y + s.h <= img.h;
    SDL_ScaleMode mode = SDL_ScaleModeNearest; // (render targets)
    SDL_GetTextureScaleMode(_op.texture, &mode);
    if ((!inside && !crossesEdge && _op.flip == 0) || !partInside || mode != SDL_ScaleModeLinear) {
        composeWithSdl();
        return;
    }
    SDL_Rect shown{0, 0, 0, 0};
    const SDL_Rect whole{dx, dy, dw, dh};
    if (!SDL_IntersectRect(&whole, &clip, &shown)) return; // nothing shows
    // Pictures and texts do not change: each size is stretched once and kept while it is drawn
    // frame after frame. A target is stretched on each copy.
    const bool keep = _picturePixels.count(_op.texture) > 0;
    std::vector<Uint32>* pixels = &_stretchScratch;
    bool make = true;
    if (keep) {
        auto [it, fresh] =
            _stretches.try_emplace(ScaledKey{_op.texture, s.x, s.y, s.w, s.h, _op.flip, dw, dh});
        it->second.frame = _frame;
        pixels = &it->second.pixels;
        make = fresh;
    }
    if (make) {
        pixels->resize(static_cast<size_t>(dw) * static_cast<size_t>(dh));
        SDL_Surface* in = SDL_CreateRGBSurfaceWithFormatFrom(const_cast<Uint32*>(img.pixels), img.w, img.h,
                                                             32, img.stride * 4, _pictureFormat);
        SDL_Surface* out =
            SDL_CreateRGBSurfaceWithFormatFrom(pixels->data(), dw, dh, 32, dw * 4, _pictureFormat);
        const bool ok = in && out && SDL_SoftStretchLinear(in, &s, out, nullptr) == 0;
        if (in) SDL_FreeSurface(in);
        if (out) SDL_FreeSurface(out);
        if (!ok) {
            if (keep) _stretches.erase(ScaledKey{_op.texture, s.x, s.y, s.w, s.h, _op.flip, dw, dh});
            composeWithSdl();
            return;
        }
        // A mirrored copy is the stretched part mirrored pixel for pixel.
        if (_op.flip & SDL_FLIP_HORIZONTAL)
            for (int y = 0; y < dh; ++y) {
                auto row = pixels->begin() + static_cast<ptrdiff_t>(y) * dw;
                std::reverse(row, row + dw);
            }
        if (_op.flip & SDL_FLIP_VERTICAL)
            for (int y = 0; y < dh / 2; ++y)
                std::swap_ranges(pixels->begin() + static_cast<ptrdiff_t>(y) * dw,
                                 pixels->begin() + static_cast<ptrdiff_t>(y + 1) * dw,
                                 pixels->begin() + static_cast<ptrdiff_t>(dh - 1 - y) * dw);
    }
    c->copy(PixelImage{pixels->data(), dw, dh, dw}, SDL_Rect{0, 0, dw, dh}, dx, dy, blend, tint);
}

void SdlRenderer::composeWithSdl() {
    PixelCanvas* c = canvas();
    SdlOnCanvas& on = _sdlOnCanvas[c];
    if (on.renderer && on.generation != c->generation()) {
        for (auto& [ours, copy] : on.textures)
            SDL_DestroyTexture(copy);
        on.textures.clear();
        SDL_DestroyRenderer(on.renderer);
        on.renderer = nullptr;
    }
    if (!on.renderer) {
        SDL_Surface* surf = c->surface();
        on.renderer = surf ? SDL_CreateSoftwareRenderer(surf) : nullptr;
        on.generation = c->generation();
        if (!on.renderer) {
            logWarning("SdlRenderer: cannot draw into the composed frame: %s", SDL_GetError());
            return;
        }
    }
    SDL_Texture* ours = _op.texture;
    SDL_Texture* theirs = nullptr;
    if (ours) {
        PixelImage img;
        if (!imageOf(ours, &img)) return; // nothing to draw it from
        auto it = on.textures.find(ours);
        const bool target = _targetIds.count(ours) > 0; // its pixels change: uploaded on each use
        if (it == on.textures.end()) {
            theirs = SDL_CreateTexture(on.renderer, _pictureFormat, SDL_TEXTUREACCESS_STATIC, img.w, img.h);
            if (!theirs) return;
            SDL_ScaleMode mode = SDL_ScaleModeLinear;
            SDL_GetTextureScaleMode(ours, &mode);
            SDL_SetTextureScaleMode(theirs, mode);
            SDL_UpdateTexture(theirs, nullptr, img.pixels, img.stride * 4);
            on.textures[ours] = theirs;
        } else {
            theirs = it->second;
            if (target) SDL_UpdateTexture(theirs, nullptr, img.pixels, img.stride * 4);
        }
    }
    const SDL_Rect& clip = c->clip();
    SDL_RenderSetClipRect(on.renderer, &clip);
    _op.texture = theirs;
    perform(on.renderer, _op);
    _op.texture = ours;
    SDL_RenderFlush(on.renderer);
    ++_stats.drawCalls;
    ++_stats.sdlComposed;
}

SDL_Texture* SdlRenderer::frameTexture(int w, int h) {
    // An output without alpha in the canvas's channel layout takes the pixels as they are (its
    // copy is then a plain copy of rows); any other is converted on the copy.
    Uint32 format = _pictureFormat;
    if (_outputFormat == SDL_PIXELFORMAT_XRGB8888 && _pictureFormat == SDL_PIXELFORMAT_ARGB8888)
        format = SDL_PIXELFORMAT_XRGB8888;
    if (_outputFormat == SDL_PIXELFORMAT_XBGR8888 && _pictureFormat == SDL_PIXELFORMAT_ABGR8888)
        format = SDL_PIXELFORMAT_XBGR8888;
    int tw = 0, th = 0;
    Uint32 tf = 0;
    if (_frameTexture && (SDL_QueryTexture(_frameTexture, &tf, nullptr, &tw, &th) != 0 || tw != w ||
                          th != h || tf != format)) {
        if (_frameLocked) SDL_UnlockTexture(_frameTexture);
        _frameLocked = false;
        if (_screen.drawsIntoLentMemory()) resizeCanvas(_screen, 0, 0); // (its memory goes)
        SDL_DestroyTexture(_frameTexture);
        _frameTexture = nullptr;
    }
    if (!_frameTexture) {
        _frameTexture = SDL_CreateTexture(_renderer, format, SDL_TEXTUREACCESS_STREAMING, w, h);
        if (!_frameTexture) {
            logWarning("SdlRenderer: cannot make the composed frame's texture: %s", SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureScaleMode(_frameTexture, SDL_ScaleModeNearest);
    }
    return _frameTexture;
}

bool SdlRenderer::composeInFrameTexture(int w, int h) {
    SDL_Texture* t = frameTexture(w, h);
    if (!t) return false;
    if (!_frameLocked) {
        void* memory = nullptr;
        int pitch = 0;
        if (SDL_LockTexture(t, nullptr, &memory, &pitch) != 0) return false;
        if (!memory || pitch != w * 4 || reinterpret_cast<uintptr_t>(memory) % alignof(Uint32) != 0) {
            SDL_UnlockTexture(t);
            return false;
        }
        _frameLocked = true;
        // The frame's pixels are composed in the texture itself: no upload when it is shown.
        _screen.drawInto(static_cast<Uint32*>(memory), w, h);
    }
    return true;
}

void SdlRenderer::presentCanvas() {
    fillPendingClear();
    const int w = _screen.width(), h = _screen.height();
    if (w <= 0 || h <= 0) return;
    const bool inTexture = _frameLocked && _screen.drawsIntoLentMemory();
    if (!inTexture && !frameTexture(w, h)) return;
    const bool composing = _composeFrame;
    _composeFrame = false; // these go to SDL
    submitTarget(nullptr);
    submitClip(nullptr);
    _op.kind = SdlCall::Kind::PIXELS;
    _op.texture = _frameTexture;
    _op.rect = SDL_Rect{0, 0, w, h};
    if (_callLog)
        _op.pixels.assign(_screen.pixels(),
                          _screen.pixels() + static_cast<size_t>(w) * static_cast<size_t>(h));
    if (_frameLocked) {
        SDL_UnlockTexture(_frameTexture);
        _frameLocked = false;
    }
    if (_callLog) {
        submitToSdl();
        _op.pixels.clear();
    } else if (!inTexture) {
        SDL_UpdateTexture(_frameTexture, nullptr, _screen.pixels(), w * 4);
    }
    setCopy(_frameTexture, SDL_Rect{0, 0, w, h},
            SDL_FRect{0.f, 0.f, static_cast<float>(w), static_cast<float>(h)}, SDL_BLENDMODE_NONE);
    submitToSdl();
    _composeFrame = composing;
}

} // namespace engine
