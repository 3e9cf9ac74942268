/*
 * Blends premultiplied ARGB32 pixels source-over into a canvas and builds 8-bit coverage masks for
 * clip layers. Compositor::span clips each span to the canvas, the marked rows and the mask box.
 * It folds span and mask coverage into one weight per pixel, then blends either the paint's single
 * colour or a row the paint shades into the caller's scratch buffers. MaskWriter::span unites
 * coverage into a mask, and intersect multiplies two masks. Every division by 255 rounds the same
 * way, so the SIMD and scalar paths give equal pixels.
 */
#include "runtime/movie/render/Compositor.h"

#include <algorithm>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace yelvanis::swf::render {

namespace {

// Each channel times a / 255, rounded.
inline Pixel scale(Pixel p, uint32_t a)
{
    // Red and blue sit in separate 16-bit lanes, so one multiply scales both. Adding 128, then
    // adding t >> 8 and shifting by 8, divides by 255 with rounding. Example: 255 times 255 plus
    // 128 is 65153, plus 254 is 65407, and shifted that is 255.
    uint32_t rb = (p & 0x00ff00ffu) * a + 0x00800080u;
    rb = ((rb + ((rb >> 8) & 0x00ff00ffu)) >> 8) & 0x00ff00ffu;
    // Alpha and green are shifted down into the same lanes. The result is masked in place rather
    // than shifted back, because each lane's high byte already sits where alpha and green belong.
    uint32_t ag = ((p >> 8) & 0x00ff00ffu) * a + 0x00800080u;
    ag = (ag + ((ag >> 8) & 0x00ff00ffu)) & 0xff00ff00u;
    return rb | ag;
}

// The destination keeps 255 minus the source alpha of its weight before the source is added. A
// source with alpha 255 leaves only the source, and a zero source leaves the destination.
inline Pixel over(Pixel dst, Pixel src)
{
    return src + scale(dst, 255 - (src >> 24));
}

// Source-over at full weight, skipping what adds nothing and copying what
// hides all. Four pixels at a time where SSE2 is: the same sums per
// channel as over(), and the same 32-bit add, so the same pixels.
inline void overRun(Pixel* dst, const Pixel* src, int n)
{
    int i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128(), full = _mm_set1_epi16(255), half = _mm_set1_epi16(128);
    const __m128i alphas = _mm_set1_epi32(int(0xff000000u));
    for (; i + 4 <= n; i += 4) {
        const __m128i s = _mm_loadu_si128(reinterpret_cast<const __m128i*>(src + i));
        // Four transparent sources leave the destination alone; four sources with alpha 255 hide
        // it and are stored as they are.
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(s, zero)) == 0xffff)
            continue;
        if (_mm_movemask_epi8(_mm_cmpeq_epi32(_mm_and_si128(s, alphas), alphas)) == 0xffff) {
            _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), s);
            continue;
        }
        const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(dst + i));
        auto scaled = [&](__m128i d16, __m128i s16) {
            // Each pixel's alpha word is copied to its four channel words. The 16-bit sums fit:
            // the largest is 255 * 255 + 128 = 65153, and 65153 + 254 = 65407.
            __m128i a = _mm_shufflehi_epi16(_mm_shufflelo_epi16(s16, _MM_SHUFFLE(3, 3, 3, 3)), _MM_SHUFFLE(3, 3, 3, 3));
            __m128i t = _mm_add_epi16(_mm_mullo_epi16(d16, _mm_sub_epi16(full, a)), half);
            return _mm_srli_epi16(_mm_add_epi16(t, _mm_srli_epi16(t, 8)), 8);
        };
        const __m128i lo = scaled(_mm_unpacklo_epi8(d, zero), _mm_unpacklo_epi8(s, zero));
        const __m128i hi = scaled(_mm_unpackhi_epi8(d, zero), _mm_unpackhi_epi8(s, zero));
        _mm_storeu_si128(reinterpret_cast<__m128i*>(dst + i), _mm_add_epi32(s, _mm_packus_epi16(lo, hi)));
    }
