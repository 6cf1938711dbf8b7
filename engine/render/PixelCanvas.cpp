/*
 * Draws into one block of 32-bit pixels, either the canvas's own or memory lent to it, by way of
 * resize or drawInto, which also reset the clip. Fills and copies cut their area to the clip
 * first, and a copy then hands each remaining row to a row operation chosen by tint and blend
 * mode. Those row operations know nothing of the clip, so whoever calls them directly must stay
 * inside the buffer. Each works through wide blocks first and finishes with single pixels, and the
 * wide and single forms must round alike, or a pixel's colour would depend on its place in the
 * row.
 */
#include "engine/render/PixelCanvas.h"

#include <algorithm>
#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
// The target attribute and the processor query used below belong to GCC and Clang, hence the
// compiler test. The macro only compiles the wide rows in; hasAvx2 decides at run time whether
// they are called.
#define PANDA_AVX2_ROWS 1 // rows also blended eight pixels at a time where the processor can
#endif

namespace engine {

namespace {

// x / 255 rounded down, for x up to 255 * 255.
inline Uint32 div255(Uint32 x) {
    // Exact without a division: 254 gives 255 >> 8 = 0, 255 gives 256 >> 8 = 1, and 65025 gives
    // (65025 + 1 + 254) >> 8 = 255.
    return (x + 1 + (x >> 8)) >> 8;
}

// A texel blended over a pixel as SDL's fast blitter does between like formats.
inline Uint32 blendPixel(Uint32 s, Uint32 d) {
    const Uint32 a = s >> 24;
    // The two ends need their own cases because >> 8 divides by 256: a pixel byte of 200 under
    // alpha 0 would become 200 * 255 >> 8 = 199, and an opaque 255 would become 254.
    if (a == 0) return d;
    if (a == 255) return s;
    const Uint32 ia = 255 - a;
    // Alpha is weighed by 255 where the colours are weighed by a. With a = 128 over an opaque
    // pixel this gives 127 + 126 = 253.
    Uint32 out = ((a * 255 >> 8) + ((d >> 24) * ia >> 8)) << 24;
    // The two weights add up to 255, so a channel's sum stays at or below 254 and cannot carry
    // into the next byte.
    for (int sh = 0; sh < 24; sh += 8)
        out |= (((s >> sh & 255u) * a >> 8) + ((d >> sh & 255u) * ia >> 8)) << sh;
    return out;
}

// The modulation of each byte of a pixel (lowest first).
struct ByteMods {
    // Indexed by byte position, not by colour, so the same arithmetic serves both channel orders;
    // m[3] is alpha in either.
    Uint32 m[4];
};

// A texel modulated, then blended (or not) over a pixel, as SDL's modulating blitter does.
inline Uint32 modulatedPixel(Uint32 s, Uint32 d, const ByteMods& mod, bool blend) {
    // Modulation comes first, so the alpha that weighs the blend is the tinted one: texel alpha
    // 255 under modulation 128 blends with a = 128.
    Uint32 c[4];
    for (int i = 0; i < 4; ++i)
        c[i] = div255((s >> (i * 8) & 255u) * mod.m[i]);
    if (!blend) return c[0] | c[1] << 8 | c[2] << 16 | c[3] << 24;
    const Uint32 a = c[3], ia = 255 - a;
    Uint32 out = (a + div255((d >> 24) * ia)) << 24;
    for (int i = 0; i < 3; ++i) {
        // A colour byte of 200 at alpha 128 becomes 100, and over a pixel byte of 100 the sum is
        // 100 + 49 = 149. At alpha 0 this term is 0 and the pixel's own term is d * 255 / 255 = d,
        // so the pixel is unchanged.
        const Uint32 pre = a < 255 ? div255(c[i] * a) : c[i];
        out |= (pre + div255((d >> (i * 8) & 255u) * ia)) << (i * 8);
    }
    return out;
}

#if defined(__SSE2__)
// div255 on eight 16-bit lanes. The largest product, 65025, grows to 65280 on the way, which still
// fits an unsigned lane; a larger input could wrap.
inline __m128i div255x8(__m128i x) {
    const __m128i one = _mm_set1_epi16(1);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, one), _mm_srli_epi16(x, 8)), 8);
}
inline __m128i alphaOf(__m128i px16) { // each pixel's alpha in all four of its lanes
    return _mm_shufflehi_epi16(_mm_shufflelo_epi16(px16, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
}
#endif

#if defined(PANDA_AVX2_ROWS)
bool hasAvx2() {
    // The static asks the processor once, on the first call. Functions carrying the avx2 target
    // may be entered only after this has returned true, since their instructions do not exist on
    // older processors.
    static const bool has = __builtin_cpu_supports("avx2");
    return has;
}

__attribute__((target("avx2"))) inline __m256i div255x16(__m256i x) {
    const __m256i one = _mm256_set1_epi16(1);
    return _mm256_srli_epi16(_mm256_add_epi16(_mm256_add_epi16(x, one), _mm256_srli_epi16(x, 8)), 8);
}
// Expects pixels already widened to 16-bit lanes, where alpha is lane 3 of every four. The
// shuffles stay within each 128-bit half, so each pixel receives its own alpha.
__attribute__((target("avx2"))) inline __m256i alphaOf16(__m256i px16) {
    return _mm256_shufflehi_epi16(_mm256_shufflelo_epi16(px16, _MM_SHUFFLE(3, 3, 3, 3)),
                                  _MM_SHUFFLE(3, 3, 3, 3));
}

// Eight texels blended over eight pixels at d (what blendRow does to them). Masked, only the
// lanes of `lanes` are read and written (the others' texels must be see-through).
template <bool kMasked = false>
__attribute__((target("avx2"))) inline void blend8(Uint32* d, __m256i sv, __m256i lanes = __m256i{}) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i amask = _mm256_set1_epi32(static_cast<int>(0xff000000u));
    const __m256i ff16 = _mm256_set1_epi16(0xff);
    // Together with alphaLanes this builds the multiplier (a, a, a, 255) for each pixel, so one
    // multiplication yields both s * a for the colours and a * 255 for alpha, as in blendPixel.
    // The set call lists the highest lane first, which is why the alpha entry leads each group.
    const __m256i rgbLanes = _mm256_set_epi16(0, -1, -1, -1, 0, -1, -1, -1, 0, -1, -1, -1, 0, -1, -1, -1);
    const __m256i alphaLanes = _mm256_set_epi16(255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0);
    {
        const __m256i sa = _mm256_and_si256(sv, amask);
        const __m256i clear = _mm256_cmpeq_epi32(sa, zero);
        if (_mm256_movemask_epi8(clear) == -1) return; // nothing of it shows
        const __m256i solid = _mm256_cmpeq_epi32(sa, amask);
        // The shortcut is kept out of the masked form because its plain store writes all eight
        // pixels, whatever the mask says.
        if (!kMasked && _mm256_movemask_epi8(solid) == -1) { // it covers what is beneath
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), sv);
            return;
        }
        const __m256i dv = kMasked ? _mm256_maskload_epi32(reinterpret_cast<const int*>(d), lanes)
                                   : _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d));
        // Unpacking works inside each 128-bit half, and so does the packing further down, so the
        // pixels come back in their original order.
        const __m256i slo = _mm256_unpacklo_epi8(sv, zero), shi = _mm256_unpackhi_epi8(sv, zero);
        const __m256i alo = alphaOf16(slo), ahi = alphaOf16(shi);
        const __m256i mlo = _mm256_or_si256(_mm256_and_si256(alo, rgbLanes), alphaLanes);
        const __m256i mhi = _mm256_or_si256(_mm256_and_si256(ahi, rgbLanes), alphaLanes);
        // Products up to 65025 use the whole 16-bit lane, so the shift has to be the logical one.
        // The xor with 255 gives 255 - a without a subtraction.
        const __m256i lo = _mm256_add_epi16(
            _mm256_srli_epi16(_mm256_mullo_epi16(slo, mlo), 8),
            _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(dv, zero), _mm256_xor_si256(alo, ff16)),
                              8));
        const __m256i hi = _mm256_add_epi16(
            _mm256_srli_epi16(_mm256_mullo_epi16(shi, mhi), 8),
            _mm256_srli_epi16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(dv, zero), _mm256_xor_si256(ahi, ff16)),
                              8));
        __m256i out = _mm256_packus_epi16(lo, hi);
        // The blended result is kept only where alpha is neither 0 nor 255. See-through lanes put
        // back dv and opaque ones take sv, matching the early returns of blendPixel.
        out = _mm256_or_si256(_mm256_andnot_si256(_mm256_or_si256(clear, solid), out),
                              _mm256_or_si256(_mm256_and_si256(clear, dv), _mm256_and_si256(solid, sv)));
        if (kMasked)
            _mm256_maskstore_epi32(reinterpret_cast<int*>(d), lanes, out);
        else
            _mm256_storeu_si256(reinterpret_cast<__m256i*>(d), out);
    }
}

