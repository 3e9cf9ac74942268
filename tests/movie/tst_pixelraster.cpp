// Rasterizing: the exact area coverage of anti-aliased pixels, and aliased
// drawing on whole pixels: which pixels a fill or a stroke takes, how
// closely curves are followed, and that masks cut exactly the pixels their
// own shapes would fill.

#include <QtTest>
#include <cmath>
#include <map>
#include <set>

#include "SwfBuilder.h"
#include "runtime/movie/MovieLoader.h"
#include "runtime/movie/MoviePlayer.h"
#include "runtime/movie/MovieRenderer.h"
#include "runtime/movie/PixelRaster.h"
#include "runtime/movie/render/Outline.h"
#include "runtime/movie/render/OutlineCache.h"
#include "runtime/movie/render/Rasterizer.h"

using namespace swftest;
namespace swf = yelvanis::swf;
using swf::Point;
using swf::Polygon;

namespace {

using PixelSet = std::set<std::pair<int, int>>;

// Expands each span's half-open run [x0, x1) on row y into single pixels. A span y 3, x0 2, x1 5
// gives (2,3), (3,3) and (4,3). Pixels reported by more than one span collapse into one set entry,
// so callers compare pixel sets, not span lists.
PixelSet pixels(const std::vector<swf::Span>& spans)
{
    PixelSet out;
    for (const swf::Span& s : spans)
        for (int x = s.x0; x < s.x1; ++x)
            out.insert({ x, s.y });
    return out;
}

// Uses even-odd by default and a 64 by 64 box from the origin. Boxes read as x0, y0, x1, y1 with
// x1 and y1 excluded: staysInsideTheBox expects box {5, 6, 20, 30} to hold 15 × 24 pixels.
PixelSet fill(const std::vector<Polygon>& polygons, bool nonZero = false, swf::PixelBox box = { 0, 0, 64, 64 })
{
    return pixels(swf::fillSpans(polygons, nonZero, box));
}

// The corners go (x0,y0), (x1,y0), (x1,y1), (x0,y1). With x1 > x0 and y1 > y0 the shoelace sum is
// positive. Reversing the list flips the winding, which fillRules relies on to make two boxes
// cancel under non-zero.
Polygon box(double x0, double y0, double x1, double y1)
{
    return { { x0, y0 }, { x1, y0 }, { x1, y1 }, { x0, y1 } };
}

// Bernstein form of a quadratic Bézier. t 0 gives a, t 1 gives b, and t 0.5 gives (a + 2c + b) /
// 4.
Point quadAt(Point a, Point c, Point b, double t)
{
    double s = 1 - t;
    return { s * s * a.x + 2 * s * t * c.x + t * t * b.x, s * s * a.y + 2 * s * t * c.y + t * t * b.y };
}

// Projects p onto the segment's line and clamps the parameter to [0, 1], so a point past either
// end measures to that end. A zero-length segment uses t 0, the distance to a. For p (1,1), a
// (0,0) and b (2,0), t is 0.5 and the distance is 1.
double segmentDistance(Point p, Point a, Point b)
{
    double dx = b.x - a.x, dy = b.y - a.y, l = dx * dx + dy * dy;
    double t = l > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / l, 0.0, 1.0) : 0;
    return std::hypot(a.x + t * dx - p.x, a.y + t * dy - p.y);
}

// A one-point line measures to that point, as for a stroked dot. An empty line stays at 1e300, far
// from everything. The closing segment is added only for a closed line of three or more points.
double polylineDistance(Point p, const Polygon& line, bool closed)
{
    double d = line.size() == 1 ? std::hypot(p.x - line[0].x, p.y - line[0].y) : 1e300;
    for (size_t i = 0; i + 1 < line.size(); ++i)
        d = std::min(d, segmentDistance(p, line[i], line[i + 1]));
    if (closed && line.size() > 2)
        d = std::min(d, segmentDistance(p, line.back(), line.front()));
    return d;
}

// Ray-crossing test: flips `in` for each edge that spans the horizontal through p and crosses it
// right of p. The strict > on both ends counts an edge ending exactly on the ray's height once,
// not twice. The division runs only after the short-circuit has proved the two y values differ.
bool insideEvenOdd(Point p, const Polygon& poly)
{
    bool in = false;
    for (size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
        const Point& a = poly[i];
        const Point& b = poly[j];
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) * (b.x - a.x) / (b.y - a.y))
            in = !in;
    }
    return in;
}

// The grey background differs from both inks, so colored() and misplaced() see only pixels a fill
// or stroke drew.
const Color kGrey { 40, 40, 40 }, kRed { 255, 0, 0 }, kWhite { 255, 255, 255 };

// Points of a closed outline of eight quadratic curves around a circle, in twips.
struct CurvedOutline {
    // Each curve runs from the previous curve's end, the first from `start`, through its control
    // point to its end.
    std::vector<std::pair<Point, Point>> curves; // control, end; starts where the last ends
    Point start;
};

// Builds eight 45 degree arcs. on(k, radius) is the point at angle k·π/8; even k lie on the circle
// as ends, odd k are controls at r / cos(π/8), where the tangents at the arc's two ends meet. For
// r 631 the controls sit about 683 twips out. Points round to whole twips because the shape
// records store integer deltas, and the final end at angle 2π rounds onto the start, closing the
// outline.
CurvedOutline circle(double cx, double cy, double r)
{
    CurvedOutline o;
    const double pi = std::acos(-1.0);
    auto on = [&](int k, double radius) {
        double a = pi / 4 * k / 2;
        return Point { std::round(cx + radius * std::cos(a)), std::round(cy + radius * std::sin(a)) };
    };
    o.start = on(0, r);
    for (int k = 0; k < 8; ++k)
        o.curves.push_back({ on(2 * k + 1, r / std::cos(pi / 8)), on(2 * k + 2, r) });
    return o;
}

// DefineShape3 `id` with one solid fill inside `o` and, when `lineWidth`, its outline stroked.
void addCurvedShape(Movie& m, uint16_t id, const CurvedOutline& o, Color color, uint16_t lineWidth = 0, Color lineColor = {})
{
    // Body of the tag: id, bounds, fill styles, line styles, then the edge records from
    // ShapeWriter.
    Bits b;
    b.u16(id);
    // The shape's bounds are the whole stage, in the order xmin, xmax, ymin, ymax that a SWF
    // rectangle uses.
    b.rect(0, m.widthTwips, 0, m.heightTwips);
    b.u8(1);
    solidFill(b, color, 3);
    // Line style count: one only when a stroke is asked for; otherwise the list is empty.
    b.u8(lineWidth ? 1 : 0);
    if (lineWidth) {
        // A line style gives its width in twips and an RGBA colour.
        b.u16(lineWidth);
        b.rgba(lineColor);
    }
    ShapeWriter s(b, 1, 1);
    // The path starts at the outline's start in absolute twips. Every later edge is a delta from
    // the pen, which is why `pen` is tracked below.
    s.style(-1, 1, lineWidth ? 1 : 0, true, int32_t(o.start.x), int32_t(o.start.y));
    Point pen = o.start;
    for (auto [c, e] : o.curves) {
        // A curved edge stores the control as a delta from the pen and the end as a delta from the
        // control. The casts are exact because circle() rounded every point to whole twips.
        s.curve(int32_t(c.x - pen.x), int32_t(c.y - pen.y), int32_t(e.x - c.x), int32_t(e.y - c.y));
        pen = e;
    }
    s.end();
    m.tag(32, b.out);
}

// The outline in pixels, flattened far finer than any renderer would.
Polygon finePolygon(const CurvedOutline& o)
{
    // Dividing by 20 turns twips into pixels. Sampling starts at i = 1 so no curve repeats the
    // point where the previous one ended. The 8 × 256 points close back on the start implicitly.
    Polygon out;
    Point pen { o.start.x / 20, o.start.y / 20 };
    for (auto [c, e] : o.curves) {
        Point pc { c.x / 20, c.y / 20 }, pe { e.x / 20, e.y / 20 };
        for (int i = 1; i <= 256; ++i)
            out.push_back(quadAt(pen, pc, pe, i / 256.0));
        pen = pe;
    }
    return out;
}

