#pragma once
// A frame (or a render target) composed on the processor, pixel by pixel, with the arithmetic of
// SDL's own software blitters, so that what is composed here looks as SDL's software renderer
// would have drawn it call by call:
// - a plain blended copy (straight alpha, no colour or alpha modulation) rounds as SDL's fast
//   blitter between like formats: each channel (s * a >> 8) + (d * (255 - a) >> 8), alpha
//   (a * 255 >> 8) + (da * (255 - a) >> 8); fully transparent texels leave the pixel alone and
//   fully opaque ones replace it;
// - a tinted or faded copy rounds as SDL's modulating blitter: the texel times the tint, / 255;
//   premultiplied by its alpha when that is below 255; then s + d * (255 - a) / 255;
// - a blended fill as SDL's blended fill: the colour premultiplied, then c + d * (255 - a) / 255.
// The buffer is in a 32-bit format with its alpha in the top byte (ARGB8888 or ABGR8888), the
// format pictures are kept in; drawing is limited to a clip rectangle inside it.

#include <SDL.h>

#include <cstdint>
#include <vector>

namespace engine {

// A view of 32-bit pixels, rows `stride` pixels apart.
struct PixelImage {
    const Uint32* pixels = nullptr;
    int w = 0, h = 0, stride = 0;
};

class PixelCanvas {
public:
    enum class Blend { NONE, BLEND };
    // A colour and alpha modulation as SDL applies it to a texture's copy (white: none).
    struct Tint {
        Uint8 r = 255, g = 255, b = 255, a = 255;
        [[nodiscard]] bool none() const { return r == 255 && g == 255 && b == 255 && a == 255; }
    };

    // Formats a canvas can be in: 32 bits, alpha in the top byte.
    [[nodiscard]] static bool supports(Uint32 format);

    explicit PixelCanvas(Uint32 format = SDL_PIXELFORMAT_ARGB8888);
    ~PixelCanvas();
    PixelCanvas(const PixelCanvas&) = delete;
    PixelCanvas& operator=(const PixelCanvas&) = delete;

    // Another format keeps nothing of what was drawn (the canvas becomes empty).
    void setFormat(Uint32 format);
    // A new size keeps nothing of what was drawn; the clip becomes the whole canvas. A canvas
    // drawing into memory it was lent gets its own again.
    void resize(int w, int h);
    // From now on draws into memory it does not own: w x h pixels, rows w apart, kept alive by
    // the lender while drawn into (its pixels are what the canvas holds; lent again the same, the
    // canvas stays as it is). The clip becomes the whole canvas.
    void drawInto(Uint32* memory, int w, int h);
    [[nodiscard]] bool drawsIntoLentMemory() const { return _lent; }
    [[nodiscard]] int width() const { return _w; }
    [[nodiscard]] int height() const { return _h; }
    [[nodiscard]] Uint32 format() const { return _format; }
    [[nodiscard]] Uint32* pixels() { return _data; }
    [[nodiscard]] const Uint32* pixels() const { return _data; }
    [[nodiscard]] PixelImage image() const { return {_data, _w, _h, _w}; }
    // Changes whenever the pixels move in memory (a resize, other memory lent), so a view of them
    // can tell it is old.
    [[nodiscard]] unsigned generation() const { return _generation; }
    // The canvas as an SDL surface sharing its pixels (made when first asked, kept until a resize).
    SDL_Surface* surface();

    // Drawing stays inside r (intersected with the canvas).
    void setClip(const SDL_Rect& r);
    [[nodiscard]] const SDL_Rect& clip() const { return _clip; }

    // The whole canvas, whatever the clip.
    void clear(const SDL_Color& c);
    void fill(const SDL_Rect& r, const SDL_Color& c, Blend blend);
    // The part `part` of src copied unscaled with its top-left at (dx, dy), within the clip,
    // mirrored as flip says (SDL_FLIP_HORIZONTAL / SDL_FLIP_VERTICAL, within the part). What of
    // the part lies outside src is not drawn (and what it would have covered stays).
    void copy(const PixelImage& src, const SDL_Rect& part, int dx, int dy, Blend blend, const Tint& tint,
              int flip = 0);

    // Packs a colour into the canvas's format.
    [[nodiscard]] Uint32 pack(const SDL_Color& c) const;
    // The shifts of the red, green and blue channels in a pixel.
    [[nodiscard]] int redShift() const { return _shift[0]; }
    [[nodiscard]] int greenShift() const { return _shift[1]; }
    [[nodiscard]] int blueShift() const { return _shift[2]; }

    // A walk across a picture's texels along a row of pixels (a turned part's run): each pixel
    // takes the texel at (u, v), both places kept as a quotient and a remainder of one divisor and
    // stepped by a fixed amount from pixel to pixel; places off the picture take its edge.
    struct TexelWalk {
        PixelImage src;
        int u = 0, ur = 0, du = 0,
            dur = 0; // the first pixel's place and the step, remainders in [0, divisor)
        int v = 0, vr = 0, dv = 0, dvr = 0;
        int divisor = 1; // below 2^30
        // Worked out from the steps by setEightSteps (eightSet false: not yet; once for all the runs
        // with the same steps saves blendWalk doing it on every run): each of the first eight
        // pixels' place past the first's (quotient and remainder), and the step over eight pixels.
        bool eightSet = false;
        int du8 = 0, dur8 = 0, dv8 = 0, dvr8 = 0;
        int uLane[8] = {}, urLane[8] = {}, vLane[8] = {}, vrLane[8] = {};
        void setEightSteps();
    };

    // The row operations, on n pixels (also used on their own by the renderer).
    static void blendRow(Uint32* d, const Uint32* s, int n);
    // The walk's texels for n pixels, each byte times its modulation / 255 rounded down (lowest
    // byte first; all 255: as they are), blended into d as blendRow blends.
    static void blendWalk(Uint32* d, int n, const TexelWalk& walk, const Uint32 (&byteMods)[4]);
    void modulatedRow(Uint32* d, const Uint32* s, int n, Blend blend, const Tint& tint) const;

private:
    Uint32 _format;
    int _shift[3] = {16, 8, 0}; // red, green, blue
    int _w = 0, _h = 0;
    std::vector<Uint32> _pixels; // its own memory
    Uint32* _data = nullptr;     // where it draws: its own memory or memory lent to it
    bool _lent = false;
    SDL_Rect _clip{0, 0, 0, 0};
    unsigned _generation = 0;
    SDL_Surface* _surface = nullptr;
    std::vector<Uint32> _row; // a mirrored row (its buffer reused)
};

} // namespace engine