// blendRow eight pixels at a time; returns how many it did (a multiple of eight).
__attribute__((target("avx2"))) int blendRow8(Uint32* d, const Uint32* s, int n) {
    int i = 0;
    // Stops before a block that would run past n. For n = 13 it returns 8, and blendRow goes on
    // from pixel 8.
    for (; i + 8 <= n; i += 8)
        blend8(d + i, _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i)));
    return i;
}

// One place of a walk in eight lanes, eight pixels apart: each lane's quotient and remainder.
struct Places8 {
    // One axis of a walk: q and r are the current places, dq and dr the step over eight pixels,
    // and last the highest texel index the axis may use.
    __m256i q, r, dq, dr, last;
};

// The first eight pixels' places of one axis of a walk (lanes: each pixel's past the first's),
// and its step over eight pixels.
__attribute__((target("avx2"))) inline Places8 places8(int q, int r, const int (&laneQ)[8],
                                                       const int (&laneR)[8], int dq8, int dr8,
                                                       __m256i divisorLess1, __m256i divisor, int last) {
    Places8 p;
    // Both remainders are below the divisor, which is itself below 2^30, so the sum fits a signed
    // lane and at most one divisor has to come out of it.
    p.r = _mm256_add_epi32(_mm256_set1_epi32(r), _mm256_loadu_si256(reinterpret_cast<const __m256i*>(laneR)));
    const __m256i carry = _mm256_cmpgt_epi32(p.r, divisorLess1);
    // The comparison gives -1 where it holds, so subtracting carry adds one. With divisor 10,
    // remainder 7 and lane remainder 6, the sum 13 becomes quotient + 1 and remainder 3.
    p.q = _mm256_sub_epi32(
        _mm256_add_epi32(_mm256_set1_epi32(q), _mm256_loadu_si256(reinterpret_cast<const __m256i*>(laneQ))),
        carry);
    p.r = _mm256_sub_epi32(p.r, _mm256_and_si256(carry, divisor));
    p.dq = _mm256_set1_epi32(dq8);
    p.dr = _mm256_set1_epi32(dr8);
    p.last = _mm256_set1_epi32(last);
    return p;
}