QImage renderAliased(const Movie& m)
{
    // The movie goes through the real loader from its serialized bytes, as a file would.
    auto r = yelvanis::loadMovieData(m.bytes());
    // An empty QImage tells the caller the movie failed to load; the tests check isNull().
    if (!r.loaded)
        return {};
    swf::MoviePlayer player(r.loaded->movie);
    yelvanis::MovieRenderer renderer(r.loaded);
    renderer.setTimeBudget(0);
    // Twenty twips make a pixel, so an 80 × 80 pixel image covers a 1600 twip stage.
    QImage img(QSize(m.widthTwips / 20, m.heightTwips / 20), QImage::Format_ARGB32_Premultiplied);
    QPainter p(&img);
    // The whole image rectangle is the target, so stage and image pixels line up one to one.
    renderer.render(p, player, QRectF(img.rect()), false);
    return img;
}

// Matches colours exactly, so edge pixels blended between ink and background are not counted.
PixelSet colored(const QImage& img, QColor c)
{
    PixelSet out;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) == c.rgb())
                out.insert({ x, y });
    return out;
}

// Pixels nearer the ideal edge than `margin` may go either way.
int misplaced(const QImage& img, QColor ink, const std::function<double(Point)>& signedDistance, double margin)
{
    // signedDistance is negative inside the ideal shape and positive outside. Each pixel is judged
    // at its centre, (x + 0.5, y + 0.5).
    int bad = 0;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x) {
            double d = signedDistance({ x + 0.5, y + 0.5 });
            if (std::abs(d) <= margin)
                continue;
            // Counts a pixel inside but not inked, or inked but outside. A centre at d = -2 with a
            // background colour gives true != false, so it adds one.
            bad += (d < 0) != (img.pixel(x, y) == ink.rgb());
        }
    return bad;
}

// Coverage per pixel, as the rasterizer gives it.
struct CoverageGrid : swf::render::SpanSink {
    // Coverage 0 to 255 per (x, y). Pixels the rasterizer never reported read as 0 through
    // operator().
    std::map<std::pair<int, int>, int> at;
    // A run either carries one coverage byte per pixel, indexed from x0, or, when `coverage` is
    // null, one uniform value for all of x0 to x1.
    void span(int y, int x0, int x1, const uint8_t* coverage, uint8_t uniform) override
    {
        for (int x = x0; x < x1; ++x) {
            // Each pixel must arrive in at most one run. Otherwise overlapping runs would silently
            // overwrite each other in the map.
            QVERIFY2(!at.count({ x, y }), "a pixel given twice");
            at[{ x, y }] = coverage ? coverage[x - x0] : uniform;
        }
    }
    int operator()(int x, int y) const
    {
        auto it = at.find({ x, y });
        return it == at.end() ? 0 : it->second;
    }
};

// A fresh Rasterizer for each call, so no state carries over between the shapes compared.
CoverageGrid covered(const std::vector<Polygon>& polygons, bool nonZero, const swf::PixelBox& box)
{
    swf::render::Rasterizer raster;
    CoverageGrid grid;
    raster.fill(polygons, nonZero, true, box, grid);
    return grid;
}

// A stroke as separate pieces, the way strokes were once drawn: a quad per
// segment, a wedge on the outer side of each join and a half disc per round
// cap, all wound alike. Arcs step as the outline's do and a quad's end is
// split at a join's vertex, so the single outline must give every point the
// same winding, edge for edge.
namespace pieces {

// z component of the 2D cross product; its sign tells on which side b turns from a.
double cross(Point a, Point b)
{
    return a.x * b.y - a.y * b.x;
}

Point add(Point a, Point b)
{
    return { a.x + b.x, a.y + b.y };
}

Point sub(Point a, Point b)
{
    return { a.x - b.x, a.y - b.y };
}

Point mul(Point a, double s)
{
    return { a.x * s, a.y * s };
}

// Drops pieces under three points and pieces whose signed area (twice the shoelace area here) is
// zero. Negative pieces are reversed so every piece winds with the same sign. Overlapping pieces
// then add to a non-zero winding instead of cancelling.
void addPiece(Polygon p, std::vector<Polygon>& out)
{
    if (p.size() < 3)
        return;
    double area = 0;
    for (size_t i = 0; i < p.size(); ++i)
        area += cross(p[i], p[(i + 1) % p.size()]);
    if (area < 0)
        std::reverse(p.begin(), p.end());
    if (area != 0)
        out.push_back(std::move(p));
}

// Chooses how many chords a full circle takes so each chord strays at most `tolerance` from the
// arc. A chord spanning θ sags r(1 − cos(θ/2)); bounding that gives chords = ⌈π / acos(1 −
// tolerance / r)⌉. For r 5 and tolerance 0.05, acos(0.99) ≈ 0.1415 and π / 0.1415 ≈ 22.2, so 23.
// The count is clamped to 8 to 256, and a radius no larger than the tolerance keeps 8, which also
// keeps acos off arguments below -1.
struct Round {
    int chords = 8;
    double c = 1, s = 0;
    Round(double r, double tolerance)
    {
        if (r > tolerance)
            chords = std::clamp(int(std::ceil(M_PI / std::acos(1 - tolerance / r))), 8, 256);
        // c and s rotate a radius by one chord's angle; arc() and the round dot step with them.
        c = std::cos(2 * M_PI / chords);
        s = std::sin(2 * M_PI / chords);
    }
    // From radius `from` to `to` round `centre`, both ends included.
    void arc(Point centre, Point from, Point to, double sign, Polygon& out) const
    {
        // Both ends go in exactly, so an arc meets the quad corners it joins without a gap.
        out.push_back(add(centre, from));
        for (Point r = from;;) {
            // sign +1 rotates one way and -1 the other. The rotated radius is tested against `to`
            // only after the first step, so a half circle whose ends are opposite (cross product
            // zero) still starts.
            r = { r.x * c - r.y * s * sign, r.x * s * sign + r.y * c };
            // Stops once `to` no longer lies ahead in the rotation direction. The threshold scales
            // with the squared radius, so the test does not depend on size, and a step landing
            // within rounding of `to` is not pushed as a near-duplicate of it.
            if (!(sign * cross(r, to) > 1e-9 * (from.x * from.x + from.y * from.y)))
                break;
            out.push_back(add(centre, r));
        }
        out.push_back(add(centre, to));
    }
};

std::vector<Polygon> stroke(const Polygon& line, bool closed, const swf::StrokeStyle& st, double tolerance)
{
    using Cap = swf::StrokeStyle::Cap;
    using Join = swf::StrokeStyle::Join;
    // Consecutive repeated points are dropped, so every segment below has non-zero length and
    // direction() never divides by zero.
    Polygon pts;
    for (const Point& p : line)
        if (pts.empty() || !(p == pts.back()))
            pts.push_back(p);
    // A closed line that repeats its first point at the end loses the copy; the closing segment is
    // implied.
    if (closed && pts.size() > 1 && pts.front() == pts.back())
        pts.pop_back();
    const double hw = st.halfWidth;
    const Round round(hw, tolerance);
    std::vector<Polygon> out;
    // A lone point becomes a square of side 2·hw or a round.chords-gon. Any other cap leaves `dot`
    // empty, and addPiece drops it.
    if (pts.size() == 1) {
        const Point c = pts[0];
        Polygon dot;
        if (st.startCap == Cap::Square)
            dot = { { c.x - hw, c.y - hw }, { c.x + hw, c.y - hw }, { c.x + hw, c.y + hw }, { c.x - hw, c.y + hw } };
        for (Point r { hw, 0 }; st.startCap == Cap::Round && int(dot.size()) < round.chords;
             r = { r.x * round.c - r.y * round.s, r.x * round.s + r.y * round.c })
            dot.push_back(add(c, r));
        addPiece(dot, out);
        return out;
    }
    // A closed line needs three distinct points; with two it is stroked as an open line.
    closed = closed && pts.size() > 2;
    // Closed, the extra segment runs from the last point back to pts[0].
    const size_t n = pts.size(), segments = closed ? n : n - 1;
    // Unit direction of segment i. The modulo wraps the closing segment of a closed line to
    // pts[0].
    auto direction = [&](size_t i) {
        const Point d = sub(pts[(i + 1) % n], pts[i]);
        return mul(d, 1 / std::hypot(d.x, d.y));
    };
    for (size_t i = 0; i < segments; ++i) {
        Point a = pts[i], b = pts[(i + 1) % n];
        // o is the left normal scaled to the half width, so a ± o are the stroke's two sides at a.
        const Point u = direction(i), o { -u.y * hw, u.x * hw };
        const bool first = !closed && i == 0, last = !closed && i + 1 == segments;
        // Square caps lengthen only the open line's outer ends by hw along the segment.
        if (first && st.startCap == Cap::Square)
            a = sub(a, mul(u, hw));
        if (last && st.endCap == Cap::Square)
            b = add(b, mul(u, hw));
        // The quad's ends take the centre-line points b and a only where a join meets. This splits
        // its edge at the join's vertex, as the outline's edges are split; the open line's two
        // outer ends need no split.
        Polygon quad { sub(a, o), sub(b, o) };
        if (!last)
            quad.push_back(b);
        quad.push_back(add(b, o));
        quad.push_back(add(a, o));
        if (!first)
            quad.push_back(a);
        addPiece(quad, out);
        Polygon cap;
        // The start cap turns from +o to −o around a, the end cap from −o to +o around b, so each
        // bulges away from its segment.
        if (first && st.startCap == Cap::Round)
            round.arc(a, o, mul(o, -1), 1, cap);
        // An empty cap, when no round cap applies here, is dropped by addPiece.
        addPiece(cap, out);
        cap.clear();
        if (last && st.endCap == Cap::Round)
            round.arc(b, mul(o, -1), o, 1, cap);
        addPiece(cap, out);
    }
    // Open lines join only at interior points. Closed lines also join at pts[0], between the
    // closing segment and the first.
    for (size_t i = closed ? 0 : 1; i < (closed ? n : n - 1); ++i) {
        const Point v = pts[i], u1 = direction((i + n - 1) % n), u2 = direction(i);
        const Point n1 { -u1.y, u1.x }, n2 { -u2.y, u2.x };
        // turn is the cross product of the incoming and outgoing directions; straight is their dot
        // product, negative for a reversal.
        const double turn = cross(u1, u2), straight = u1.x * u2.x + u1.y * u2.y;
        const bool uTurn = std::abs(turn) <= 1e-12;
        // Collinear directions need no wedge when going straight on. A reversal gets one only with
        // a round join, where it becomes a half disc; miter and bevel reversals add nothing.
        if (uTurn && !(straight < 0 && st.join == Join::Round))
            continue;
        // side picks the outer side of the turn: −1 when turning positive, and also for a
        // reversal.
        const double side = uTurn || turn > 0 ? -1 : 1;
        // a and b are the two segments' offsets at v on the outer side.
        const Point a = mul(n1, side * hw), b = mul(n2, side * hw);
        Polygon wedge { v };
        if (st.join == Join::Round) {
            round.arc(v, a, b, side < 0 ? 1 : -1, wedge);
        } else {
            wedge.push_back(add(v, a));
            // c is the cosine between the two normals. The miter tip lies at distance hw·|n1 + n2|
            // / (1 + c) = hw·√(2 / (1 + c)) from v. For a right angle, c 0 gives √2 ≈ 1.414: under
            // a limit of 3 (6 ≥ 1.414) the tip is kept, under 0.6 (1.2 < 1.414) the wedge stays a
            // bevel.
            const double c = n1.x * n2.x + n1.y * n2.y;
            // 1 + c near zero means a near reversal, where the tip would run off to infinity, so
            // only the bevel's two points are used.
            if (st.join == Join::Miter && 1 + c > 1e-9 && std::sqrt(2 / (1 + c)) <= 2 * st.miterLimit)
                wedge.push_back(add(v, mul(add(n1, n2), side * hw / (1 + c))));
            wedge.push_back(add(v, b));
        }
        addPiece(wedge, out);
    }
    return out;
}

} // namespace pieces

} // namespace

