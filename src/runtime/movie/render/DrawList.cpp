/*
 * Builds each frame's DrawList by walking the display tree, and compares lists. walk resets the
 * output and then walkClip visits each clip's depths in order while it tracks the open clip
 * layers. A clip layer becomes a mask item whose parts walkMask gathers. Other objects pass
 * through walkObject, which computes their device bounds and hands each item to addItem to attach
 * the open masks. An object cached as a bitmap is walked by walkPicture into a nested list placed
 * on whole pixels, with the walker's state saved and restored around it.
 */
#include "runtime/movie/render/DrawList.h"

#include <algorithm>
#include <cmath>

#include "runtime/movie/render/Outline.h"

namespace yelvanis::swf::render {

bool isEmpty(const PixelBox& b)
{
    return b.x1 <= b.x0 || b.y1 <= b.y0;
}

PixelBox unite(const PixelBox& a, const PixelBox& b)
{
    // An empty side adds nothing, so uniting into an empty starting box returns the other box
    // instead of stretching to that box's corners.
    if (isEmpty(a))
        return b;
    if (isEmpty(b))
        return a;
    return { std::min(a.x0, b.x0), std::min(a.y0, b.y0), std::max(a.x1, b.x1), std::max(a.y1, b.y1) };
}

void DrawList::clear()
{
    items.clear();
    maskIndices.clear();
    parts.clear();
    valid = false;
}

bool DrawList::same(size_t i, const DrawList& other, size_t j) const
{
    const DrawnItem& a = items[i];
    const DrawnItem& b = other.items[j];
    if (a.mask != b.mask || a.cached != b.cached || a.picture != b.picture || a.characterId != b.characterId || a.ratio != b.ratio
        || a.count != b.count || !(a.transform == b.transform) || !(a.colorTransform == b.colorTransform) || a.bounds.x0 != b.bounds.x0
        || a.bounds.y0 != b.bounds.y0 || a.bounds.x1 != b.bounds.x1 || a.bounds.y1 != b.bounds.y1)
        return false;
    // A mask item's run indexes parts; the runs of other items index maskIndices.
    if (a.mask)
        return std::equal(parts.begin() + a.first, parts.begin() + a.first + a.count, other.parts.begin() + b.first);
    // For a picture item, ratio indexes pictures, and the nested lists are compared by content.
    if (a.picture && !pictures[a.ratio].sameContent(other.pictures[b.ratio]))
        return false;
    // Mask indices are item positions, so the masks must sit at the same positions in both lists.
    return std::equal(maskIndices.begin() + a.first, maskIndices.begin() + a.first + a.count, other.maskIndices.begin() + b.first);
}

bool DrawList::sameContent(const DrawList& other) const
{
    // The hash and the sizes reject most differing lists before the items are compared position by
    // position.
    if (hash != other.hash || width != other.width || height != other.height || antialias != other.antialias
        || items.size() != other.items.size() || parts.size() != other.parts.size() || pictures.size() != other.pictures.size())
        return false;
    for (size_t i = 0; i < items.size(); ++i)
        if (!same(i, other, i))
            return false;
    return true;
}

namespace {

// FNV-1a over the fields that decide what a list draws.
struct Hasher {
    uint64_t h = 1469598103934665603ull;
    template <typename T>
    void add(const T& v)
    {
        // Mixes the value's raw bytes; a Matrix goes through the overload below, one field at a
        // time.
        const auto* p = reinterpret_cast<const unsigned char*>(&v);
        for (size_t i = 0; i < sizeof(T); ++i)
            h = (h ^ p[i]) * 1099511628211ull;
    }
    void add(const Matrix& m)
    {
        for (double v : { m.a, m.b, m.c, m.d, m.tx, m.ty })
            add(v);
    }
};

uint64_t hashOf(const DrawList& list)
{
    // Mixes the size, each item's mask flag, id, ratio, transforms and run, then the parts and the
    // mask indices.
    Hasher h;
    h.add(list.width);
    h.add(list.height);
    for (const DrawnItem& i : list.items) {
        h.add(uint8_t(i.mask));
        h.add(i.characterId);
        h.add(i.ratio);
        h.add(i.transform);
        h.add(i.colorTransform);
        h.add(i.first);
        h.add(i.count);
    }
    for (const MaskPart& p : list.parts) {
        h.add(p.characterId);
        h.add(p.ratio);
        h.add(p.transform);
    }
    for (uint32_t m : list.maskIndices)
        h.add(m);
    return h.h;
}

void shift(Matrix& m, int dx, int dy)
{
    m.tx += dx;
    m.ty += dy;
}

} // namespace

const Bounds& SceneWalker::textBounds(uint16_t id, const Text& text)
{
    // Memoised by character id; glyphs with no cached or valid bounds are skipped.
    auto it = m_textBounds.find(id);
    if (it != m_textBounds.end())
        return it->second;
    Bounds bounds;
    forEachGlyph(*m_movie.movie, text, [&](const TextRun& run, uint32_t index, const Matrix& g) {
        if (const CachedShape* gs = m_shapes.glyph(run.fontId, index); gs && gs->bounds.valid) {
            // Only the glyph matrix's a, d and translation map the glyph's corners.
            bounds.include(Point { gs->bounds.x0 * g.a + g.tx, gs->bounds.y0 * g.d + g.ty });
            bounds.include(Point { gs->bounds.x1 * g.a + g.tx, gs->bounds.y1 * g.d + g.ty });
        }
    });
    return m_textBounds.emplace(id, bounds).first->second;
}

PixelBox SceneWalker::deviceBounds(const DisplayObject& o, const Character& c, const Matrix& t)
{
    Bounds local;
    Matrix at = t;
    double reach = 0; // of strokes, in local units
    // Local bounds by kind: shapes and morphs from the cache with their stroke reach, text from
    // its glyphs under its own matrix, edit text from its box, and bitmaps from their size.
    if (std::holds_alternative<Shape>(c) || std::holds_alternative<MorphShape>(c)) {
        const CachedShape* shape = m_shapes.shape(o.characterId, o.ratio);
        if (!shape || shape->geometry.layers.empty() || !shape->bounds.valid)
            return {};
        local = shape->bounds;
        reach = shape->strokeReach;
    } else if (const auto* text = std::get_if<Text>(&c)) {
        local = textBounds(o.characterId, *text);
        at = t * text->matrix;
    } else if (const auto* edit = std::get_if<EditText>(&c)) {
        local = { double(edit->bounds.xMin), double(edit->bounds.yMin), double(edit->bounds.xMax), double(edit->bounds.yMax), true };
    } else if (std::holds_alternative<Bitmap>(c)) {
        auto it = m_movie.bitmaps.find(o.characterId);
        if (it == m_movie.bitmaps.end() || it->second.isNull())
            return {};
        local = { 0, 0, it->second.width() * 20.0, it->second.height() * 20.0, true };
    }
    if (!local.valid)
        return {};
    Bounds d;
    // All four corners are mapped, so the box also holds a rotated or skewed rectangle.
    for (Point p : { Point { local.x0, local.y0 }, Point { local.x1, local.y0 }, Point { local.x0, local.y1 }, Point { local.x1, local.y1 } })
        d.include(map(at, p));
    // Strokes: the widest a stroke may get, scaled (the largest axis) or on
    // the device (the stage scale); two pixels more for coverage and smoothing.
    const double axis = std::sqrt(at.a * at.a + at.b * at.b + at.c * at.c + at.d * at.d);
    // Example: with the identity, axis is the square root of 2, about 1.41. A reach of 10 and a
    // stage scale of 1 give a pad of 2 + 14.1 = 16.1 pixels.
    const double pad = 2 + reach * std::max(axis, m_stageScale);
    // When any padded edge is not finite, the box falls back to the whole limits.
    if (!std::isfinite(d.x0 - pad) || !std::isfinite(d.y0 - pad) || !std::isfinite(d.x1 + pad) || !std::isfinite(d.y1 + pad))
        return m_limits;
    auto clampTo = [](double v, int lo, int hi) { return int(std::clamp(v, double(lo), double(hi))); };
    // Edges are floored and ceiled outward and then clamped. A box wholly outside the limits
    // clamps to zero width and comes back empty.
    PixelBox b { clampTo(std::floor(d.x0 - pad), m_limits.x0, m_limits.x1), clampTo(std::floor(d.y0 - pad), m_limits.y0, m_limits.y1),
                 clampTo(std::ceil(d.x1 + pad), m_limits.x0, m_limits.x1), clampTo(std::ceil(d.y1 + pad), m_limits.y0, m_limits.y1) };
    return isEmpty(b) ? PixelBox {} : b;
}

void SceneWalker::walkMask(const DisplayObject& o, const Matrix& t, PixelBox& bounds, int nesting)
{
    if (nesting > 32)
        return;
    const Character* c = m_movie.movie->character(o.characterId);
    if (!c)
        return;
    if (o.clip) {
        // A sprite used as a clip layer gives its children's shapes; children that are clip layers
        // themselves are skipped.
        for (const auto& [depth, child] : o.clip->displayList)
            if (!child.clipDepth)
                walkMask(child, t * child.matrix, bounds, nesting + 1);
        return;
    }
    // Only shapes, morphs and text become parts; bitmaps and edit text add nothing to the mask.
    if (std::holds_alternative<Shape>(*c) || std::holds_alternative<MorphShape>(*c) || std::holds_alternative<Text>(*c)) {
        m_out->parts.push_back({ o.characterId, o.ratio, t });
        bounds = unite(bounds, deviceBounds(o, *c, t));
    }
}

void SceneWalker::walk(const Clip& root, const Matrix& stage, double stageScale, DrawList& out)
{
    // out.width and out.height must already be set, because they become the limits that bounds are
    // clamped to.
    m_out = &out;
    m_stageScale = stageScale;
    out.items.clear();
    out.maskIndices.clear();
    out.parts.clear();
    out.pictures.clear();
    m_openMasks.clear();
    m_noted = false;
    m_cachedDepth = 0;
    m_limits = { 0, 0, out.width, out.height };
    m_picturePixels = 0;
    walkClip(root, stage, ColorTransform {}, 0);
    m_out = nullptr;
}

void SceneWalker::walkClip(const Clip& clip, const Matrix& t, const ColorTransform& cx, int nesting)
{
    // A clip layer masks the depths up to its clip depth, whatever clip
    // layers open after it: each one closes on its own. Checking is O(1)
    // while none is due, a closing O(k) for the k open, and so is noting the
    // open ones for the next object: O(n k) at worst for n objects, k within
    // the player's object limit.
    const size_t masksBefore = m_openMasks.size();
    uint16_t firstClosing = UINT16_MAX;
    for (const auto& [depth, object] : clip.displayList) {
        // Example: a clip layer at depth 2 with clip depth 5 masks depths 3 to 5. At depth 6 it is
        // erased, firstClosing is recomputed, and the next item notes a new run.
        if (depth > firstClosing) {
            m_openMasks.erase(std::remove_if(m_openMasks.begin() + ptrdiff_t(masksBefore), m_openMasks.end(),
                                             [at = depth](const OpenMask& m) { return at > m.untilDepth; }),
                              m_openMasks.end());
            firstClosing = UINT16_MAX;
            for (size_t i = masksBefore; i < m_openMasks.size(); ++i)
                firstClosing = std::min(firstClosing, m_openMasks[i].untilDepth);
            m_noted = false;
        }
        Matrix ot = t * object.matrix;
        // The translation is rounded only for an object that starts its own picture, which is the
        // same condition under which walkPicture is called.
        if (object.cacheAsBitmap && !m_cachedDepth) {
            // Drawn as its own picture put on whole device pixels: the object
            // and everything in it moved by the same fraction to get there.
            ot.tx = std::isfinite(ot.tx) ? std::round(ot.tx) : ot.tx;
            ot.ty = std::isfinite(ot.ty) ? std::round(ot.ty) : ot.ty;
        }
        // Clip layers become mask items even when invisible, since the visibility check comes
        // later. The open mask records the index this item is about to get.
        if (object.clipDepth) {
            DrawnItem mask;
            mask.mask = true;
            mask.characterId = object.characterId;
            mask.transform = ot;
            mask.first = uint32_t(m_out->parts.size());
            walkMask(object, ot, mask.bounds, 0);
            mask.count = uint32_t(m_out->parts.size()) - mask.first;
            m_openMasks.push_back({ object.clipDepth, uint32_t(m_out->items.size()) });
            firstClosing = std::min(firstClosing, object.clipDepth);
            m_noted = false;
            m_out->items.push_back(mask);
            continue;
        }
        if (!object.visible)
            continue;
        const ColorTransform ocx = cx * object.colorTransform;
        if (object.cacheAsBitmap && !m_cachedDepth && walkPicture(object, ot, ocx, nesting))
            continue;
        // Reached too when walkPicture declines, and the object then draws at the rounded
        // translation.
        walkObject(object, ot, ocx, nesting);
    }
    // Masks opened here end with this clip, so they never reach the parent's later depths.
    if (m_openMasks.size() > masksBefore) {
        m_openMasks.resize(masksBefore);
        m_noted = false;
    }
}

void SceneWalker::walkObject(const DisplayObject& object, const Matrix& ot, const ColorTransform& ocx, int nesting)
{
    const bool cached = object.cacheAsBitmap || m_cachedDepth;
    if (object.clip) {
        if (nesting < 64) {
            // Raising m_cachedDepth around a caching sprite's children marks them cached and stops
            // them from starting pictures of their own. Sprites nested 64 levels or deeper are
            // left out.
            m_cachedDepth += object.cacheAsBitmap;
            walkClip(*object.clip, ot, ocx, nesting + 1);
            m_cachedDepth -= object.cacheAsBitmap;
        }
        return;
    }
    const Character* c = m_movie.movie->character(object.characterId);
    if (!c)
        return;
    const PixelBox bounds = deviceBounds(object, *c, ot);
    if (isEmpty(bounds))
        return;
    DrawnItem item;
    item.characterId = object.characterId;
    item.ratio = object.ratio;
    item.transform = ot;
    item.colorTransform = ocx;
    item.bounds = bounds;
    item.cached = cached;
    addItem(item);
}

void SceneWalker::addItem(DrawnItem item)
{
    // Consecutive items under the same open masks share one run of maskIndices. Any change in the
    // open masks clears m_noted, so the next item writes a new run that lists every open mask,
    // enclosing clips' masks included.
    if (!m_noted) {
        m_noted = true;
        m_notedFirst = uint32_t(m_out->maskIndices.size());
        m_notedCount = uint32_t(m_openMasks.size());
        for (const OpenMask& m : m_openMasks)
            m_out->maskIndices.push_back(m.item);
    }
    item.first = m_notedFirst;
    item.count = m_notedCount;
    m_out->items.push_back(item);
}

// The object, at `ot` whose translation is on whole pixels, walked about its
// own origin into a list of its own: the picture the player draws once and
// then only puts in place, under the object's colour transform and the clip
// layers over it. False, with nothing added, when it is too large or there
// are too many: the caller then draws it straight into the frame.
bool SceneWalker::walkPicture(const DisplayObject& object, const Matrix& ot, const ColorTransform& ocx, int nesting)
{
    const double far = 1 << 30;
    // The negated comparisons also refuse NaN translations.
    if (!(std::abs(ot.tx) < far) || !(std::abs(ot.ty) < far) || m_out->pictures.size() >= kMostPictures)
        return false;
    DrawList picture;
    picture.antialias = m_out->antialias;
    DrawList* const outer = m_out;
    std::vector<OpenMask> openMasks;
    // The outer masks are swapped out so the picture's items see none; the picture item gets them
    // in addItem.
    std::swap(openMasks, m_openMasks);
    const bool noted = m_noted;
    const uint32_t notedFirst = m_notedFirst, notedCount = m_notedCount;
    const PixelBox limits = m_limits;
    m_out = &picture;
    m_noted = false;
    m_limits = { -kPictureSide, -kPictureSide, kPictureSide, kPictureSide };
    Matrix local = ot;
    local.tx = local.ty = 0;
    ++m_cachedDepth;
    // Walked at the origin with no colour transform, which the picture item carries instead.
    walkObject(object, local, ColorTransform {}, nesting);
    --m_cachedDepth;
    m_out = outer;
    std::swap(openMasks, m_openMasks);
    m_noted = noted;
    m_notedFirst = notedFirst;
    m_notedCount = notedCount;
    m_limits = limits;

    PixelBox box;
    for (const DrawnItem& i : picture.items)
        if (!i.mask)
            box = unite(box, i.bounds);
    if (isEmpty(box))
        return true; // draws nothing
    const int64_t w = box.x1 - box.x0, h = box.y1 - box.y0;
    // A box touching the limits may have been clamped, so it is refused, as is one past the side
    // limit or beyond the frame's pixel budget.
    if (box.x0 <= -kPictureSide || box.y0 <= -kPictureSide || box.x1 >= kPictureSide || box.y1 >= kPictureSide
        || w > kPictureSide || h > kPictureSide || m_picturePixels + w * h > kPicturePixels)
        return false;
    // Everything moves so the box starts at (0, 0): with a box from x -30, items shift 30 pixels
    // right.
    for (DrawnItem& i : picture.items) {
        shift(i.transform, -box.x0, -box.y0);
        i.bounds = { i.bounds.x0 - box.x0, i.bounds.y0 - box.y0, i.bounds.x1 - box.x0, i.bounds.y1 - box.y0 };
    }
    for (MaskPart& p : picture.parts)
        shift(p.transform, -box.x0, -box.y0);
    picture.width = int(w);
    picture.height = int(h);
    picture.valid = true;
    picture.hash = hashOf(picture);

    // int(ot.tx) is exact because the translation was rounded. Example: tx 100 with box x0 -30
    // places the picture at x 70.
    const int x = int(ot.tx) + box.x0, y = int(ot.ty) + box.y0;
    const PixelBox placed { std::max(x, m_limits.x0), std::max(y, m_limits.y0), std::min<int>(x + int(w), m_limits.x1),
                            std::min<int>(y + int(h), m_limits.y1) };
    // A picture wholly off the frame draws nothing and is not counted against the budget.
    if (isEmpty(placed))
        return true; // off the frame
    m_picturePixels += w * h;
    DrawnItem item;
    item.picture = true;
    item.characterId = object.characterId;
    // ratio is reused as this picture's index in pictures.
    item.ratio = uint16_t(m_out->pictures.size());
    item.transform = { 1, 0, 0, 1, double(x), double(y) };
    item.colorTransform = ocx;
    item.bounds = placed;
    m_out->pictures.push_back(std::move(picture));
    addItem(item);
    return true;
}

} // namespace yelvanis::swf::render