// Moves all eight lanes on by eight pixels. It relies on r and dr both lying in [0, divisor) and
// leaves r in that range for the next call.
__attribute__((target("avx2"))) inline void step8(Places8& p, __m256i divisor, __m256i divisorLess1) {
    p.r = _mm256_add_epi32(p.r, p.dr);
    const __m256i carry = _mm256_cmpgt_epi32(p.r, divisorLess1); // -1 where it reached the divisor
    p.q = _mm256_sub_epi32(_mm256_add_epi32(p.q, p.dq), carry);
    p.r = _mm256_sub_epi32(p.r, _mm256_and_si256(carry, divisor));
}

__attribute__((target("avx2"))) inline __m256i clamped8(const Places8& p) {
    // Only the fetched index is clamped, never the stored place, so a walk that starts off the
    // picture still enters it at the right pixel.
    return _mm256_min_epi32(_mm256_max_epi32(p.q, _mm256_setzero_si256()), p.last);
}

// Each byte of eight texels times its modulation (mod16: the four bytes' in 16-bit lanes) / 255.
__attribute__((target("avx2"))) inline __m256i fold8(__m256i sv, __m256i mod16) {
    // mod16 repeats the four modulations for every pixel, lowest byte first, which is the order
    // unpacking gives the texel bytes. The quotients are at most 255, so packing loses nothing.
    const __m256i zero = _mm256_setzero_si256();
    return _mm256_packus_epi16(div255x16(_mm256_mullo_epi16(_mm256_unpacklo_epi8(sv, zero), mod16)),
                               div255x16(_mm256_mullo_epi16(_mm256_unpackhi_epi8(sv, zero), mod16)));
}

// True only if all eight alphas are 0; one visible texel is enough to send the whole block on to
// blend8.
__attribute__((target("avx2"))) inline bool seeThrough8(__m256i sv) {
    const __m256i amask = _mm256_set1_epi32(static_cast<int>(0xff000000u));
    return _mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(sv, amask), _mm256_setzero_si256())) ==
           -1;
}

// blendWalk eight pixels at a time, the last few under a mask.
__attribute__((target("avx2"))) void blendWalk8(Uint32* d, int n, const PixelCanvas::TexelWalk& w,
                                                const Uint32 (&mods)[4], bool tinted) {
    // Needs a walk whose setEightSteps has been done: places8 reads the lane offsets and
    // eight-pixel steps from it without working them out.
    const __m256i divisor = _mm256_set1_epi32(w.divisor), divisorLess1 = _mm256_set1_epi32(w.divisor - 1);
    Places8 u = places8(w.u, w.ur, w.uLane, w.urLane, w.du8, w.dur8, divisorLess1, divisor, w.src.w - 1);
    Places8 v = places8(w.v, w.vr, w.vLane, w.vrLane, w.dv8, w.dvr8, divisorLess1, divisor, w.src.h - 1);
    const __m256i stride = _mm256_set1_epi32(w.src.stride);
    const auto m0 = static_cast<short>(mods[0]), m1 = static_cast<short>(mods[1]),
               m2 = static_cast<short>(mods[2]), m3 = static_cast<short>(mods[3]);
    const __m256i mod16 = _mm256_set_epi16(m3, m2, m1, m0, m3, m2, m1, m0, m3, m2, m1, m0, m3, m2, m1, m0);
    const auto* texels = reinterpret_cast<const int*>(w.src.pixels);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        // Index of each texel counted in pixels, row * stride + column; the gather's scale of 4
        // turns it into bytes.
        const __m256i at = _mm256_add_epi32(_mm256_mullo_epi32(clamped8(v), stride), clamped8(u));
        const __m256i sv = _mm256_i32gather_epi32(texels, at, 4);
        // Both axes step before the see-through test, because the continue below it would
        // otherwise leave the walk eight pixels behind.
        step8(u, divisor, divisorLess1);
        step8(v, divisor, divisorLess1);
        if (seeThrough8(sv)) continue; // nothing of it shows, tinted or not
        blend8(d + i, tinted ? fold8(sv, mod16) : sv);
    }
    if (i == n) return;
    // The last pixels: the lanes past the run fetch nothing (see-through) and write nothing.
    const __m256i lanes =
        _mm256_cmpgt_epi32(_mm256_set1_epi32(n - i), _mm256_setr_epi32(0, 1, 2, 3, 4, 5, 6, 7));
    const __m256i at = _mm256_add_epi32(_mm256_mullo_epi32(clamped8(v), stride), clamped8(u));
    // Lanes outside the mask read no memory and keep the zero given as the first argument. Their
    // alpha is therefore 0, as blend8 requires of masked-off lanes.
    const __m256i sv = _mm256_mask_i32gather_epi32(_mm256_setzero_si256(), texels, at, lanes, 4);
    if (seeThrough8(sv)) return;
    blend8<true>(d + i, tinted ? fold8(sv, mod16) : sv, lanes);
}