// Qt Test runs each private slot as a test; a slot ending in _data supplies the rows its partner
// reads with QFETCH.
class PixelRasterTest : public QObject {
    Q_OBJECT
private slots:
    void areaCoverage_data();
    void areaCoverage();
    void coverageAddsUpToTheArea();
    void boxCutsNoCoverageInside();
    void centresDecide_data();
    void centresDecide();
    void sharedEdgesNeitherOverlapNorGap();
    void fillRules();
    void staysInsideTheBox();
    void curvesStayWithinTolerance_data();
    void curvesStayWithinTolerance();
    void caps_data();
    void caps();
    void joins_data();
    void joins();
    void roundStrokeIsHalfWidthAround_data();
    void roundStrokeIsHalfWidthAround();
    void partsOutsideTheBoxChangeNothingInside();
    void curvedFillFollowsTheCurve();
    void maskCutsExactlyItsOwnPixels();
    void strokeOfCurvesFollowsTheCurve_data();
    void strokeOfCurvesFollowsTheCurve();
    void strokeOutlineWindsAsItsPieces_data();
    void strokeOutlineWindsAsItsPieces();
    void strokeOutlineIsOnePolygonOfLinearSize_data();
    void strokeOutlineIsOnePolygonOfLinearSize();
    void unusablePointsBreakTheStroke();
    void outlineCacheKeepsLongStrokesWithinItsBudget();
};

using Coverages = QList<std::tuple<int, int, int>>; // x, y, coverage out of 255

void PixelRasterTest::areaCoverage_data()
{
    // Each row gives a polygon list, a fill rule, and the (x, y, coverage) triples to check. In
    // the first row, pixels 1 and 3 each hold 0.75 of their square: 0.75 × 255 = 191.25, so 191.
    QTest::addColumn<std::vector<Polygon>>("polygons");
    QTest::addColumn<bool>("nonZero");
    QTest::addColumn<Coverages>("expected");
    // Each pixel is covered by the area of its square inside the outline.
    QTest::newRow("rectangle on quarter pixels")
        << std::vector<Polygon> { { { 1.25, 1 }, { 3.75, 1 }, { 3.75, 2 }, { 1.25, 2 } } } << false
        << Coverages { { 0, 1, 0 }, { 1, 1, 191 }, { 2, 1, 255 }, { 3, 1, 191 }, { 4, 1, 0 }, { 2, 0, 0 }, { 2, 2, 0 } };
    // Half the square is inside: 127.5 of 255, so either 127 or 128 passes the ±1 check.
    QTest::newRow("half a pixel high")
        << std::vector<Polygon> { { { 0, 3.5 }, { 2, 3.5 }, { 2, 4 }, { 0, 4 } } } << false
        << Coverages { { 0, 3, 128 }, { 1, 3, 128 }, { 0, 4, 0 }, { 2, 3, 0 } };
    // The hypotenuse x + y = 2 passes through the corner (1,1). Pixel (0,0) lies wholly inside and
    // its two neighbours are cut exactly in half.
    QTest::newRow("triangle cutting pixels diagonally")
        << std::vector<Polygon> { { { 0, 0 }, { 2, 0 }, { 0, 2 } } } << false
        << Coverages { { 0, 0, 255 }, { 1, 0, 128 }, { 0, 1, 128 }, { 1, 1, 0 } };
    // A 0.1 wide sliver inside one column gives 0.1 × 255 = 25.5, so about 26 in each of its three
    // rows.
    QTest::newRow("a sliver a tenth wide")
        << std::vector<Polygon> { { { 5.45, 0 }, { 5.55, 0 }, { 5.55, 3 }, { 5.45, 3 } } } << true
        << Coverages { { 5, 0, 26 }, { 5, 1, 26 }, { 5, 2, 26 }, { 4, 1, 0 }, { 6, 1, 0 } };
    // Two squares wound alike, one inside the other: the inner one is a
    // hole under the even-odd rule and filled under the non-zero rule.
    const std::vector<Polygon> nested { { { 0, 0 }, { 6, 0 }, { 6, 6 }, { 0, 6 } }, { { 2, 2 }, { 4, 2 }, { 4, 4 }, { 2, 4 } } };
    QTest::newRow("nested, even-odd") << nested << false << Coverages { { 1, 1, 255 }, { 3, 3, 0 }, { 5, 5, 255 } };
    QTest::newRow("nested, non-zero") << nested << true << Coverages { { 1, 1, 255 }, { 3, 3, 255 }, { 5, 5, 255 } };
    // Opposite windings cancel under either rule.
    const std::vector<Polygon> opposite { { { 0, 0 }, { 6, 0 }, { 6, 6 }, { 0, 6 } }, { { 2, 2 }, { 2, 4 }, { 4, 4 }, { 4, 2 } } };
    QTest::newRow("opposite, non-zero") << opposite << true << Coverages { { 1, 1, 255 }, { 3, 3, 0 } };
    // A half-covered pixel of a hole's edge: half of the outer fill shows.
    const std::vector<Polygon> halfHole { { { 0, 0 }, { 6, 0 }, { 6, 6 }, { 0, 6 } }, { { 2.5, 2 }, { 4, 2 }, { 4, 4 }, { 2.5, 4 } } };
    // Pixel (2,2) is fully inside the outer square and half inside the hole, which starts at x
    // 2.5. Even-odd leaves 0.5 of it, 128.
    QTest::newRow("hole's edge, even-odd") << halfHole << false << Coverages { { 2, 2, 128 }, { 3, 3, 0 }, { 1, 3, 255 } };
}