#endif
    // Takes the pixels left over from the groups of four, or every pixel without SSE2.
    for (; i < n; ++i) {
        const Pixel s = src[i];
        if ((s >> 24) == 255)
            dst[i] = s;
        else if (s)
            dst[i] = over(dst[i], s);
    }
}

// Rounds like scale: 128 times 128 gives 64.
inline uint32_t mul255(uint32_t a, uint32_t b)
{
    uint32_t t = a * b + 128;
    return (t + (t >> 8)) >> 8;
}

} // namespace

void blendOver(Pixel* dst, const Pixel* src, int n)
{
    overRun(dst, src, n);
}

PixelBox clipTo(const PixelBox& box, const Canvas& canvas)
{
    // An edge pulled past its opposite is set equal to it, so widths are never negative. Example:
    // x0 -20 and x1 -5 become 0 and -5, then x1 becomes 0.
    PixelBox r { std::max(box.x0, 0), std::max(box.y0, 0), std::min(box.x1, canvas.width), std::min(box.y1, canvas.height) };
    if (r.x1 < r.x0)
        r.x1 = r.x0;
    if (r.y1 < r.y0)
        r.y1 = r.y0;
    return r;
}

CoverageMask emptyMask(const PixelBox& box)
{
    CoverageMask m;
    m.box = box;
    // A box without area collapses to zero size at its corner, so its width matches the empty
    // vector.
    if (box.x1 > box.x0 && box.y1 > box.y0)
        m.alpha.assign(size_t(box.x1 - box.x0) * size_t(box.y1 - box.y0), 0);
    else
        m.box = { box.x0, box.y0, box.x0, box.y0 };
    return m;
}

CoverageMask intersect(const CoverageMask& a, const CoverageMask& b)
{
    // The box is the overlap of both masks. With no overlap emptyMask collapses it and the loops
    // do nothing, and inside an overlap every offset into a and b is non-negative.
    CoverageMask m = emptyMask({ std::max(a.box.x0, b.box.x0), std::max(a.box.y0, b.box.y0), std::min(a.box.x1, b.box.x1),
                                 std::min(a.box.y1, b.box.y1) });
    const int w = m.box.x1 - m.box.x0;
    for (int y = m.box.y0; y < m.box.y1; ++y) {
        const uint8_t* ra = a.row(y) + (m.box.x0 - a.box.x0);
        const uint8_t* rb = b.row(y) + (m.box.x0 - b.box.x0);
        uint8_t* out = m.alpha.data() + size_t(y - m.box.y0) * size_t(w);
        for (int i = 0; i < w; ++i)
            out[i] = uint8_t(mul255(ra[i], rb[i]));
    }
    return m;
}

void MaskWriter::span(int y, int x0, int x1, const uint8_t* coverage, uint8_t uniform)
{
    // The row pointer is moved back by box.x0 so that canvas x indexes it, while coverage is
    // indexed from the span's own x0.
    if (y < m_mask.box.y0 || y >= m_mask.box.y1)
        return;
    const int from = std::max(x0, m_mask.box.x0), to = std::min(x1, m_mask.box.x1);
    uint8_t* row = m_mask.alpha.data() + size_t(y - m_mask.box.y0) * size_t(m_mask.box.x1 - m_mask.box.x0) - m_mask.box.x0;
    for (int x = from; x < to; ++x) {
        const uint32_t c = coverage ? coverage[x - x0] : uniform;
        // Example: an existing 128 with coverage 128 gives 128 + 128 - 64 = 192.
        row[x] = uint8_t(row[x] + c - mul255(row[x], c)); // the union of independent coverage
    }
}