// modulatedRow eight pixels at a time (mods: of each byte, lowest first); returns how many it did.
__attribute__((target("avx2"))) int modulatedRow8(Uint32* d, const Uint32* s, int n, const Uint32 (&mods)[4],
                                                  bool blended) {
    const __m256i zero = _mm256_setzero_si256();
    const __m256i amask = _mm256_set1_epi32(static_cast<int>(0xff000000u));
    const __m256i ff16 = _mm256_set1_epi16(0xff);
    const __m256i rgbLanes = _mm256_set_epi16(0, -1, -1, -1, 0, -1, -1, -1, 0, -1, -1, -1, 0, -1, -1, -1);
    const __m256i alphaLanes = _mm256_set_epi16(255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0);
    const auto m0 = static_cast<short>(mods[0]), m1 = static_cast<short>(mods[1]),
               m2 = static_cast<short>(mods[2]), m3 = static_cast<short>(mods[3]);
    const __m256i mod16 = _mm256_set_epi16(m3, m2, m1, m0, m3, m2, m1, m0, m3, m2, m1, m0, m3, m2, m1, m0);
    int i = 0;
    for (; i + 8 <= n; i += 8) {
        const __m256i sv = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(s + i));
        // Blended, texels without alpha leave the pixels as they are.
        if (blended && _mm256_movemask_epi8(_mm256_cmpeq_epi32(_mm256_and_si256(sv, amask), zero)) == -1)
            continue;
        // An unblended row does not depend on what lies beneath, so the destination is not read.
        const __m256i dv = blended ? _mm256_loadu_si256(reinterpret_cast<const __m256i*>(d + i)) : zero;
        __m256i half[2];
        // The low and high unpacked pixels go through the same steps in turn, four pixels to a
        // half, and are packed together again at the end.
        for (int h = 0; h < 2; ++h) {
            const __m256i s16 = h ? _mm256_unpackhi_epi8(sv, zero) : _mm256_unpacklo_epi8(sv, zero);
            const __m256i c = div255x16(_mm256_mullo_epi16(s16, mod16));
            if (!blended) {
                half[h] = c;
                continue;
            }
            const __m256i d16 = h ? _mm256_unpackhi_epi8(dv, zero) : _mm256_unpacklo_epi8(dv, zero);
            const __m256i a = alphaOf16(c);
            // The alpha lane is multiplied by 255 and divided by 255, so it passes unchanged. A
            // colour under alpha 255 does too, which is why the a < 255 test of modulatedPixel is
            // not needed here.
            const __m256i pre =
                div255x16(_mm256_mullo_epi16(c, _mm256_or_si256(_mm256_and_si256(a, rgbLanes), alphaLanes)));
            half[h] = _mm256_add_epi16(pre, div255x16(_mm256_mullo_epi16(d16, _mm256_xor_si256(a, ff16))));
        }
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(d + i), _mm256_packus_epi16(half[0], half[1]));
    }
    return i;
}
#endif

} // namespace

bool PixelCanvas::supports(Uint32 format) {
    // Every blend here takes alpha from bits 24 to 31, so a format with alpha elsewhere cannot be
    // admitted without changing the row operations.
    return format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_ABGR8888;
}

PixelCanvas::PixelCanvas(Uint32 format) {
    setFormat(format);
}