void PixelRasterTest::areaCoverage()
{
    QFETCH(std::vector<Polygon>, polygons);
    QFETCH(bool, nonZero);
    QFETCH(Coverages, expected);
    // The box −10 to 20 holds every row's shape, so nothing is cut away at its edges.
    const CoverageGrid grid = covered(polygons, nonZero, { -10, -10, 20, 20 });
    for (const auto& [x, y, c] : expected)
        QVERIFY2(std::abs(grid(x, y) - c) <= 1, qPrintable(QStringLiteral("pixel %1,%2: %3, expected %4").arg(x).arg(y).arg(grid(x, y)).arg(c)));
}

void PixelRasterTest::coverageAddsUpToTheArea()
{
    // A square turned by 30 degrees and a curved outline: the coverage of all
    // pixels together is the outline's area, to within rounding each pixel
    // to a 255th.
    std::vector<Polygon> shapes { {} , {} };
    // A 20 × 20 square turned 30° about (15.3, 14.7) spans roughly 1.2 to 29.4 each way, and the
    // 12.5 by 7.25 ellipse spans x 37.7 to 62.7. Both lie wholly inside the 100 × 100 box.
    const double c = std::cos(M_PI / 6), sn = std::sin(M_PI / 6);
    for (Point p : { Point { -10, -10 }, Point { 10, -10 }, Point { 10, 10 }, Point { -10, 10 } })
        shapes[0].push_back({ 15.3 + p.x * c - p.y * sn, 14.7 + p.x * sn + p.y * c });
    for (int i = 0; i < 200; ++i) {
        const double a = 2 * M_PI * i / 200;
        shapes[1].push_back({ 50.2 + 12.5 * std::cos(a), 20.6 + 7.25 * std::sin(a) });
    }
    // Shoelace area of the 200-gon, not of the ideal ellipse, because the rasterizer sees only the
    // polygon. Points run with increasing angle, so the sum comes out positive.
    double circleArea = 0;
    for (size_t i = 0; i < shapes[1].size(); ++i) {
        const Point& p = shapes[1][i];
        const Point& q = shapes[1][(i + 1) % shapes[1].size()];
        circleArea += (p.x * q.y - q.x * p.y) / 2;
    }
    for (const auto& [shape, area] : { std::pair { shapes[0], 400.0 }, std::pair { shapes[1], circleArea } }) {
        const CoverageGrid grid = covered({ shape }, false, { 0, 0, 100, 100 });
        double sum = 0;
        for (const auto& [pixel, value] : grid.at)
            sum += value / 255.0;
        // Each reported pixel may be off by half a 255th through rounding, so 1/510 per pixel is
        // added to a fixed 0.1.
        QVERIFY2(std::abs(sum - area) < 0.1 + grid.at.size() / 510.0, qPrintable(QStringLiteral("%1 against %2").arg(sum).arg(area)));
    }
}

void PixelRasterTest::boxCutsNoCoverageInside()
{
    // Parts of an outline beyond the box on any side change no pixel inside:
    // what a box holds is what drawing everything shows there.
    const std::vector<Polygon> shape { { { -7.3, 3.1 }, { 24.6, -5.2 }, { 31.9, 18.4 }, { 12.2, 40.7 }, { 3.3, 21.9 } },
                                       { { 5.5, 5.5 }, { 15.25, 9.75 }, { 8.1, 20.3 } } };
    // The −20 to 50 box holds the whole outline, which spans x −7.3 to 31.9 and y −5.2 to 40.7. It
    // serves as the reference.
    const CoverageGrid all = covered(shape, false, { -20, -20, 50, 50 });
    // The boxes cut the outline on different sides: inside it, across both contours, as a two-row
    // strip wider than the shape, and past its right edge.
    for (const swf::PixelBox& box : { swf::PixelBox { 0, 0, 10, 10 }, swf::PixelBox { 8, 4, 20, 30 }, swf::PixelBox { -3, 15, 40, 17 },
                                      swf::PixelBox { 25, 0, 33, 41 } }) {
        const CoverageGrid part = covered(shape, false, box);
        for (int y = box.y0; y < box.y1; ++y)
            for (int x = box.x0; x < box.x1; ++x)
                QVERIFY2(part(x, y) == all(x, y), qPrintable(QStringLiteral("pixel %1,%2: %3 inside the box, %4 drawn whole")
                                                                  .arg(x).arg(y).arg(part(x, y)).arg(all(x, y))));
        // No run may report a pixel outside the box it was asked for.
        for (const auto& [pixel, value] : part.at)
            QVERIFY(pixel.first >= box.x0 && pixel.first < box.x1 && pixel.second >= box.y0 && pixel.second < box.y1);
    }
}

void PixelRasterTest::centresDecide_data()
{
    // QRect(x, y, width, height) lists the pixels whose centres must be filled. An empty QRect
    // expects none.
    QTest::addColumn<Polygon>("polygon");
    QTest::addColumn<QRect>("covered");
    QTest::newRow("whole pixels") << box(2, 3, 5, 6) << QRect(2, 3, 3, 3);
    // Edges at 2.5 and 3.5 pass exactly through centres and take column 2 and row 3. Edges at 5.5
    // and 6.5 leave column 5 and row 6 out, so a 3 by 3 block remains.
    QTest::newRow("edges through centres: left and top in, right and bottom out") << box(2.5, 3.5, 5.5, 6.5) << QRect(2, 3, 3, 3);
    QTest::newRow("edges just short of centres") << box(2.51, 3.51, 5.49, 6.49) << QRect(3, 4, 2, 2);
    QTest::newRow("edges just past centres") << box(2.49, 3.49, 5.51, 6.51) << QRect(2, 3, 4, 4);
    QTest::newRow("thinner than a pixel, over no centre") << box(10.1, 10.1, 10.4, 20) << QRect();
    QTest::newRow("thinner than a pixel, over centres") << box(10.4, 10.1, 10.6, 12.9) << QRect(10, 10, 1, 3);
    // An edge 1/1024 past the centre of column 2 still takes that column, as an edge lying on the
    // centre would.
    QTest::newRow("a 1/512 pixel nudge snaps back onto the centre") << box(2.5 + 1.0 / 1024, 3, 4, 4) << QRect(2, 3, 2, 1);
}

void PixelRasterTest::centresDecide()
{
    QFETCH(Polygon, polygon);
    QFETCH(QRect, covered);
    PixelSet expected;
    // QRect's right() and bottom() are inclusive. For the empty QRect, bottom() is top() − 1, so
    // the loop adds nothing.
    for (int y = covered.top(); y <= covered.bottom(); ++y)
        for (int x = covered.left(); x <= covered.right(); ++x)
            expected.insert({ x, y });
    QCOMPARE(fill({ polygon }), expected);
    // Reversed winding covers the same pixels.
    Polygon reversed(polygon.rbegin(), polygon.rend());
    QCOMPARE(fill({ reversed }), expected);
}

