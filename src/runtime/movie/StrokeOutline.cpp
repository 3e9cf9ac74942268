#include <algorithm>
#include <cmath>
#include <numbers>

#include "runtime/movie/PixelRaster.h"

// A stroke is the sum of a quad per segment, a wedge on the outer side of
// each join and a half disc per round cap. Walked as one closed polyline
// (out along one side, round the end, back along the other, round the
// start) those pieces' shared edges cancel, so every point keeps the
// winding the pieces would give it while the rasterizer sees far fewer
// edges. On the inner side of a join the walk pivots through the vertex,
// which is what keeps the winding of the overlapping quads there.

namespace yelvanis::swf {
namespace {

double cross(Point a, Point b)
{
    return a.x * b.y - a.y * b.x;
}

double dot(Point a, Point b)
{
    return a.x * b.x + a.y * b.y;
}

Point sub(Point a, Point b)
{
    return { a.x - b.x, a.y - b.y };
}

Point add(Point a, Point b)
{
    return { a.x + b.x, a.y + b.y };
}

Point mul(Point a, double s)
{
    return { a.x * s, a.y * s };
}

// Past this, products of coordinates overflow; such points break the line.
bool usable(Point p)
{
    return std::abs(p.x) <= 1e150 && std::abs(p.y) <= 1e150;
}

// Chords of a circle of the stroke's half width that stay within the
// tolerance: every arc steps round by the same rotation, worked out once
// per stroke, so a join needs no trigonometry.
struct Round {
    int chords = 8; // all round
    double cosStep = 1, sinStep = 0;

    Round(double r, double tolerance)
    {
        if (r > tolerance)
            chords = std::clamp(int(std::ceil(std::numbers::pi / std::acos(1 - tolerance / r))), 8, 256);
        const double step = 2 * std::numbers::pi / chords;
        cosStep = std::cos(step);
        sinStep = std::sin(step);
    }

    // The points strictly between the radii `from` and `to` (at most half
    // a turn apart) round `c`, turning clockwise when `sign` is negative.
    void arc(Point c, Point from, Point to, double sign, Polygon& out) const
    {
        const double s = sinStep * sign, least = 1e-9 * dot(from, from);
        Point r = from;
        for (int i = 0; i < chords; ++i) {
            r = { r.x * cosStep - r.y * s, r.x * s + r.y * cosStep };
            if (!(sign * cross(r, to) > least))
                break;
            out.push_back(add(c, r));
        }
    }
};

class Outliner {
public:
    Outliner(const Polygon& pts, bool closed, const StrokeStyle& s, const Round& round)
        : m_pts(pts), m_n(pts.size()), m_s(s), m_round(round)
    {
        const size_t segments = closed ? m_n : m_n - 1;
        m_dir.reserve(segments);
        for (size_t i = 0; i < segments; ++i) {
            Point d = sub(pts[(i + 1) % m_n], pts[i]);
            m_dir.push_back(mul(d, 1 / std::hypot(d.x, d.y)));
        }
    }

    Point offset(size_t segment) const
    {
        const Point u = m_dir[segment];
        return { -u.y * m_s.halfWidth, u.x * m_s.halfWidth };
    }

    // Vertex i between segments `before` and `after`: walking forward on the
    // right side (minus the offset) or backward on the left.
    void join(size_t i, size_t before, size_t after, bool right, Polygon& out)
    {
        const Point v = m_pts[i], u1 = m_dir[before], u2 = m_dir[after];
        const Point o1 = offset(before), o2 = offset(after);
        const double turn = cross(u1, u2), straight = dot(u1, u2);
        const bool flat = std::abs(turn) <= 1e-12;
        // The outer side is the one the path turns away from; turning right
        // back, a round join is a half disc on the right.
        const bool outer = flat ? straight < 0 && m_s.join == StrokeStyle::Join::Round && right : (turn > 0) == right;
        if (!outer) {
            const Point a = right ? sub(v, o1) : add(v, o2), b = right ? sub(v, o2) : add(v, o1);
            out.push_back(a);
            if (a != b) {
                out.push_back(v);
                out.push_back(b);
            }
            return;
        }
        // From the first segment's side to the second's; the left side is
        // walked backward, so its points go in reversed.
        const size_t first = out.size();
        const double side = right ? -1 : 1;
        const Point a = mul(Point { -u1.y, u1.x }, side * m_s.halfWidth), b = mul(Point { -u2.y, u2.x }, side * m_s.halfWidth);
        out.push_back(add(v, a));
        if (m_s.join == StrokeStyle::Join::Round) {
            m_round.arc(v, a, b, flat || turn > 0 ? 1 : -1, out);
        } else if (m_s.join == StrokeStyle::Join::Miter) {
            const Point n1 { -u1.y, u1.x }, n2 { -u2.y, u2.x };
            const double c = dot(n1, n2);
            // The offset edges meet this far out, in half widths.
            if (1 + c > 1e-9 && std::sqrt(2 / (1 + c)) <= 2 * m_s.miterLimit)
                out.push_back(add(v, mul(add(n1, n2), side * m_s.halfWidth / (1 + c))));
        }
        out.push_back(add(v, b));
        if (!right)
            std::reverse(out.begin() + std::ptrdiff_t(first), out.end());
    }

