#include "runtime/movie/render/OutlineCache.h"

#include <algorithm>
#include <cmath>

#include "runtime/movie/render/Outline.h"

namespace yelvanis::swf::render {

namespace {

// Shapes kept whole: not so many segments, and not so magnified, that
// flattening every curve (the drawn area no longer trims them) costs much
// more. A stroke is a polygon or two per part with a few points per
// flattened point, so a map's coastline of 6000 segments takes some 110 kB.
constexpr size_t kMostSegments = 16384;
constexpr size_t kMostBytes = size_t(2) << 20;
// What a shape found too large costs to remember.
constexpr size_t kRefusedBytes = 128;

// Trims each polygon to its points, then counts what it holds.
size_t keep(std::vector<Polygon>& polygons)
{
    polygons.shrink_to_fit();
    size_t n = sizeof(polygons) + polygons.capacity() * sizeof(Polygon);
    for (Polygon& p : polygons) {
        p.shrink_to_fit();
        n += p.capacity() * sizeof(Point);
    }
    return n;
}

} // namespace

const KeptOutline* OutlineCache::shape(uint64_t id, const CachedShape& shape, const Matrix& t, double stageScale, int canvasSize)
{
    if (shape.segments > kMostSegments || !shape.bounds.valid)
        return nullptr;
    const double reach = maxScale(t) * std::max(shape.bounds.x1 - shape.bounds.x0, shape.bounds.y1 - shape.bounds.y0);
    if (!(reach <= 4.0 * canvasSize + 256))
        return nullptr;
    const Key key { id, t.a, t.b, t.c, t.d, stageScale };
    if (auto it = m_kept.find(key); it != m_kept.end())
        return it->second.refused ? nullptr : &it->second;
    const Matrix linear { t.a, t.b, t.c, t.d, 0, 0 };
    KeptOutline kept;
    for (const ShapeLayer& layer : shape.geometry.layers) {
        for (const FillPath& f : layer.fills) {
            if (kept.bytes > kMostBytes)
                break;
            kept.paths.emplace_back();
            fillOutline(f.contours, linear, kept.paths.back());
            kept.bytes += keep(kept.paths.back());
        }
        for (const StrokePath& s : layer.strokes) {
            if (kept.bytes > kMostBytes)
                break;
            kept.paths.emplace_back();
            strokeOutline(s, linear, stageScale, kept.paths.back());
            kept.bytes += keep(kept.paths.back());
        }
    }
    if (kept.bytes > kMostBytes) {
        // Remembered, so that it is not built in vain on every frame.
        kept = KeptOutline {};
        kept.refused = true;
        kept.bytes = kRefusedBytes;
    }
    if (m_bytes + kept.bytes > kBudget) {
        m_kept.clear();
        m_bytes = 0;
    }
    m_bytes += kept.bytes;
    const KeptOutline& stored = m_kept.emplace(key, std::move(kept)).first->second;
    return stored.refused ? nullptr : &stored;
}

} // namespace yelvanis::swf::render