void PixelRasterTest::sharedEdgesNeitherOverlapNorGap()
{
    // A fan of triangles around a pixel centre, with a horizontal and a
    // vertical edge through a row and a column of centres: each pixel of
    // the whole goes to exactly one piece.
    const Point c { 20.5, 17.5 };
    // Twelve points on an ellipse of radii 15 and 12. x is nudged by 0, 0.25 or 0.5 in turn, so
    // the fan's edges cross pixel rows at varied offsets.
    Polygon ring;
    for (int k = 0; k < 12; ++k) {
        double a = k * std::acos(-1.0) / 6;
        ring.push_back({ c.x + 15 * std::cos(a) + (k % 3) * 0.25, c.y + 12 * std::sin(a) });
    }
    // A multiset keeps duplicates, so a pixel claimed by two triangles shows up with count 2.
    std::multiset<std::pair<int, int>> pieces;
    for (size_t i = 0; i < ring.size(); ++i)
        for (auto px : fill({ { c, ring[i], ring[(i + 1) % ring.size()] } }))
            pieces.insert(px);
    PixelSet whole = fill({ ring });
    // Equal sizes plus a count of 1 for each pixel of the whole mean no piece overlaps another and
    // none misses a pixel.
    QCOMPARE(pieces.size(), whole.size());
    for (auto px : whole)
        QCOMPARE(int(pieces.count(px)), 1);
    // Two boxes sharing an edge through the centres of a column.
    PixelSet left = fill({ box(2, 2, 7.5, 9) }), right = fill({ box(7.5, 2, 12, 9) });
    for (auto px : left)
        QVERIFY(!right.count(px));
    QCOMPARE(left.size() + right.size(), fill({ box(2, 2, 12, 9) }).size());
}

void PixelRasterTest::fillRules()
{
    const Polygon a = box(2, 2, 10, 10), b = box(6, 6, 14, 14);
    const Polygon bReversed(b.rbegin(), b.rend());
    // Each box covers 8 × 8 = 64 pixels, and they overlap in x 6 to 9, y 6 to 9, which is 16.
    // Even-odd drops the overlap from both: 128 − 32 = 96. Non-zero with like windings counts it
    // once: 112. With b reversed, the windings there sum to zero: 96 again.
    const size_t overlap = 16, each = 64;
    QCOMPARE(fill({ a, b }, false).size(), 2 * each - 2 * overlap);
    QCOMPARE(fill({ a, b }, true).size(), 2 * each - overlap);
    QCOMPARE(fill({ a, bReversed }, true).size(), 2 * each - 2 * overlap);
    QVERIFY(!fill({ a, b }, false).count({ 7, 7 }));
    QVERIFY(fill({ a, b }, true).count({ 7, 7 }));
}

void PixelRasterTest::staysInsideTheBox()
{
    const swf::PixelBox area { 5, 6, 20, 30 };
    // A box far larger than the area fills every pixel of it: 15 × 24.
    PixelSet p = fill({ box(-1e6, -1e6, 1e6, 1e6) }, false, area);
    QCOMPARE(p.size(), size_t(15 * 24));
    // Absurd and broken coordinates give some pixels in the box or none, never a crash.
    const double nan = std::nan("");
    for (const Polygon& bad : { Polygon { { 0, 0 }, { 1e300, 3 }, { 2, 1e300 } }, Polygon { { nan, 0 }, { 10, nan }, { 20, 20 } },
                                Polygon { { -1e18, -1e18 }, { 1e18, -1e18 }, { 0, 1e18 } } })
        for (auto [x, y] : fill({ bad }, true, area))
            QVERIFY(x >= 5 && x < 20 && y >= 6 && y < 30);
    // x0 equal to x1 makes an empty box, which yields no pixels.
    QVERIFY(fill({ box(0, 0, 10, 10) }, false, { 5, 5, 5, 9 }).empty());
}

void PixelRasterTest::curvesStayWithinTolerance_data()
{
    QTest::addColumn<Point>("from");
    QTest::addColumn<Point>("control");
    QTest::addColumn<Point>("to");
    QTest::addColumn<double>("tolerance");
    QTest::newRow("wide arc") << Point { 0, 0 } << Point { 200, 0 } << Point { 200, 150 } << 0.1;
    QTest::newRow("hairpin") << Point { 0, 0 } << Point { 100, 3 } << Point { 0, 6 } << 0.1;
    QTest::newRow("needle-sharp hairpin") << Point { 0, 0 } << Point { 100, 0.3 } << Point { 0, 0.6 } << 0.1;
    QTest::newRow("nearly straight, control between the ends") << Point { 0, 0 } << Point { 50, 0.3 } << Point { 100, 0 } << 0.1;
    QTest::newRow("nearly straight, control past the end") << Point { 0, 0 } << Point { 150, 0.01 } << Point { 100, 0 } << 0.1;
    QTest::newRow("straight, doubling back") << Point { 0, 0 } << Point { 80, 40 } << Point { 20, 10 } << 0.1;
    QTest::newRow("control on the midpoint") << Point { 3, 4 } << Point { 8, 9 } << Point { 13, 14 } << 0.1;
    QTest::newRow("closed on itself") << Point { 5, 5 } << Point { 60, 40 } << Point { 5, 5 } << 0.1;
    QTest::newRow("tiny") << Point { 1, 1 } << Point { 1.2, 1.1 } << Point { 1.3, 1 } << 0.1;
    QTest::newRow("coarse tolerance") << Point { 0, 0 } << Point { 300, -200 } << Point { 500, 100 } << 4.0;
}

void PixelRasterTest::curvesStayWithinTolerance()
{
    QFETCH(Point, from);
    QFETCH(Point, control);
    QFETCH(Point, to);
    QFETCH(double, tolerance);
    // The line is seeded with `from`; flattenQuad appends the points after it.
    Polygon line { from };
    swf::flattenQuad(from, control, to, tolerance, line);
    QCOMPARE(line.back(), to);
    // The flattening must stay bounded even for the sharpest hairpin.
    QVERIFY(line.size() < 200);
    // Every point of the curve lies near the polyline...
    for (int i = 0; i <= 2000; ++i) {
        Point p = quadAt(from, control, to, i / 2000.0);
        double d = polylineDistance(p, line, false);
        QVERIFY2(d <= tolerance * 1.001, qPrintable(QStringLiteral("t=%1 strays %2").arg(i / 2000.0).arg(d)));
    }
    // ...and the polyline's points lie on the curve.
    Polygon dense;
    // A 20001 point reference polyline stands in for the exact curve when checking the flattened
    // points.
    for (int i = 0; i <= 20000; ++i)
        dense.push_back(quadAt(from, control, to, i / 20000.0));
    for (const Point& p : line)
        QVERIFY(polylineDistance(p, dense, false) < 1e-3 + tolerance * 1e-3);
}

void PixelRasterTest::caps_data()
{
    // Caps are passed as ints so the data table needs no registered enum type.
    QTest::addColumn<int>("cap");
    QTest::addColumn<QList<QPoint>>("beyondEnds");
    // A 2 pixel line from x 2.2 to 7.8 covers rows 9 and 10, columns 2 to 7.
    QTest::newRow("none") << int(swf::StrokeStyle::Cap::None) << QList<QPoint> {};
    // Square caps reach from 1.2 to 8.8, taking centres 1.5 and 8.5 in both rows.
    QTest::newRow("square") << int(swf::StrokeStyle::Cap::Square)
                            << QList<QPoint> { { 1, 9 }, { 1, 10 }, { 8, 9 }, { 8, 10 } };
    // The half disc of radius 1 round (2.2, 10.3) holds centre (1.5, 10.5), at distance √(0.49 +
    // 0.04) ≈ 0.73, but not (1.5, 9.5), at √(0.49 + 0.64) ≈ 1.06. The right end is symmetric.
    QTest::newRow("round") << int(swf::StrokeStyle::Cap::Round) << QList<QPoint> { { 1, 10 }, { 8, 10 } };
}

void PixelRasterTest::caps()
{
    QFETCH(int, cap);
    QFETCH(QList<QPoint>, beyondEnds);
    swf::StrokeStyle s;
    s.halfWidth = 1;
    s.startCap = s.endCap = swf::StrokeStyle::Cap(cap);
    std::vector<Polygon> outline;
    // The line at y 10.3 with half width 1 covers y 9.3 to 11.3, which holds centres 9.5 and 10.5.
    // So rows 9 and 10 fill, for columns whose centres lie in 2.2 to 7.8.
    swf::strokeOutline({ { 2.2, 10.3 }, { 5, 10.3 }, { 7.8, 10.3 } }, false, s, 0.01, outline);
    PixelSet expected;
    for (int x = 2; x <= 7; ++x)
        expected.insert({ x, 9 }), expected.insert({ x, 10 });
    for (QPoint p : beyondEnds)
        expected.insert({ p.x(), p.y() });
    // The outline is filled non-zero so its own self-overlaps stay filled.
    QCOMPARE(fill(outline, true), expected);
}