    void closedLoops(std::vector<Polygon>& out)
    {
        Polygon right, left;
        right.reserve(3 * m_n);
        left.reserve(3 * m_n);
        for (size_t i = 0; i < m_n; ++i)
            join(i, (i + m_n - 1) % m_n, i, true, right);
        for (size_t i = m_n; i-- > 0;)
            join(i, (i + m_n - 1) % m_n, i, false, left);
        out.push_back(std::move(right));
        out.push_back(std::move(left));
    }

    void openOutline(std::vector<Polygon>& out)
    {
        using Cap = StrokeStyle::Cap;
        const size_t last = m_n - 2; // the last segment
        Point start = m_pts[0], end = m_pts[m_n - 1];
        const Point o0 = offset(0), oe = offset(last);
        if (m_s.startCap == Cap::Square)
            start = sub(start, mul(m_dir[0], m_s.halfWidth));
        if (m_s.endCap == Cap::Square)
            end = add(end, mul(m_dir[last], m_s.halfWidth));
        Polygon p;
        p.reserve(6 * m_n + 8);
        p.push_back(sub(start, o0));
        for (size_t i = 1; i + 1 < m_n; ++i)
            join(i, i - 1, i, true, p);
        p.push_back(sub(end, oe));
        if (m_s.endCap == Cap::Round)
            m_round.arc(end, mul(oe, -1), oe, 1, p);
        p.push_back(add(end, oe));
        for (size_t i = m_n - 1; i-- > 1;)
            join(i, i - 1, i, false, p);
        p.push_back(add(start, o0));
        if (m_s.startCap == Cap::Round)
            m_round.arc(start, o0, mul(o0, -1), 1, p);
        out.push_back(std::move(p));
    }

private:
    const Polygon& m_pts;
    const size_t m_n;
    const StrokeStyle& m_s;
    const Round& m_round;
    std::vector<Point> m_dir; // each segment's unit direction
};

void strokeDot(Point c, const StrokeStyle& s, const Round& round, std::vector<Polygon>& out)
{
    const double hw = s.halfWidth;
    if (s.startCap == StrokeStyle::Cap::Square) {
        out.push_back({ { c.x - hw, c.y - hw }, { c.x + hw, c.y - hw }, { c.x + hw, c.y + hw }, { c.x - hw, c.y + hw } });
    } else if (s.startCap == StrokeStyle::Cap::Round) {
        Polygon disc;
        disc.reserve(size_t(round.chords));
        Point r { hw, 0 };
        for (int i = 0; i < round.chords; ++i) {
            disc.push_back(add(c, r));
            r = { r.x * round.cosStep - r.y * round.sinStep, r.x * round.sinStep + r.y * round.cosStep };
        }
        out.push_back(std::move(disc));
    }
}

void strokeRun(const Point* line, size_t count, bool closed, const StrokeStyle& s, double tolerance, std::vector<Polygon>& out)
{
    Polygon pts;
    pts.reserve(count);
    for (size_t i = 0; i < count; ++i)
        if (pts.empty() || line[i] != pts.back())
            pts.push_back(line[i]);
    if (closed && pts.size() > 1 && pts.front() == pts.back())
        pts.pop_back();
    if (pts.empty())
        return;
    const Round round(s.halfWidth, tolerance);
    if (pts.size() == 1) {
        strokeDot(pts[0], s, round, out); // only caps with extent show it
        return;
    }
    Outliner outliner(pts, closed && pts.size() > 2, s, round);
    if (closed && pts.size() > 2)
        outliner.closedLoops(out);
    else
        outliner.openOutline(out);
}

} // namespace

// O(p) in the points of `line`: each join adds at most half a circle's
// chords, which Round caps at 128, and each point is visited a fixed
// number of times.
void strokeOutline(const Polygon& line, bool closed, const StrokeStyle& s, double tolerance, std::vector<Polygon>& out)
{
    if (!(s.halfWidth > 0) || !std::isfinite(s.halfWidth) || line.empty())
        return;
    if (std::all_of(line.begin(), line.end(), usable)) {
        strokeRun(line.data(), line.size(), closed, s, tolerance, out);
        return;
    }
    // What lies between unusable points is stroked as open runs.
    for (size_t i = 0; i < line.size();) {
        size_t j = i;
        while (j < line.size() && usable(line[j]))
            ++j;
        if (j > i)
            strokeRun(line.data() + i, j - i, false, s, tolerance, out);
        i = j + 1;
    }
}

} // namespace yelvanis::swf