void Compositor::span(int y, int x0, int x1, const uint8_t* coverage, uint8_t uniform)
{
    // m_rows is indexed by y, so it needs an entry for each canvas row.
    if (y < 0 || y >= m_canvas.height || (m_rows && !(*m_rows)[size_t(y)]))
        return;
    if (m_uniform && m_colour == 0)
        return; // nothing to add anywhere
    int from = std::max(x0, 0), to = std::min(x1, m_canvas.width);
    const uint8_t* maskRow = nullptr;
    if (m_mask) {
        if (y < m_mask->box.y0 || y >= m_mask->box.y1)
            return;
        from = std::max(from, m_mask->box.x0);
        to = std::min(to, m_mask->box.x1);
        maskRow = m_mask->row(y) - m_mask->box.x0;
    }
    if (from >= to)
        return;
    const int n = to - from;
    Pixel* dst = m_canvas.bits + size_t(y) * size_t(m_canvas.stride) + from;
    // The weight of each pixel: its coverage, times the mask's.
    const uint8_t* weights = nullptr;
    const uint32_t weight = uniform;
    // With coverage alone, the coverage row is used in place. Full uniform coverage under a mask
    // uses the mask row. Any other masked span gets products in scratch. With neither, weights
    // stays null and the uniform weight holds for the whole span.
    if (coverage && !maskRow) {
        weights = coverage + (from - x0);
    } else if (maskRow && !coverage && uniform == 255) {
        weights = maskRow + from; // full coverage times the mask is the mask
    } else if (maskRow) {
        m_weights.resize(size_t(n));
        for (int i = 0; i < n; ++i) {
            const uint32_t c = coverage ? coverage[from - x0 + i] : uniform;
            m_weights[size_t(i)] = uint8_t(mul255(c, maskRow[from + i]));
        }
        weights = m_weights.data();
    }
    if (m_uniform) {
        const Pixel c = m_colour;
        if (!weights) {
            // An opaque colour at full weight hides the destination, so the span is filled;
            // otherwise the colour is scaled once for the span.
            if (weight == 255 && (c >> 24) == 255) {
                std::fill(dst, dst + n, c);
                return;
            }
            const Pixel s = weight == 255 ? c : scale(c, weight);
            for (int i = 0; i < n; ++i)
                dst[i] = over(dst[i], s);
            return;
        }
        for (int i = 0; i < n; ++i) {
            const uint32_t w = weights[i];
            if (w == 255)
                dst[i] = (c >> 24) == 255 ? c : over(dst[i], c);
            else if (w)
                dst[i] = over(dst[i], scale(c, w));
        }
        return;
    }
    const bool opaque = m_paint.opaque();
    // An opaque paint at full weight is shaded straight into the canvas; every other case shades
    // into scratch first.
    if (!weights && weight == 255 && opaque) {
        m_paint.shade(y, from, to, dst); // covers what was there
        return;
    }
    m_shade.resize(size_t(n));
    const Pixel* src = m_shade.data();
    m_paint.shade(y, from, to, m_shade.data());
    if (!weights) {
        if (weight == 255)
            overRun(dst, src, n);
        else
            for (int i = 0; i < n; ++i)
                if (const Pixel s = src[i])
                    dst[i] = over(dst[i], scale(s, weight));
        return;
    }
    // Runs of weight 255 are copied for an opaque paint or blended with overRun. Other pixels are
    // scaled by their own weight, and a zero weight or a zero pixel is skipped.
    for (int i = 0; i < n;) {
        if (weights[i] == 255) {
            // A run at full weight: the shaded pixels go in as they are.
            int end = i + 1;
            while (end < n && weights[end] == 255)
                ++end;
            if (opaque)
                std::copy(src + i, src + end, dst + i);
            else
                overRun(dst + i, src + i, end - i);
            i = end;
            continue;
        }
        if (const uint32_t w = weights[i]; w && src[i])
            dst[i] = over(dst[i], scale(src[i], w));
        ++i;
    }
}

} // namespace yelvanis::swf::render
