/*
 * Point and box geometry for the generated art, plus value noise made by hashing each integer
 * lattice corner and blending the four corners around a point smoothly.
 */
#include "gen_maths.h"

#include <algorithm>

Vec rotated(Vec a, double angle) {
  const double c = std::cos(angle), s = std::sin(angle);
  return {a.x * c - a.y * s, a.x * s + a.y * c};
}

double distance_to_segment(Vec p, Vec a, Vec b) {
  const Vec ab = b - a;
  const double len2 = dot(ab, ab);
  // t is where p projects onto ab, clamped to [0, 1]; a zero-length segment measures to a. With
  // a=(0,0), b=(4,0) and p=(6,3), t=1.5 clamps to 1, giving distance √13.
  const double t = len2 > 0 ? std::clamp(dot(p - a, ab) / len2, 0.0, 1.0) : 0.0;
  return length(p - (a + ab * t));
}

bool inside_polygon(Vec p, const std::vector<Vec>& pts) {
  bool in = false;
  for (size_t i = 0, j = pts.size() - 1; i < pts.size(); j = i++) {
    const Vec a = pts[i], c = pts[j];
    // Even-odd rule: an edge that straddles p.y flips the result when its crossing lies right of
    // p. The straddle test also ensures c.y − a.y is nonzero before the division.
    if ((a.y > p.y) != (c.y > p.y) && p.x < (c.x - a.x) * (p.y - a.y) / (c.y - a.y) + a.x) in = !in;
  }
  return in;
}

Box bounds(const std::vector<Vec>& pts) {
  // The box starts from the first point, so pts needs at least one.
  Box box{pts[0].x, pts[0].y, pts[0].x, pts[0].y};
  for (Vec p : pts) box = {std::min(box.x0, p.x), std::min(box.y0, p.y), std::max(box.x1, p.x), std::max(box.y1, p.y)};
  return box;
}

std::vector<Vec> chamfered(Box b, double cut) {
  return {{b.x0 + cut, b.y0}, {b.x1 - cut, b.y0}, {b.x1, b.y0 + cut}, {b.x1, b.y1 - cut},
          {b.x1 - cut, b.y1}, {b.x0 + cut, b.y1}, {b.x0, b.y1 - cut}, {b.x0, b.y0 + cut}};
}

std::vector<Vec> chamfered_inset(Box b, double cut, double d) {
  // The reduced cut is clamped at zero. For cut 14 and d 3 it is about 12.76.
  return chamfered(grown(b, -d), std::max(0.0, cut - d * (std::sqrt(2.0) - 1.0)));
}

std::vector<Vec> transformed(const std::vector<Vec>& pts, Vec pivot, double scale, double angle, Vec at) {
  std::vector<Vec> out;
  for (Vec p : pts) out.push_back(at + rotated((p - pivot) * scale, angle));
  return out;
}

std::vector<Vec> closed(std::vector<Vec> pts) {
  pts.push_back(pts.front());
  return pts;
}

namespace {

double lattice(int x, int y, uint32_t seed) {
  uint32_t h = seed ^ (static_cast<uint32_t>(x) * 0x27d4eb2du) ^ (static_cast<uint32_t>(y) * 0x165667b1u);
  h = (h ^ (h >> 15)) * 0x85ebca6bu;
  h = (h ^ (h >> 13)) * 0xc2b2ae35u;
  h ^= h >> 16;
  // The top 24 bits are divided by 2^24, so the result lies in [0, 1).
  return (h >> 8) / 16777216.0;
}

double smooth(double t) { return t * t * (3.0 - 2.0 * t); }

}  // namespace

double value_noise(Vec p, uint32_t seed) {
  const double fx = std::floor(p.x), fy = std::floor(p.y);
  const int ix = static_cast<int>(fx), iy = static_cast<int>(fy);
  // floor picks the cell below for negative coordinates: x −0.3 lies in cell −1, 0.7 of the way
  // across.
  const double tx = smooth(p.x - fx), ty = smooth(p.y - fy);
  const double top = lattice(ix, iy, seed) + (lattice(ix + 1, iy, seed) - lattice(ix, iy, seed)) * tx;
  const double bottom = lattice(ix, iy + 1, seed) + (lattice(ix + 1, iy + 1, seed) - lattice(ix, iy + 1, seed)) * tx;
  return top + (bottom - top) * ty;
}
