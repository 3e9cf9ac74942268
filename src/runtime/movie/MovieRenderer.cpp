#include "runtime/movie/MovieRenderer.h"

#include <algorithm>
#include <cmath>

namespace yelvanis {

using namespace swf;
using namespace swf::render;

namespace {

Canvas canvasOf(QImage& image)
{
    return { reinterpret_cast<Pixel*>(image.bits()), image.width(), image.height(), int(image.bytesPerLine() / 4) };
}

double scaleOf(const Matrix& m)
{
    return std::sqrt(std::abs(m.a * m.d - m.b * m.c));
}

int64_t areaOf(const PixelBox& b)
{
    return int64_t(b.x1 - b.x0) * int64_t(b.y1 - b.y0);
}

// Boxes that overlap, or lie so near that drawing their union costs little
// more than drawing both, become one; the rest stay apart. Every object
// over a box is drawn for it, so a few large boxes beat many small ones.
// O(n^2) a pass for n boxes, n kept within kMostBoxes by uniting all.
void mergeBoxes(std::vector<PixelBox>& boxes)
{
    constexpr size_t kMostBoxes = 32;
    if (boxes.size() > kMostBoxes) {
        PixelBox all = boxes.front();
        for (const PixelBox& b : boxes)
            all = unite(all, b);
        boxes.assign(1, all);
        return;
    }
    for (bool merged = true; merged;) {
        merged = false;
        for (size_t i = 0; i < boxes.size() && !merged; ++i)
            for (size_t j = i + 1; j < boxes.size() && !merged; ++j) {
                const PixelBox u = unite(boxes[i], boxes[j]);
                if (areaOf(u) * 8 <= (areaOf(boxes[i]) + areaOf(boxes[j])) * 9 + 2048) {
                    boxes[i] = u;
                    boxes.erase(boxes.begin() + ptrdiff_t(j));
                    merged = true;
                }
            }
    }
}

} // namespace

MovieRenderer::MovieRenderer(std::shared_ptr<const LoadedMovie> movie)
    : m_movie(std::move(movie))
    , m_shapes(*m_movie->movie)
    , m_walker(*m_movie, m_shapes)
    , m_drawer(*m_movie, m_shapes)
{
}

MovieRenderer::~MovieRenderer() = default;

QTransform MovieRenderer::stageTransform(const QRectF& target) const
{
    const Matrix m = stageMatrix(target);
    return QTransform(m.a, m.b, m.c, m.d, m.tx, m.ty);
}

Matrix MovieRenderer::stageMatrix(const QRectF& target) const
{
    const Rect& stage = m_movie->movie->header.stage;
    const double sw = std::max(1, stage.width()), sh = std::max(1, stage.height());
    const double scale = std::min(target.width() / sw, target.height() / sh);
    const double ox = target.x() + (target.width() - sw * scale) / 2;
    const double oy = target.y() + (target.height() - sh * scale) / 2;
    return { scale, 0, 0, scale, ox - stage.xMin * scale, oy - stage.yMin * scale };
}

QRegion MovieRenderer::renderChanges(QImage& frame, const MoviePlayer& player, bool antialias)
{
    return renderChanges(frame, player.root(), player.background(), antialias);
}

QRegion MovieRenderer::renderChanges(QImage& frame, const Clip& root, Rgba background, bool antialias)
{
    frame.setDevicePixelRatio(1); // drawn pixel for pixel
    return update(frame, m_changes, root, background, stageMatrix(QRectF(frame.rect())), antialias);
}

QRegion MovieRenderer::update(QImage& frame, Kept& kept, const Clip& root, Rgba background, const Matrix& stage, bool antialias)
{
    if (!frame.isNull() && frame.format() != QImage::Format_ARGB32_Premultiplied)
        frame.convertTo(QImage::Format_ARGB32_Premultiplied);
    const QRect frameRect = frame.rect();
    m_next.width = frame.width();
    m_next.height = frame.height();
    m_next.antialias = antialias;
    m_next.background = background;
    m_walker.walk(root, stage, scaleOf(stage), m_next);
    m_next.valid = true;

    // A pixel outside every item that differs, in the old frame or the new,
    // is drawn by the same items in the same order, so it stays as it is.
    // The paints give a pixel the same colour wherever its span starts, so a
    // box drawn again matches the whole frame drawn afresh.
    const bool whole = !kept.last.valid || kept.last.width != m_next.width || kept.last.height != m_next.height
        || kept.last.antialias != antialias || !(kept.last.background == m_next.background);
    const PixelBox frameBox { 0, 0, frame.width(), frame.height() };
    m_boxes.clear();
    size_t first = 0; // the first object not drawn as it was
    if (whole) {
        m_boxes.push_back(frameBox);
    } else {
        // The lists side by side in drawing order. Where they part, a few
        // items of either are looked past for the next that both draw: an
        // object placed or removed between others leaves those as they are.
        // O(n w) for n items and a window of w.
        constexpr size_t kWindow = 8;
        const std::vector<DrawnItem>&last = kept.last.items, &next = m_next.items;
        auto dirty = [this](const DrawnItem& item) {
            if (!isEmpty(item.bounds))
                m_boxes.push_back(item.bounds);
        };
        size_t i = 0, j = 0;
        first = SIZE_MAX;
        while (i < last.size() || j < next.size()) {
            if (i < last.size() && j < next.size() && m_next.same(j, kept.last, i)) {
                ++i, ++j;
                continue;
            }
            first = std::min(first, j);
            size_t skipLast = 0, skipNext = 0;
            for (size_t k = 1; k <= kWindow && !skipLast && !skipNext; ++k) {
                if (i + k < last.size() && j < next.size() && m_next.same(j, kept.last, i + k))
                    skipLast = k;
                else if (j + k < next.size() && i < last.size() && m_next.same(j + k, kept.last, i))
                    skipNext = k;
            }
            if (!skipLast && !skipNext)
                skipLast = skipNext = 1; // changed in place
            for (size_t k = 0; k < skipLast && i < last.size(); ++k)
                dirty(last[i++]);
            for (size_t k = 0; k < skipNext && j < next.size(); ++k)
                dirty(next[j++]);
        }
        mergeBoxes(m_boxes);
    }
    QRegion dirty;
    int64_t dirtyArea = 0;
    for (const PixelBox& b : m_boxes) {
        dirty += QRect(b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0);
        dirtyArea += areaOf(b);
    }
    first = std::min(first, m_next.items.size());
    ++kept.frames;
    if (whole || first < kept.underCount) {
        // Dropped soon after it was made: the stage changes too low down
        // for it to pay. Not made again for a while.
        if (kept.underCount && kept.frames < kept.underMade + 8)
            kept.underHeld = kept.frames + 64;
        kept.underCount = 0;
    }
    std::swap(kept.last, m_next);
    if (m_boxes.empty() || frame.isNull())
        return dirty;

    const Pixel bg = premultiply(background);
    Canvas canvas = canvasOf(frame);
    DrawBudget budget;
    budget.segments = kSegmentBudget;
    budget.rows = kRowBudget;
    budget.timed = m_timeBudgetMs > 0;
    budget.deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(m_timeBudgetMs);
    budget.cancel = m_cancel;
    const size_t under = kept.underCount;
    for (const PixelBox& b : m_boxes) {
        for (int y = b.y0; y < b.y1; ++y) {
            Pixel* row = canvas.bits + size_t(y) * size_t(canvas.stride);
            if (under)
                std::copy_n(kept.under.data() + size_t(y) * size_t(canvas.width) + size_t(b.x0), b.x1 - b.x0, row + b.x0);
            else
                std::fill(row + b.x0, row + b.x1, bg);
        }
        m_drawer.draw(kept.last, canvas, b, scaleOf(stage), budget, under);
    }
    // The objects at the bottom that stayed as they were while others above
    // them changed, twice running, are kept drawn over the background on
    // their own: the next frames start from them instead of drawing them
    // again, for as long as the changes stay above them. Not for boxes too
    // small to repay drawing the whole frame's bottom once.
    if (!under && !whole && first > 0 && first >= kept.lastFirst && kept.lastFirst > 0 && kept.frames >= kept.underHeld
        && dirtyArea * 32 >= int64_t(canvas.width) * canvas.height) {
        kept.under.assign(size_t(canvas.width) * size_t(canvas.height), bg);
        m_drawer.draw(kept.last, { kept.under.data(), canvas.width, canvas.height, canvas.width }, frameBox, scaleOf(stage), budget, 0,
                      first);
        kept.underCount = budget.exhausted ? 0 : first;
        kept.underMade = kept.frames;
    }
    kept.lastFirst = first;
    if (budget.exhausted)
        kept.last.valid = false; // the picture was cut short: the next call draws it all
    return dirty;
}

void MovieRenderer::render(QPainter& p, const MoviePlayer& player, const QRectF& target, bool antialias)
{
    render(p, player.root(), player.background(), target, antialias);
}

void MovieRenderer::render(QPainter& p, const Clip& root, Rgba background, const QRectF& target, bool antialias)
{
    // Drawn in device pixels, then put on the painter's device as it is.
    const qreal dpr = p.device() ? p.device()->devicePixelRatioF() : 1.0;
    const QTransform toDevice = p.combinedTransform() * QTransform::fromScale(dpr, dpr);
    const bool straight = toDevice.type() <= QTransform::TxScale;
    const QRectF deviceTarget = straight ? toDevice.mapRect(target) : target;
    const QRect pixels = deviceTarget.toAlignedRect();
    if (pixels.isEmpty())
        return;
    // Only what changed since the last call is drawn again.
    QImage& image = m_painted.image;
    if (image.size() != pixels.size())
        image = QImage(pixels.size(), QImage::Format_ARGB32_Premultiplied);
    update(image, m_painted, root, background, stageMatrix(deviceTarget.translated(-pixels.topLeft())), antialias);
    p.save();
    if (background.a == 255)
        p.setCompositionMode(QPainter::CompositionMode_Source); // every pixel opaque: a copy
    if (straight) {
        p.resetTransform();
        image.setDevicePixelRatio(dpr);
        p.drawImage(QPointF(pixels.topLeft()) / dpr, image);
    } else {
        p.drawImage(target.topLeft(), image);
    }
    p.restore();
}

} // namespace yelvanis