void PixelCanvas::setFormat(Uint32 format) {
    // An unsupported format falls back to ARGB8888 without an error; callers learn what they got
    // from format().
    _format = supports(format) ? format : static_cast<Uint32>(SDL_PIXELFORMAT_ARGB8888);
    const bool abgr = _format == SDL_PIXELFORMAT_ABGR8888;
    // Only red and blue trade places between the two formats. Green sits at bit 8 in both, so
    // _shift[1] is left alone.
    _shift[0] = abgr ? 0 : 16;
    _shift[2] = abgr ? 16 : 0;
    resize(0, 0);
}

PixelCanvas::~PixelCanvas() {
    // The surface only borrows the pixels, so freeing it releases neither the canvas's memory nor
    // lent memory. The canvas owns the surface, and callers must not free it.
    if (_surface) SDL_FreeSurface(_surface);
}

void PixelCanvas::resize(int w, int h) {
    w = std::max(w, 0);
    h = std::max(h, 0);
    // At an unchanged size on its own memory the pixels, surface and generation all stay and only
    // the clip is reset. The _lent test makes a canvas leave lent memory even when the size is the
    // same.
    if (w != _w || h != _h || _lent) {
        // The surface points into the old pixels, so it goes before they are replaced; surface()
        // makes a new one on demand.
        if (_surface) SDL_FreeSurface(_surface);
        _surface = nullptr;
        _w = w;
        _h = h;
        // Every pixel starts as 0, fully transparent black.
        _pixels.assign(static_cast<size_t>(w) * static_cast<size_t>(h), 0u);
        _data = _pixels.data();
        _lent = false;
        ++_generation;
    }
    _clip = SDL_Rect{0, 0, _w, _h};
}

void PixelCanvas::drawInto(Uint32* memory, int w, int h) {
    if (!memory || w <= 0 || h <= 0) {
        resize(0, 0);
        return;
    }
    // Being lent the same memory at the same size again, as may happen every frame, keeps the
    // surface and the generation.
    if (memory != _data || w != _w || h != _h || !_lent) {
        if (_surface) SDL_FreeSurface(_surface);
        _surface = nullptr;
        _w = w;
        _h = h;
        // Swapping with an empty vector gives the canvas's own memory back, whereas clear() would
        // keep its capacity.
        std::vector<Uint32>().swap(_pixels);
        _data = memory;
        _lent = true;
        ++_generation;
    }
    _clip = SDL_Rect{0, 0, _w, _h};
}

SDL_Surface* PixelCanvas::surface() {
    // An empty canvas has no surface and gives null. If SDL fails to make one, null is returned as
    // well and the next call tries again.
    if (!_surface && _w > 0 && _h > 0)
        _surface = SDL_CreateRGBSurfaceWithFormatFrom(_data, _w, _h, 32, _w * 4, _format);
    return _surface;
}

void PixelCanvas::setClip(const SDL_Rect& r) {
    const SDL_Rect all{0, 0, _w, _h};
    // The new clip is cut to the canvas and not to the previous clip, so it can grow again.
    // Without any overlap it becomes empty, and fills and copies then draw nothing.
    if (!SDL_IntersectRect(&r, &all, &_clip)) _clip = SDL_Rect{0, 0, 0, 0};
}

Uint32 PixelCanvas::pack(const SDL_Color& c) const {
    // Red 1, green 2, blue 3 at alpha 255 packs to 0xff010203 in ARGB8888 and to 0xff030201 in
    // ABGR8888. The colour is not premultiplied here.
    return static_cast<Uint32>(c.a) << 24 | static_cast<Uint32>(c.r) << _shift[0] |
           static_cast<Uint32>(c.g) << _shift[1] | static_cast<Uint32>(c.b) << _shift[2];
}

void PixelCanvas::clear(const SDL_Color& c) {
    std::fill(_data, _data + static_cast<ptrdiff_t>(_w) * _h, pack(c));
}