void PixelRasterTest::joins_data()
{
    QTest::addColumn<int>("join");
    QTest::addColumn<double>("miterLimit");
    QTest::addColumn<int>("cornerPixels");
    // Right then up, 6 pixels wide: the outer corner square holds 9 pixel centres.
    QTest::newRow("miter") << int(swf::StrokeStyle::Join::Miter) << 3.0 << 9;
    // The disc of radius 3 round the corner misses only (10.5, 12.5), at distance √(2.2² + 2.2²) ≈
    // 3.11, leaving 8.
    QTest::newRow("round") << int(swf::StrokeStyle::Join::Round) << 3.0 << 8;
    // The bevel keeps centres with x + y ≤ 8.3 + 13.3 = 21.6. That drops the three with sums of 22
    // and 23, leaving 6.
    QTest::newRow("bevel") << int(swf::StrokeStyle::Join::Bevel) << 3.0 << 6;
    // A right angle's miter ratio √2 ≈ 1.414 exceeds 2 × 0.6 = 1.2, so the corner falls back to a
    // bevel.
    QTest::newRow("miter over its limit turns bevel") << int(swf::StrokeStyle::Join::Miter) << 0.6 << 6;
}

void PixelRasterTest::joins()
{
    QFETCH(int, join);
    QFETCH(double, miterLimit);
    QFETCH(int, cornerPixels);
    swf::StrokeStyle s;
    s.halfWidth = 3;
    s.startCap = s.endCap = swf::StrokeStyle::Cap::None;
    s.join = swf::StrokeStyle::Join(join);
    s.miterLimit = miterLimit;
    for (bool closed : { false, true }) {
        // Closed, the path comes back along the same corner's sides.
        Polygon line { { 2.2, 10.3 }, { 8.3, 10.3 }, { 8.3, 3.2 } };
        // The closed path is a rectangle. Its corner at (8.3, 10.3) is the same, so the counts do
        // not change.
        if (closed)
            line = { { 2.2, 10.3 }, { 8.3, 10.3 }, { 8.3, 3.2 }, { 2.2, 3.2 }, { 2.2, 10.3 } };
        std::vector<Polygon> outline;
        swf::strokeOutline(line, closed, s, 0.01, outline);
        PixelSet p = fill(outline, true);
        int corner = 0;
        // Counts filled pixels within columns 8 to 10 and rows 10 to 12, the outer corner square.
        for (auto [x, y] : p)
            corner += x >= 8 && x <= 10 && y >= 10 && y <= 12;
        QCOMPARE(corner, cornerPixels);
        // The inner side of the corner is full either way.
        QVERIFY(p.count({ 7, 9 }) && p.count({ 5, 8 }));
    }
}

void PixelRasterTest::roundStrokeIsHalfWidthAround_data()
{
    QTest::addColumn<Polygon>("line");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<double>("halfWidth");
    QTest::newRow("zigzag") << Polygon { { 3.3, 40.2 }, { 20.7, 5.1 }, { 30.2, 50.9 }, { 58.4, 12.6 } } << false << 2.3;
    QTest::newRow("closed triangle") << Polygon { { 10.1, 10.2 }, { 50.3, 20.4 }, { 25.5, 55.5 }, { 10.1, 10.2 } } << true << 1.7;
    QTest::newRow("turning right back") << Polygon { { 10.3, 30.3 }, { 50.1, 30.3 }, { 20.6, 30.7 } } << false << 4.1;
    QTest::newRow("a single point is a dot") << Polygon { { 30.3, 30.6 } } << false << 5.2;
    QTest::newRow("one pixel wide") << Polygon { { 3.1, 3.7 }, { 60.2, 41.3 }, { 12.2, 58.1 } } << false << 0.5;
}

void PixelRasterTest::roundStrokeIsHalfWidthAround()
{
    QFETCH(Polygon, line);
    QFETCH(bool, closed);
    QFETCH(double, halfWidth);
    swf::StrokeStyle s;
    s.halfWidth = halfWidth;
    const double tolerance = 0.05;
    std::vector<Polygon> outline;
    swf::strokeOutline(line, closed, s, tolerance, outline);
    PixelSet p = fill(outline, true);
    // Centres within the tolerance plus 0.01 of the exact half width are skipped, since chords may
    // put them on either side. Every other centre must be filled exactly when it is nearer the
    // line than the half width.
    int checked = 0;
    for (int y = 0; y < 64; ++y)
        for (int x = 0; x < 64; ++x) {
            double d = polylineDistance({ x + 0.5, y + 0.5 }, line, closed);
            if (std::abs(d - halfWidth) <= tolerance + 0.01)
                continue;
            ++checked;
            QVERIFY2(bool(p.count({ x, y })) == (d < halfWidth), qPrintable(QStringLiteral("pixel %1,%2 at %3").arg(x).arg(y).arg(d)));
        }
    // Guards against a band so wide that almost every pixel is skipped.
    QVERIFY(checked > 3000);
}

void PixelRasterTest::partsOutsideTheBoxChangeNothingInside()
{
    // Curves that lie wholly outside the drawn box may be cut short; the
    // pixels inside must be those of the whole outline flattened in full.
    const std::vector<std::vector<Point>> contours {
        { { -40, 30 }, { 20, -60 }, { 90, 10 }, { 160, 80 }, { 60, 140 }, { -30, 200 }, { -60, 120 }, { -90, 40 }, { -40, 30 } },
        { { 10, 40 }, { 70, -50 }, { 75, 60 }, { 40, 50 }, { 10, 40 } },
    };
    // A sheared, scaled and shifted matrix, so device edges land off the pixel grid.
    const swf::Matrix t { 1.3, 0.2, -0.4, 0.9, 12.25, 7.5 };
    std::vector<swf::Contour> curves;
    std::vector<Polygon> flat;
    for (const auto& c : contours) {
        curves.emplace_back();
        // The reference flattens in device space: points are mapped first, then flattened at
        // kFlatness.
        flat.push_back({ swf::render::map(t, c[0]) });
        for (size_t i = 1; i + 1 < c.size(); i += 2) {
            curves.back().push_back({ c[i - 1], c[i], c[i + 1], true });
            swf::flattenQuad(flat.back().back(), swf::render::map(t, c[i]), swf::render::map(t, c[i + 1]), swf::kFlatness, flat.back());
        }
    }
    // Gathers spans into a QRegion so the comparison ignores how rows are split into runs.
    auto region = [](const std::vector<swf::Span>& spans) {
        QRegion r;
        for (const swf::Span& s : spans)
            r |= QRect(s.x0, s.y, s.x1 - s.x0, 1);
        return r;
    };
    // Records only which pixels are reported, not their coverage.
    struct Collect : swf::render::SpanSink {
        QRegion r;
        void span(int y, int x0, int x1, const uint8_t*, uint8_t) override { r |= QRect(x0, y, x1 - x0, 1); }
    };
    swf::StrokeStyle round;
    // Half of the seven-pixel device width of the path below.
    round.halfWidth = 3.5;
    std::vector<Polygon> outline;
    for (const Polygon& line : flat)
        swf::strokeOutline(line, true, round, swf::kFlatness, outline);
    swf::StrokePath stroke; // seven device pixels wide, whatever the scale
    stroke.style.width = 7;
    stroke.style.noHScale = stroke.style.noVScale = true;
    stroke.parts = curves;
    swf::render::Rasterizer raster;
    // Boxes cutting the shape at different places, plus one that holds all of it.
    for (const QRect& part : { QRect(0, 0, 40, 30), QRect(50, 60, 25, 80), QRect(-20, 100, 200, 10), QRect(-200, -200, 500, 500) }) {
        const swf::PixelBox box { part.left(), part.top(), part.left() + part.width(), part.top() + part.height() };
        // The same pixels, though perhaps cut into other rectangles.
        std::vector<Polygon> cut;
        swf::render::fillOutline(curves, t, box, cut);
        Collect fill;
        raster.fill(cut, false, false, box, fill);
        // An empty symmetric difference means the same pixels, whatever the runs.
        QVERIFY((fill.r ^ region(swf::fillSpans(flat, false, box))).isEmpty());
        cut.clear();
        swf::render::strokeOutline(stroke, t, 1, box, cut);
        Collect stroked;
        raster.fill(cut, true, false, box, stroked);
        // The stroked pixels must match the full-detail round stroke of the reference polylines.
        QVERIFY((stroked.r ^ region(swf::fillSpans(outline, true, box))).isEmpty());
    }
}

