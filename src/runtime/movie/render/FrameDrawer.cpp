/*
 * Turns a draw list into pixels on a canvas, within one clip box at a time. draw sets the stage
 * scale, prepares the list's pictures (sub-lists drawn once into their own pixel buffers and
 * reused while their content matches), then drawList walks the items. It skips mask items and
 * items outside the box, builds the intersected coverage of each item's clip layers, and
 * dispatches on the character's kind. Shapes and glyphs take outlines kept by OutlineCache under
 * the transform's linear part and shifted by its translation, or else build them for the drawn
 * area in the shared m_polygons scratch. Every shape, glyph and mask part is charged to the
 * DrawBudget first.
 */
#include "runtime/movie/render/FrameDrawer.h"

#include <algorithm>
#include <cmath>

#include "runtime/movie/render/Outline.h"

namespace yelvanis::swf::render {

namespace {

// When the boxes do not overlap, the default box is returned instead of the inverted one; e.g.
// {0,0,10,10} and {5,5,20,20} give {5,5,10,10}.
PixelBox intersected(const PixelBox& a, const PixelBox& b)
{
    PixelBox r { std::max(a.x0, b.x0), std::max(a.y0, b.y0), std::min(a.x1, b.x1), std::min(a.y1, b.y1) };
    return isEmpty(r) ? PixelBox {} : r;
}

// Used for glyph runs and for strokes that carry no fill style of their own.
FillStyle solid(Rgba colour)
{
    FillStyle s;
    s.color = colour;
    return s;
}

} // namespace

bool DrawBudget::spend(const CachedShape& shape, const Matrix& m)
{
    // Estimates the device rows the outline crosses, since device y = b x + d y + ty; e.g. spanX
    // 100, spanY 50, b 0, d 2 give 100 rows, and with 10 segments a cost of 110.
    const double crossed = std::abs(m.b) * shape.spanX + std::abs(m.d) * shape.spanY;
    // A non-finite estimate costs 1e300, so it passes only if rows is at least that.
    const double cost = std::isfinite(crossed) ? double(shape.segments) + crossed : 1e300;
    // At least one, so a shape with no segments still takes a step and an empty segment count
    // refuses everything.
    const size_t n = std::max<size_t>(shape.segments, 1);
    if (exhausted || n > segments || cost > rows || (timed && std::chrono::steady_clock::now() > deadline)
        || (cancel && cancel->load(std::memory_order_relaxed))) {
        // Sticky: with exhausted set and segments zeroed, every later call fails at once, and
        // drawList skips the rest of its items.
        exhausted = true;
        segments = 0;
        return false;
    }
    // n <= segments was checked above, so this cannot wrap.
    segments -= n;
    rows -= cost;
    return true;
}

BitmapView FrameDrawer::bitmap(uint16_t id)
{
    auto it = m_movie.bitmaps.find(id);
    // Callers test view.pixels: a missing id, a null image or any other pixel format gives the
    // empty view.
    if (it == m_movie.bitmaps.end() || it->second.isNull() || it->second.format() != QImage::Format_ARGB32_Premultiplied)
        return {};
    const QImage& img = it->second;
    // The view points into the QImage held by the movie, so it is valid only while that image is.
    // The stride is bytesPerLine in 4-byte pixels.
    BitmapView view { reinterpret_cast<const Pixel*>(img.constBits()), img.width(), img.height(), int(img.bytesPerLine() / 4) };
    // Whether every pixel is opaque, found once per bitmap: O(w h).
    auto known = m_opaque.find(id);
    // The scan runs once per id, stops at the first pixel whose alpha is not 255, and its answer
    // is kept in m_opaque.
    if (known == m_opaque.end()) {
        bool opaque = true;
        for (int y = 0; y < view.height && opaque; ++y)
            for (int x = 0; x < view.width && opaque; ++x)
                opaque = (view.pixels[size_t(y) * size_t(view.stride) + size_t(x)] >> 24) == 255;
        known = m_opaque.emplace(id, opaque).first;
    }
    view.opaque = known->second;
    return view;
}

void FrameDrawer::fill(const std::vector<Polygon>& polygons, Point shift, bool nonZero, const Paint& paint, PixelBox area,
                       const CoverageMask* mask)
{
    // Clipping the area here first lets an item wholly outside the rows or the mask return before
    // any Compositor is made.
    area = intersected(area, m_rowBox);
    if (mask)
        area = intersected(area, mask->box);
    if (isEmpty(area) || polygons.empty())
        return;
    Compositor out(m_canvas, paint, mask, nullptr, m_scratch);
    // Kept outlines are built without translation, so the rasterizer adds `shift` to each point.
    m_raster.fill(polygons, nonZero, m_antialias, area, out, shift);
}

void FrameDrawer::drawShape(uint64_t key, const CachedShape& shape, const Matrix& t, const ColorTransform& cx, const CoverageMask* mask)
{
    if (!m_budget->spend(shape, t))
        return;
    const PixelBox area = m_rowBox;
    const KeptOutline* kept = m_outlines.shape(key, shape, t, m_stageScale, std::max(m_canvas.width, m_canvas.height));
    // Kept outlines carry no translation and are moved by (tx, ty); fresh polygons are already in
    // device space and need no shift.
    const Point shift = kept ? Point { t.tx, t.ty } : Point {};
    // Indexes kept->paths, which OutlineCache builds layer by layer, fills then strokes. These
    // loops must visit them in that same order.
    size_t path = 0;
    for (const ShapeLayer& layer : shape.geometry.layers) {
        for (const FillPath& f : layer.fills) {
            if (!kept) {
                m_polygons.clear();
                fillOutline(f.contours, t, area, m_polygons);
            }
            // Only bitmap fills look up a bitmap. A missing one reaches makePaint as null.
            const BitmapView view = f.style.kind == FillStyle::Kind::Bitmap ? bitmap(f.style.bitmapId) : BitmapView {};
            // t * style.matrix maps the fill's own space (gradient square or bitmap pixels) to
            // device pixels.
            const std::unique_ptr<Paint> paint = makePaint(f.style, t * f.style.matrix, cx, view.pixels ? &view : nullptr, m_antialias);
            fill(kept ? kept->paths[path++] : m_polygons, shift, shape.geometry.windingRule, *paint, area, mask);
        }
        for (const StrokePath& s : layer.strokes) {
            if (!kept) {
                m_polygons.clear();
                strokeOutline(s, t, m_stageScale, area, m_polygons);
            }
            // A stroke with its own fill style is painted by it; otherwise it gets its plain
            // colour.
            const FillStyle style = s.style.fill ? *s.style.fill : solid(s.style.color);
            const BitmapView view = style.kind == FillStyle::Kind::Bitmap ? bitmap(style.bitmapId) : BitmapView {};
            const std::unique_ptr<Paint> paint = makePaint(style, t * style.matrix, cx, view.pixels ? &view : nullptr, m_antialias);
            // Stroke outlines are always filled non-zero, as their polygons need.
            fill(kept ? kept->paths[path++] : m_polygons, shift, true, *paint, area, mask);
        }
    }
}

void FrameDrawer::drawText(const Text& text, const Matrix& t, const ColorTransform& cx, const CoverageMask* mask)
{
    const Matrix tt = t * text.matrix;
    // Runs are compared by address, so the paint is rebuilt only when the glyph walk enters a new
    // run.
    const TextRun* paintedRun = nullptr;
    std::unique_ptr<Paint> paint;
    forEachGlyph(*m_movie.movie, text, [&](const TextRun& run, uint32_t index, const Matrix& glyph) {
        if (&run != paintedRun) {
            paint = makePaint(solid(run.color), tt, cx, nullptr, m_antialias);
            paintedRun = &run;
        }
        const Matrix gt = tt * glyph;
        const CachedShape* gs = m_shapes.glyph(run.fontId, index);
        // Returning from the lambda skips only this glyph. After exhaustion, each later glyph
        // fails its spend in turn.
        if (!gs || !m_budget->spend(*gs, gt))
            return;
        // A glyph's fills are one outline: its contours together.
        const KeptOutline* kept = m_outlines.shape(OutlineCache::glyphKey(run.fontId, index), *gs, gt, 0,
                                                   std::max(m_canvas.width, m_canvas.height));
        // With one kept path it is filled as is. Otherwise the fills are merged into m_polygons so
        // the glyph fills in one pass and overlapping contours count together under its winding
        // rule.
        const bool whole = kept && kept->paths.size() == 1;
        if (!whole) {
            m_polygons.clear();
            for (const ShapeLayer& l : gs->geometry.layers)
                for (const FillPath& f : l.fills)
                    if (!kept)
                        fillOutline(f.contours, gt, m_rowBox, m_polygons);
            if (kept)
                for (const std::vector<Polygon>& path : kept->paths)
                    m_polygons.insert(m_polygons.end(), path.begin(), path.end());
        }
        fill(whole ? kept->paths.front() : m_polygons, kept ? Point { gt.tx, gt.ty } : Point {}, gs->geometry.windingRule,
             *paint, m_rowBox, mask);
    });
}

void FrameDrawer::drawBitmap(uint16_t id, const Matrix& t, const ColorTransform& cx, const CoverageMask* mask)
{
    const BitmapView view = bitmap(id);
    if (!view.pixels)
        return;
    // A rectangle filled with the picture once, clipped to it.
    FillStyle style;
    style.kind = FillStyle::Kind::Bitmap;
    style.bitmapId = id;
    style.repeat = false;
    // Scale 20 makes one bitmap pixel cover 20 units of the object's space, matching the w × h
    // rectangle below.
    style.matrix = { 20, 0, 0, 20, 0, 0 };
    const double w = view.width * 20.0, h = view.height * 20.0;
    m_polygons.clear();
    m_polygons.push_back({ map(t, { 0, 0 }), map(t, { w, 0 }), map(t, { w, h }), map(t, { 0, h }) });
    const std::unique_ptr<Paint> paint = makePaint(style, t * style.matrix, cx, &view, m_antialias);
    // Fills the rectangle in m_polygons with the non-zero rule.
    fill(true, *paint, m_rowBox, mask);
}

void FrameDrawer::drawMask(const DrawList& list, const DrawnItem& maskItem, CoverageMask& out)
{
    // The mask covers only its bounds within the drawn box. An empty box leaves `out` empty, which
    // hides what it masks.
    out = emptyMask(intersected(maskItem.bounds, m_rowBox));
    if (isEmpty(out.box))
        return;
    MaskWriter writer(out);
    // The mask's parts are list.parts[first, first + count). Parts whose character is missing are
    // skipped.
    for (uint32_t i = maskItem.first; i < maskItem.first + maskItem.count; ++i) {
        const MaskPart& part = list.parts[i];
        const Character* c = m_movie.movie->character(part.characterId);
        if (!c)
            continue;
        if (const auto* text = std::get_if<Text>(c)) {
            const Matrix tt = part.transform * text->matrix;
            forEachGlyph(*m_movie.movie, *text, [&](const TextRun& run, uint32_t index, const Matrix& glyph) {
                const Matrix gt = tt * glyph;
                if (const CachedShape* gs = m_shapes.glyph(run.fontId, index); gs && m_budget->spend(*gs, gt))
                    for (const ShapeLayer& l : gs->geometry.layers)
                        for (const FillPath& f : l.fills) {
                            m_polygons.clear();
                            fillOutline(f.contours, gt, out.box, m_polygons);
                            // Polygons are built in device space for out.box, so no shift. Each
                            // fill is written into the mask separately.
                            m_raster.fill(m_polygons, gs->geometry.windingRule, m_antialias, out.box, writer);
                        }
            });
            continue;
        }
        const CachedShape* shape = m_shapes.shape(part.characterId, part.ratio);
        // The budget is the frame's. Once exhausted, the remaining parts are left out of the mask.
        if (!shape || !m_budget->spend(*shape, part.transform))
            continue;
        for (const ShapeLayer& l : shape->geometry.layers)
            for (const FillPath& f : l.fills) {
                m_polygons.clear();
                fillOutline(f.contours, part.transform, out.box, m_polygons);
                m_raster.fill(m_polygons, shape->geometry.windingRule, m_antialias, out.box, writer);
            }
    }
}

const CoverageMask* FrameDrawer::maskOver(const DrawList& list, const DrawnItem& item)
{
    // An item with no clip layers over it draws unmasked.
    if (item.count == 0)
        return nullptr;
    // Keyed by the run of maskIndices, so items under the same clip layers share one intersection,
    // e.g. a run naming items 3 and 7.
    const std::pair<uint32_t, uint32_t> key { item.first, item.count };
    if (auto it = m_combined.find(key); it != m_combined.end())
        return &it->second;
    CoverageMask combined;
    for (uint32_t i = 0; i < item.count; ++i) {
        const uint32_t index = list.maskIndices[item.first + i];
        auto it = m_masks.find(index);
        if (it == m_masks.end()) {
            // Inserted before drawing so drawMask writes straight into the map's node. std::map
            // nodes stay put under later inserts.
            it = m_masks.emplace(index, CoverageMask {}).first;
            drawMask(list, list.items[index], it->second);
        }
        combined = i == 0 ? it->second : intersect(combined, it->second);
    }
    // The pointer stays valid until drawList clears m_combined at its end.
    return &m_combined.emplace(key, std::move(combined)).first->second;
}

void FrameDrawer::drawItem(const DrawnItem& item, const CoverageMask* mask)
{
    // Picture items are drawn from their kept pixels, whatever their character id.
    if (item.picture)
        return drawPicture(item, mask);
    const Character* c = m_movie.movie->character(item.characterId);
    if (!c)
        return;
    if (std::holds_alternative<Shape>(*c) || std::holds_alternative<MorphShape>(*c)) {
        // The key includes the ratio, so each morph ratio keeps its own outline.
        if (const CachedShape* s = m_shapes.shape(item.characterId, item.ratio))
            drawShape(OutlineCache::shapeKey(item.characterId, item.ratio), *s, item.transform, item.colorTransform, mask);
    } else if (const auto* text = std::get_if<Text>(c)) {
        drawText(*text, item.transform, item.colorTransform, mask);
    } else if (const auto* edit = std::get_if<EditText>(c)) {
        drawEditText(*edit, item.transform, item.colorTransform, mask);
    } else if (std::holds_alternative<Bitmap>(*c)) {
        drawBitmap(item.characterId, item.transform, item.colorTransform, mask);
    }
}

void FrameDrawer::draw(const DrawList& list, const Canvas& canvas, const PixelBox& clip, double stageScale, DrawBudget& budget,
                       size_t from, size_t until)
{
    m_stageScale = stageScale;
    // Must come before drawList: it calls drawList itself, overwriting m_canvas, m_rowBox and
    // m_budget, and fills the m_listPictures that drawPicture reads.
    preparePictures(list, budget);
    drawList(list, canvas, clip, budget, from, until);
}

void FrameDrawer::preparePictures(const DrawList& list, DrawBudget& budget)
{
    // O(p q) hash comparisons for p pictures on the stage and q kept, both
    // within the walker's limit; a full comparison only on a matching hash.
    for (auto& kept : m_pictures)
        kept->used = false;
    m_listPictures.assign(list.pictures.size(), nullptr);
    for (size_t i = 0; i < list.pictures.size(); ++i)
        for (auto& kept : m_pictures)
            if (kept->complete && kept->content.sameContent(list.pictures[i])) {
                kept->used = true;
                m_listPictures[i] = kept.get();
                break;
            }
    // Unused entries go before new ones are added. unique_ptr keeps the pointers in m_listPictures
    // valid as the vector shifts.
    std::erase_if(m_pictures, [](const auto& kept) { return !kept->used; });
    for (size_t i = 0; i < list.pictures.size(); ++i) {
        if (m_listPictures[i])
            continue;
        const DrawList& content = list.pictures[i];
        auto kept = std::make_unique<KeptPicture>();
        kept->content = content;
        // Zero is a transparent premultiplied pixel, so the picture starts empty.
        kept->pixels.assign(size_t(content.width) * size_t(content.height), 0);
        drawList(content, { kept->pixels.data(), content.width, content.height, content.width }, { 0, 0, content.width, content.height }, budget);
        // A picture the budget cut short is kept for this frame but will not match next time.
        kept->complete = !budget.exhausted;
        kept->used = true;
        m_listPictures[i] = kept.get();
        m_pictures.push_back(std::move(kept));
    }
}

void FrameDrawer::drawPicture(const DrawnItem& item, const CoverageMask* mask)
{
    // item.ratio holds the picture's index in the list. An index out of range draws nothing.
    const KeptPicture* kept = item.ratio < m_listPictures.size() ? m_listPictures[item.ratio] : nullptr;
    if (!kept)
        return;
    // The picture's pixels, one for one, on whole device pixels, through the
    // object's colour transform.
    const int w = kept->content.width, h = kept->content.height;
    if (!mask && item.colorTransform.isIdentity()) {
        // Nothing between the picture and the frame: its rows go straight in,
        // as the fill below would put them, without the fill's round trip.
        const int x = int(item.transform.tx), y = int(item.transform.ty);
        // E.g. a 100×50 picture at (30, 10) in box {0,0,64,64} gives {30,10,64,60}: row 10 blends
        // 34 pixels of picture row 0 from column 0.
        const PixelBox at = intersected({ x, y, x + w, y + h }, m_rowBox);
        for (int row = at.y0; row < at.y1 && !isEmpty(at); ++row)
            blendOver(m_canvas.bits + size_t(row) * size_t(m_canvas.stride) + at.x0,
                      kept->pixels.data() + size_t(row - y) * size_t(w) + size_t(at.x0 - x), at.x1 - at.x0);
        return;
    }
    const BitmapView view { kept->pixels.data(), w, h, w };
    FillStyle style;
    style.kind = FillStyle::Kind::Bitmap;
    style.repeat = false;
    // Nearest sampling, with an identity fill matrix, maps picture pixels one for one through
    // item.transform.
    style.smooth = false;
    style.matrix = {};
    const double x = item.transform.tx, y = item.transform.ty;
    m_polygons.clear();
    m_polygons.push_back({ { x, y }, { x + w, y }, { x + w, y + h }, { x, y + h } });
    const std::unique_ptr<Paint> paint = makePaint(style, item.transform, item.colorTransform, &view, false);
    fill(true, *paint, m_rowBox, mask);
}

void FrameDrawer::drawList(const DrawList& list, const Canvas& canvas, const PixelBox& clip, DrawBudget& budget, size_t from,
                           size_t until)
{
    m_canvas = canvas;
    m_antialias = list.antialias;
    m_budget = &budget;
    // Cleared before and after, since masks are built per list and preparePictures nests drawList
    // calls for other lists.
    m_masks.clear();
    m_combined.clear();
    // The box drawn is the clip within the canvas.
    m_rowBox = intersected(clip, { 0, 0, canvas.width, canvas.height });
    for (size_t i = from; i < std::min(until, list.items.size()); ++i) {
        const DrawnItem& item = list.items[i];
        // Mask items are drawn only through maskOver. Once the budget is spent, the loop runs on
        // but draws nothing.
        if (item.mask || budget.exhausted)
            continue;
        if (isEmpty(intersected(item.bounds, m_rowBox)))
            continue; // nothing of it shows in the box being drawn
        const CoverageMask* mask = maskOver(list, item);
        // A mask with an empty box hides the item entirely.
        if (mask && isEmpty(mask->box))
            continue;
        drawItem(item, mask);
    }
    m_masks.clear();
    m_combined.clear();
}

} // namespace yelvanis::swf::render