void PixelCanvas::fill(const SDL_Rect& r, const SDL_Color& c, Blend blend) {
    SDL_Rect area{0, 0, 0, 0};
    if (!SDL_IntersectRect(&r, &_clip, &area)) return;
    // Blending an opaque colour would give that colour anyway, so it shares the plain path. Under
    // NONE the colour's alpha is written as it stands.
    if (blend == Blend::NONE || c.a == 255) {
        const Uint32 px = pack(SDL_Color{c.r, c.g, c.b, c.a});
        for (int y = area.y; y < area.y + area.h; ++y) {
            Uint32* row = _data + static_cast<ptrdiff_t>(y) * _w + area.x;
            std::fill(row, row + area.w, px);
        }
        return;
    }
    // Must come after the NONE case, where a fill with alpha 0 does write its pixels, for instance
    // to make an area transparent.
    if (c.a == 0) return;
    // The colour premultiplied by its alpha; what lies beneath shows through by 255 - alpha.
    const Uint32 a = c.a, ia = 255 - a;
    // A colour byte of 200 at alpha 128 becomes 100; over a pixel byte of 50 the result is 100 +
    // 50 * 127 / 255 = 124. Alpha itself is not multiplied, so over an opaque pixel it comes to
    // 128 + 127 = 255.
    const Uint32 pre =
        pack(SDL_Color{static_cast<Uint8>(div255(c.r * a)), static_cast<Uint8>(div255(c.g * a)),
                       static_cast<Uint8>(div255(c.b * a)), c.a});
    for (int y = area.y; y < area.y + area.h; ++y) {
        Uint32* row = _data + static_cast<ptrdiff_t>(y) * _w + area.x;
        int i = 0;
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        // Holds the premultiplied colour twice in 16-bit lanes, one copy for each of the two
        // pixels in a half.
        const __m128i pre16 = _mm_unpacklo_epi8(_mm_set1_epi32(static_cast<int>(pre)), zero);
        const __m128i ia16 = _mm_set1_epi16(static_cast<short>(ia));
        for (; i + 4 <= area.w; i += 4) {
            const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + i));
            const __m128i lo =
                _mm_add_epi16(pre16, div255x8(_mm_mullo_epi16(_mm_unpacklo_epi8(d, zero), ia16)));
            const __m128i hi =
                _mm_add_epi16(pre16, div255x8(_mm_mullo_epi16(_mm_unpackhi_epi8(d, zero), ia16)));
            _mm_storeu_si128(reinterpret_cast<__m128i*>(row + i), _mm_packus_epi16(lo, hi));
        }
#endif
        // The last pixels of the row, at most three after the four-wide loop, or the whole row
        // where SSE2 is not compiled in. Each byte's sum is at most 255, so none spills into its
        // neighbour.
        for (; i < area.w; ++i) {
            const Uint32 d = row[i];
            Uint32 out = 0;
            for (int sh = 0; sh < 32; sh += 8)
                out |= ((pre >> sh & 255u) + div255((d >> sh & 255u) * ia)) << sh;
            row[i] = out;
        }
    }
}

// The stages share i, each starting where the one before stopped: 13 pixels go as eight, four and
// one with AVX2. Loads and stores are unaligned, so a row may begin at any pixel.
void PixelCanvas::blendRow(Uint32* d, const Uint32* s, int n) {
    int i = 0;
#if defined(PANDA_AVX2_ROWS)
    if (n >= 8 && hasAvx2()) i = blendRow8(d, s, n);
#endif
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i amask = _mm_set1_epi32(static_cast<int>(0xff000000u));
    const __m128i ff16 = _mm_set1_epi16(0xff);
    const __m128i rgbLanes = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    const __m128i alphaLanes = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    for (; i + 4 <= n; i += 4) {
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        const __m128i sa = _mm_and_si128(sv, amask);
        const __m128i clear = _mm_cmpeq_epi32(sa, zero);
        const int clearBits = _mm_movemask_epi8(clear);
        if (clearBits == 0xffff) continue; // nothing of it shows
        const __m128i solid = _mm_cmpeq_epi32(sa, amask);
        const int solidBits = _mm_movemask_epi8(solid);
        if (solidBits == 0xffff) { // it covers what is beneath
            _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), sv);
            continue;
        }
        const __m128i dv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
        const __m128i slo = _mm_unpacklo_epi8(sv, zero), shi = _mm_unpackhi_epi8(sv, zero);
        const __m128i alo = alphaOf(slo), ahi = alphaOf(shi);
        const __m128i mlo = _mm_or_si128(_mm_and_si128(alo, rgbLanes), alphaLanes);
        const __m128i mhi = _mm_or_si128(_mm_and_si128(ahi, rgbLanes), alphaLanes);
        const __m128i lo = _mm_add_epi16(
            _mm_srli_epi16(_mm_mullo_epi16(slo, mlo), 8),
            _mm_srli_epi16(_mm_mullo_epi16(_mm_unpacklo_epi8(dv, zero), _mm_xor_si128(alo, ff16)), 8));
        const __m128i hi = _mm_add_epi16(
            _mm_srli_epi16(_mm_mullo_epi16(shi, mhi), 8),
            _mm_srli_epi16(_mm_mullo_epi16(_mm_unpackhi_epi8(dv, zero), _mm_xor_si128(ahi, ff16)), 8));
        __m128i out = _mm_packus_epi16(lo, hi);
        // Transparent texels keep the pixel, opaque ones replace it.
        out = _mm_or_si128(_mm_andnot_si128(_mm_or_si128(clear, solid), out),
                           _mm_or_si128(_mm_and_si128(clear, dv), _mm_and_si128(solid, sv)));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), out);
    }
#endif
    for (; i < n; ++i)
        d[i] = blendPixel(s[i], d[i]);
}