void PixelRasterTest::curvedFillFollowsTheCurve()
{
    Movie m;
    // The centre (803, 797) twips puts the circle at about (40.15, 39.85) pixels with radius
    // 31.55, off the pixel grid.
    m.widthTwips = m.heightTwips = 1600; // 80 x 80
    m.background(kGrey);
    const CurvedOutline o = circle(803, 797, 631);
    addCurvedShape(m, 1, o, kRed);
    m.place(1, 1);
    m.showFrame();
    QImage img = renderAliased(m);
    QVERIFY(!img.isNull());
    const Polygon fine = finePolygon(o);
    // Negative inside the finely flattened outline, positive outside, in pixels.
    auto signedDistance = [&](Point p) { return polylineDistance(p, fine, true) * (insideEvenOdd(p, fine) ? -1 : 1); };
    // Centres within kFlatness plus 0.01 of the ideal curve may go either way.
    QCOMPARE(misplaced(img, QColor(kRed), signedDistance, swf::kFlatness + 0.01), 0);
}

void PixelRasterTest::maskCutsExactlyItsOwnPixels()
{
    // The same curved outline drawn alone, used as a mask over a full
    // square, and masking itself: all three take the same pixels.
    const CurvedOutline o = circle(797, 811, 587);
    // Variant 0 draws the outline alone. Variant 1 shows the full red square through the outline
    // as a mask. Variant 2 shows the outline through itself.
    auto movie = [&](int variant) {
        Movie m;
        m.widthTwips = m.heightTwips = 1600;
        m.background(kGrey);
        addCurvedShape(m, 1, o, kRed);
        m.rect(2, 0, 0, 1600, 1600, kRed);
        if (variant == 0) {
            m.place(1, 1);
        } else {
            m.place(1, 1, 0, 0, 2);
            m.place(2, variant == 1 ? 2 : 1);
        }
        m.showFrame();
        return m;
    };
    const PixelSet alone = colored(renderAliased(movie(0)), QColor(kRed));
    // A radius of 587 twips is about 29.35 pixels, π × 29.35² ≈ 2706 pixels, so over 2000 proves
    // the shape was drawn.
    QVERIFY(alone.size() > 2000);
    QCOMPARE(colored(renderAliased(movie(1)), QColor(kRed)), alone);
    QCOMPARE(colored(renderAliased(movie(2)), QColor(kRed)), alone);
}

void PixelRasterTest::strokeOfCurvesFollowsTheCurve_data()
{
    QTest::addColumn<int>("width");
    // Widths are in twips: 20 is one pixel, 60 three.
    QTest::newRow("one pixel") << 20;
    QTest::newRow("three pixels") << 60;
}

void PixelRasterTest::strokeOfCurvesFollowsTheCurve()
{
    // A round stroke along curves takes the pixels within half its width.
    QFETCH(int, width);
    Movie m;
    m.widthTwips = m.heightTwips = 1600;
    m.background(kGrey);
    const CurvedOutline o = circle(811, 789, 600);
    // The fill is the background grey, so only the white stroke stands out.
    addCurvedShape(m, 1, o, kGrey, uint16_t(width), kWhite);
    m.place(1, 1);
    m.showFrame();
    QImage img = renderAliased(m);
    QVERIFY(!img.isNull());
    const Polygon fine = finePolygon(o);
    // Stroke pixels lie within half the width of the curve: width / 20 pixels, halved, is width /
    // 40.
    auto signedDistance = [&](Point p) { return polylineDistance(p, fine, true) - width / 40.0; };
    QCOMPARE(misplaced(img, QColor(kWhite), signedDistance, swf::kFlatness + 0.02), 0);
}

namespace {

swf::StrokeStyle style(double halfWidth, swf::StrokeStyle::Join join, swf::StrokeStyle::Cap cap, double miterLimit = 3)
{
    swf::StrokeStyle s;
    s.halfWidth = halfWidth;
    s.join = join;
    s.startCap = s.endCap = cap;
    s.miterLimit = miterLimit;
    return s;
}

// The flattened quadratic, including its start point.
Polygon curve(Point from, Point control, Point to)
{
    Polygon line { from };
    swf::flattenQuad(from, control, to, swf::kFlatness, line);
    return line;
}

} // namespace

void PixelRasterTest::strokeOutlineWindsAsItsPieces_data()
{
    using Join = swf::StrokeStyle::Join;
    using Cap = swf::StrokeStyle::Cap;
    QTest::addColumn<Polygon>("line");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<swf::StrokeStyle>("style");
    const Polygon zigzag { { 5.3, 80.2 }, { 20.7, 10.1 }, { 30.2, 85.9 }, { 45.6, 12.6 }, { 60.1, 70.3 }, { 90.4, 20.8 } };
    const Polygon pentagon { { 48.3, 8.1 }, { 86.2, 36.4 }, { 71.7, 82.5 }, { 24.1, 82.9 }, { 10.2, 36.7 }, { 48.3, 8.1 } };
    const Polygon uTurn { { 10.3, 30.3 }, { 70.1, 30.3 }, { 20.6, 30.3 } };
    // Three curves closing on (48, 10). Each curve's first point repeats the previous one's end,
    // which the strokers drop as a duplicate.
    Polygon loop = curve({ 48, 10 }, { 95, 10 }, { 90, 50 });
    for (Point p : curve({ 90, 50 }, { 70, 90 }, { 20, 70 }))
        loop.push_back(p);
    for (Point p : curve({ 20, 70 }, { -5, 20 }, { 48, 10 }))
        loop.push_back(p);
    QTest::newRow("curve, round") << curve({ 8.2, 80.1 }, { 40.4, -20.3 }, { 88.6, 70.2 }) << false << style(3.3, Join::Round, Cap::Round);
    // A half width of 9.1 exceeds the curve's bend radius at its tip, so the inner sides cross
    // over.
    QTest::newRow("tight curve wider than it bends, miter")
        << curve({ 30.1, 60.2 }, { 48.3, 10.4 }, { 62.5, 58.6 }) << false << style(9.1, Join::Miter, Cap::None);
    QTest::newRow("tight curve, round") << curve({ 30.1, 60.2 }, { 48.3, 10.4 }, { 62.5, 58.6 }) << false << style(9.1, Join::Round, Cap::Round);
    QTest::newRow("zig-zag, miter, square caps") << zigzag << false << style(2.6, Join::Miter, Cap::Square);
    QTest::newRow("zig-zag, miter over its limit") << zigzag << false << style(2.6, Join::Miter, Cap::None, 1);
    QTest::newRow("zig-zag, bevel") << zigzag << false << style(3.4, Join::Bevel, Cap::Round);
    QTest::newRow("zig-zag, round") << zigzag << false << style(4.2, Join::Round, Cap::Round);
    QTest::newRow("zig-zag, hairline") << zigzag << false << style(0.5, Join::Round, Cap::Round);
    QTest::newRow("U-turn, round") << uTurn << false << style(5.2, Join::Round, Cap::Round);
    QTest::newRow("U-turn, bevel") << uTurn << false << style(5.2, Join::Bevel, Cap::None);
    QTest::newRow("U-turn, miter") << uTurn << false << style(5.2, Join::Miter, Cap::Square);
    QTest::newRow("nearly a U-turn, round") << Polygon { { 10.3, 30.3 }, { 70.1, 30.3 }, { 20.6, 30.9 } } << false << style(5.2, Join::Round, Cap::Round);
    QTest::newRow("closed pentagon, round") << pentagon << true << style(4.4, Join::Round, Cap::Round);
    QTest::newRow("closed pentagon, miter") << pentagon << true << style(4.4, Join::Miter, Cap::Round);
    QTest::newRow("closed pentagon, bevel") << pentagon << true << style(4.4, Join::Bevel, Cap::Round);
    QTest::newRow("closed curves, round") << loop << true << style(2.7, Join::Round, Cap::Round);
    QTest::newRow("closed curves left open") << loop << false << style(2.7, Join::Bevel, Cap::Square);
    QTest::newRow("repeated and collinear points")
        << Polygon { { 10.5, 10.5 }, { 10.5, 10.5 }, { 30.5, 10.5 }, { 50.5, 10.5 }, { 50.5, 10.5 }, { 70.2, 40.7 } } << false
        << style(3.5, Join::Round, Cap::Round);
    QTest::newRow("a segment shorter than the width") << Polygon { { 40.2, 40.3 }, { 41.1, 40.6 }, { 60.3, 70.2 } } << false
                                                      << style(8.3, Join::Round, Cap::Round);
    auto differentCaps = style(3.1, Join::Round, Cap::Square);
    differentCaps.endCap = Cap::Round;
    QTest::newRow("square start, round end") << zigzag << false << differentCaps;
    // Two identical points collapse to a single point and give a round dot.
    QTest::newRow("round dot") << Polygon { { 40.3, 40.6 }, { 40.3, 40.6 } } << false << style(6.2, Join::Round, Cap::Round);
    QTest::newRow("square dot") << Polygon { { 40.3, 40.6 } } << false << style(6.2, Join::Round, Cap::Square);
}