void PixelCanvas::TexelWalk::setEightSteps() {
    // Without a positive divisor there is nothing to divide by; eightSet stays false.
    if (divisor <= 0) return;
    // k steps at once: k times the remainder split again into whole divisors and a rest.
    for (int k = 0; k < 8; ++k) {
        // Done in 64 bits because eight remainders just below 2^30 add up to more than an int
        // holds.
        const int64_t ur = int64_t{k} * dur, vr = int64_t{k} * dvr;
        // With divisor 10 and a step of 1 and 3/10, lane 4 has 4 * 3 = 12, so it lies 4 + 1 = 5
        // texels and 2/10 on. A backward step of 3/10 is held as du = -1, dur = 7, and lane 4 gets
        // -4 + 2 = -2 and 8/10.
        uLane[k] = static_cast<int>(int64_t{k} * du + ur / divisor);
        urLane[k] = static_cast<int>(ur % divisor);
        vLane[k] = static_cast<int>(int64_t{k} * dv + vr / divisor);
        vrLane[k] = static_cast<int>(vr % divisor);
    }
    const int64_t ur8 = int64_t{8} * dur, vr8 = int64_t{8} * dvr;
    du8 = static_cast<int>(int64_t{8} * du + ur8 / divisor);
    dur8 = static_cast<int>(ur8 % divisor);
    dv8 = static_cast<int>(int64_t{8} * dv + vr8 / divisor);
    dvr8 = static_cast<int>(vr8 % divisor);
    // The results depend on the steps and the divisor, not on the starting place. Runs that differ
    // only in u, ur, v and vr can share them, but changing a step or the divisor calls for working
    // them out again.
    eightSet = true;
}

void PixelCanvas::blendWalk(Uint32* d, int n, const TexelWalk& walk, const Uint32 (&mods)[4]) {
    // An empty picture has no edge texel to clamp to, so it must be turned away before any index
    // is formed.
    if (!walk.src.pixels || walk.src.w <= 0 || walk.src.h <= 0 || walk.divisor <= 0) return;
    // A tinted walk modulates the texel and then blends with the >> 8 rounding of blendRow, so its
    // bytes can differ from those modulatedRow gives for the same tint.
    const bool tinted = mods[0] != 255 || mods[1] != 255 || mods[2] != 255 || mods[3] != 255;
#if defined(PANDA_AVX2_ROWS)
    if (hasAvx2()) {
        if (!walk.eightSet) {
            // The caller's walk is const, so the eight-pixel steps go into a copy that lasts for
            // this run only.
            TexelWalk w = walk;
            w.setEightSteps();
            blendWalk8(d, n, w, mods, tinted);
        } else {
            blendWalk8(d, n, walk, mods, tinted);
        }
        // blendWalk8 finishes the run itself, its last pixels included, so there is no remainder
        // for the loop below.
        return;
    }
#endif
    TexelWalk w = walk;
    const int lastX = w.src.w - 1, lastY = w.src.h - 1;
    for (int i = 0; i < n; ++i) {
        Uint32 s = w.src.pixels[static_cast<ptrdiff_t>(std::clamp(w.v, 0, lastY)) * w.src.stride +
                                std::clamp(w.u, 0, lastX)];
        // A texel with alpha 0 keeps alpha 0 under any modulation and blendPixel then returns d,
        // so the multiplications are skipped.
        if (tinted && s >> 24 != 0) {
            Uint32 out = 0;
            for (int b = 0; b < 4; ++b)
                out |= (s >> (b * 8) & 255u) * mods[b] / 255u << (b * 8);
            s = out;
        }
        d[i] = blendPixel(s, d[i]);
        w.ur += w.dur;
        // The remainder and its step are each below the divisor, so their sum holds at most one
        // whole divisor and a carry of 0 or 1 is enough.
        int carry = w.ur >= w.divisor;
        w.u += w.du + carry;
        w.ur -= carry * w.divisor;
        w.vr += w.dvr;
        carry = w.vr >= w.divisor;
        w.v += w.dv + carry;
        w.vr -= carry * w.divisor;
    }
}

void PixelCanvas::modulatedRow(Uint32* d, const Uint32* s, int n, Blend blend, const Tint& tint) const {
    ByteMods mods{};
    // A shift divided by 8 is the channel's byte position: red at shift 16 in ARGB8888 goes to
    // m[2], and at shift 0 in ABGR8888 to m[0].
    mods.m[_shift[0] / 8] = tint.r;
    mods.m[_shift[1] / 8] = tint.g;
    mods.m[_shift[2] / 8] = tint.b;
    mods.m[3] = tint.a;
    const bool blended = blend == Blend::BLEND;
    int i = 0;
#if defined(PANDA_AVX2_ROWS)
    if (n >= 8 && hasAvx2()) i = modulatedRow8(d, s, n, mods.m, blended);
#endif
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    const __m128i ff16 = _mm_set1_epi16(0xff);
    const __m128i rgbLanes = _mm_set_epi16(0, -1, -1, -1, 0, -1, -1, -1);
    const __m128i alphaLanes = _mm_set_epi16(255, 0, 0, 0, 255, 0, 0, 0);
    const auto m0 = static_cast<short>(mods.m[0]), m1 = static_cast<short>(mods.m[1]),
               m2 = static_cast<short>(mods.m[2]), m3 = static_cast<short>(mods.m[3]);
    const __m128i mod16 = _mm_set_epi16(m3, m2, m1, m0, m3, m2, m1, m0);
    // Handles two widened pixels with the steps of modulatedPixel; d16 is ignored when the row is
    // not blended.
    auto half = [&](__m128i s16, __m128i d16) {
        const __m128i c = div255x8(_mm_mullo_epi16(s16, mod16));
        if (!blended) return c;
        const __m128i a = alphaOf(c);
        // Premultiplied (a texel at full alpha keeps its colour: c * 255 / 255 = c).
        const __m128i pre =
            div255x8(_mm_mullo_epi16(c, _mm_or_si128(_mm_and_si128(a, rgbLanes), alphaLanes)));
        return _mm_add_epi16(pre, div255x8(_mm_mullo_epi16(d16, _mm_xor_si128(a, ff16))));
    };
    const __m128i amask = _mm_set1_epi32(static_cast<int>(0xff000000u));
    for (; i + 4 <= n; i += 4) {
        const __m128i sv = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
        // Blended, texels without alpha leave the pixels as they are.
        if (blended && _mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(sv, amask), zero)) == 0xffff) continue;
        const __m128i dv = blended ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i)) : zero;
        const __m128i lo = half(_mm_unpacklo_epi8(sv, zero), _mm_unpacklo_epi8(dv, zero));
        const __m128i hi = half(_mm_unpackhi_epi8(sv, zero), _mm_unpackhi_epi8(dv, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_packus_epi16(lo, hi));
    }
#endif
    for (; i < n; ++i)
        d[i] = modulatedPixel(s[i], d[i], mods, blended);
}

void PixelCanvas::copy(const PixelImage& src, const SDL_Rect& part, int dx, int dy, Blend blend,
                       const Tint& tint, int flip) {
    if (!src.pixels || part.w <= 0 || part.h <= 0) return;
    const SDL_Rect whole{dx, dy, part.w, part.h};
    SDL_Rect area{0, 0, 0, 0};
    // The clip cuts the area first; the bounds below then narrow it to columns that have a texel,
    // so no read falls outside src.
    if (!SDL_IntersectRect(&whole, &_clip, &area)) return;
    const bool fx = (flip & SDL_FLIP_HORIZONTAL) != 0, fy = (flip & SDL_FLIP_VERTICAL) != 0;
    // The destination columns whose texel lies inside the picture.
    int x0 = area.x, x1 = area.x + area.w;
    if (!fx) { // texel x = part.x + (X - dx)
        // With dx = 10, part.x = -3 and src.w = 20, the columns run from 13 up to but not
        // including 33; columns 10 to 12 would need texels -3 to -1.
        x0 = std::max(x0, dx - part.x);
        x1 = std::min(x1, dx - part.x + src.w);
    } else { // texel x = part.x + part.w - 1 - (X - dx)
        // Mirrored, the part's last texel comes first: with part.x = 0, part.w = 4 and dx = 10,
        // column 10 takes texel 3. If src.w is 3 that texel does not exist, and the bound moves
        // the start to 11.
        x0 = std::max(x0, dx + part.x + part.w - src.w);
        x1 = std::min(x1, dx + part.x + part.w);
    }
    if (x0 >= x1) return;
    const int n = x1 - x0;
    // The row operations read forwards, so mirrored texels are first laid out in _row. It only
    // ever grows, which spares an allocation on each copy.
    if (fx && static_cast<int>(_row.size()) < n) _row.resize(static_cast<size_t>(n));
    for (int y = area.y; y < area.y + area.h; ++y) {
        const int sy = fy ? part.y + part.h - 1 - (y - dy) : part.y + (y - dy);
        // Rows are tested one by one instead of narrowing the range beforehand, and a row outside
        // the picture leaves its pixels untouched.
        if (sy < 0 || sy >= src.h) continue;
        const Uint32* from = src.pixels + static_cast<ptrdiff_t>(sy) * src.stride;
        if (!fx) {
            from += part.x + (x0 - dx);
        } else {
            const Uint32* last = from + part.x + part.w - 1 - (x0 - dx); // the texel of column x0
            for (int i = 0; i < n; ++i)
                _row[static_cast<size_t>(i)] = last[-i];
            from = _row.data();
        }
        Uint32* to = _data + static_cast<ptrdiff_t>(y) * _w + x0;
        // A white tint must not go through modulatedRow when blending, because the rounding
        // differs: a byte of 255 at alpha 128 contributes 128 there but 127 in blendRow. Tinted
        // copies go there in both blend modes, so the memcpy is left with untinted, unblended
        // rows.
        if (!tint.none())
            modulatedRow(to, from, n, blend, tint);
        else if (blend == Blend::BLEND)
            blendRow(to, from, n);
        else
            std::memcpy(to, from, static_cast<size_t>(n) * 4);
    }
}

} // namespace engine