void PixelRasterTest::strokeOutlineWindsAsItsPieces()
{
    QFETCH(Polygon, line);
    QFETCH(bool, closed);
    QFETCH(swf::StrokeStyle, style);
    std::vector<Polygon> outline;
    swf::strokeOutline(line, closed, style, swf::kFlatness, outline);
    // The reference is the stroke built as separate, like-wound pieces, as in the `pieces`
    // namespace.
    const std::vector<Polygon> reference = pieces::stroke(line, closed, style, swf::kFlatness);
    // One polygon for an open line, and at most two for a closed one.
    QVERIFY(outline.size() <= 2);
    const swf::PixelBox box { 0, 0, 96, 96 };
    const PixelSet aliased = fill(reference, true, box);
    // Guards against both outlines coming out empty and matching trivially.
    QVERIFY(aliased.size() > 30);
    QCOMPARE(fill(outline, true, box), aliased);
    // Beyond whole pixels, anti-aliased coverage must match the pieces to within one 255th.
    const CoverageGrid expected = covered(reference, true, box), got = covered(outline, true, box);
    for (int y = box.y0; y < box.y1; ++y)
        for (int x = box.x0; x < box.x1; ++x)
            QVERIFY2(std::abs(got(x, y) - expected(x, y)) <= 1,
                     qPrintable(QStringLiteral("pixel %1,%2: %3, pieces give %4").arg(x).arg(y).arg(got(x, y)).arg(expected(x, y))));
}

void PixelRasterTest::strokeOutlineIsOnePolygonOfLinearSize_data()
{
    QTest::addColumn<Polygon>("line");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<int>("join");
    Polygon arc, zigzag;
    // 3001 points: an arc of radius 400 stepping 0.002 radians, about 6 radians in all, and a
    // zig-zag of height 5 stepping 0.7, with sharp turns.
    for (int i = 0; i <= 3000; ++i) {
        arc.push_back({ 500 + 400 * std::cos(i * 0.002), 500 + 400 * std::sin(i * 0.002) });
        zigzag.push_back({ i * 0.7, i % 2 ? 0.0 : 5.0 });
    }
    QTest::newRow("curve, round") << arc << false << int(swf::StrokeStyle::Join::Round);
    QTest::newRow("zig-zag, miter") << zigzag << false << int(swf::StrokeStyle::Join::Miter);
    QTest::newRow("zig-zag, bevel") << zigzag << false << int(swf::StrokeStyle::Join::Bevel);
    QTest::newRow("closed curve, round") << arc << true << int(swf::StrokeStyle::Join::Round);
}

void PixelRasterTest::strokeOutlineIsOnePolygonOfLinearSize()
{
    QFETCH(Polygon, line);
    QFETCH(bool, closed);
    QFETCH(int, join);
    std::vector<Polygon> outline;
    swf::strokeOutline(line, closed, style(3, swf::StrokeStyle::Join(join), swf::StrokeStyle::Cap::Round), swf::kFlatness, outline);
    // Closed strokes give two polygons, open strokes one.
    QCOMPARE(outline.size(), size_t(closed ? 2 : 1));
    size_t points = 0;
    for (const Polygon& p : outline)
        points += p.size();
    // Each side passes a vertex in at most three points (the pivot on the
    // inner side), the outer side's miter in three; round caps add a half circle each.
    QVERIFY2(points <= 6 * line.size() + 64, qPrintable(QString::number(points)));
}

void PixelRasterTest::unusablePointsBreakTheStroke()
{
    // A point that is not a number, or too far to compute with, ends the
    // line before it and starts another after it; nothing else changes.
    const swf::StrokeStyle s = style(2.5, swf::StrokeStyle::Join::Round, swf::StrokeStyle::Cap::Round);
    // The bad point lies between `before` and `after`, so both pieces must come out as if stroked
    // on their own.
    const Polygon before { { 10.5, 10.5 }, { 30.5, 20.5 } }, after { { 40.5, 50.5 }, { 20.5, 60.5 }, { 10.5, 50.5 } };
    std::vector<Polygon> expected;
    // Both open strokes append into the same vector, giving the expected pair in order.
    swf::strokeOutline(before, false, s, swf::kFlatness, expected);
    swf::strokeOutline(after, false, s, swf::kFlatness, expected);
    for (Point bad : { Point { std::nan(""), 3 }, Point { 1e300, 1e300 }, Point { 5, -std::numeric_limits<double>::infinity() } }) {
        Polygon line = before;
        line.push_back(bad);
        line.insert(line.end(), after.begin(), after.end());
        // Closing the broken line changes nothing: the result still equals the two open pieces.
        for (bool closed : { false, true }) {
            std::vector<Polygon> outline;
            swf::strokeOutline(line, closed, s, swf::kFlatness, outline);
            QCOMPARE(outline, expected);
        }
    }
}

void PixelRasterTest::outlineCacheKeepsLongStrokesWithinItsBudget()
{
    // A coastline of 6000 segments is kept between frames; one whose
    // outline would take more than its share is refused, and stays refused;
    // however many turns of the coastline are drawn, the cache holds no
    // more than its budget.
    auto jagged = [](int segments, uint16_t width) {
        swf::StrokePath stroke;
        stroke.style.width = width;
        stroke.parts.emplace_back();
        Point from { 0, 0 };
        for (int i = 1; i <= segments; ++i) {
            const Point to { i * 20.0, (i % 2 ? 400.0 : 0.0) + 300 * std::sin(i * 0.01) };
            stroke.parts.back().push_back({ from, {}, to, false });
            from = to;
        }
        swf::ShapeGeometry g;
        g.layers.push_back({ {}, { stroke } });
        return swf::render::cacheShape(std::move(g));
    };
    // `heavy` has twice the segments and a hundred times the width, enough for its outline to take
    // more than its share.
    const swf::render::CachedShape coast = jagged(6000, 40), heavy = jagged(12000, 4000);
    const swf::Matrix scale { 0.01, 0, 0, 0.01, 5, 5 };
    swf::render::OutlineCache cache;
    const swf::render::KeptOutline* kept = cache.shape(1, coast, scale, 1, 1200);
    QVERIFY(kept);
    QCOMPARE(kept->paths.size(), size_t(1));
    // A second lookup with only a new translation returns the same kept entry.
    QCOMPARE(cache.shape(1, coast, { 0.01, 0, 0, 0.01, 90, -3 }, 1, 1200), kept);
    const size_t held = cache.bytes();
    // Asking twice checks that a refusal stays a refusal.
    QVERIFY(!cache.shape(2, heavy, scale, 1, 1200));
    QVERIFY(!cache.shape(2, heavy, scale, 1, 1200));
    // The refused shape may add bookkeeping, but less than 1 KiB.
    QVERIFY(cache.bytes() - held < 1024);
    // 300 matrices, each turned 0.001 radians further. Every one must still be served, with the
    // cache's bytes never above kBudget.
    for (int i = 0; i < 300; ++i) {
        const double a = i * 0.001;
        QVERIFY(cache.shape(1, coast, { 0.01 * std::cos(a), 0.01 * std::sin(a), -0.01 * std::sin(a), 0.01 * std::cos(a), 0, 0 }, 1, 1200));
        QVERIFY(cache.bytes() <= swf::render::OutlineCache::kBudget);
    }
}

// QTEST_MAIN provides main(), which runs every test slot of PixelRasterTest.
QTEST_MAIN(PixelRasterTest)
#include "tst_pixelraster.moc"
