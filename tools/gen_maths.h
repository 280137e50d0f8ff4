// The plain maths the art and the sounds share: points and boxes in the
// plane, the shapes built from them, and the fixed-seed randomness behind the
// grain in the art and the noise in the sounds.
#pragma once

#include <cmath>
#include <cstdint>
#include <vector>

constexpr double kPi = 3.14159265358979323846;
// Inclusion tests get a little slack so that a boundary landing exactly on a
// pixel centre is decided the same way whatever the optimiser does.
constexpr double kEps = 1e-6;

struct Vec {
  double x, y;
};

inline Vec operator+(Vec a, Vec b) { return {a.x + b.x, a.y + b.y}; }
inline Vec operator-(Vec a, Vec b) { return {a.x - b.x, a.y - b.y}; }
inline Vec operator*(Vec a, double k) { return {a.x * k, a.y * k}; }
inline double dot(Vec a, Vec b) { return a.x * b.x + a.y * b.y; }
inline double length(Vec a) { return std::sqrt(dot(a, a)); }
inline Vec polar(double radius, double angle) { return {radius * std::cos(angle), radius * std::sin(angle)}; }
Vec rotated(Vec a, double angle);

struct Box {
  double x0, y0, x1, y1;
};

inline Box grown(Box b, double d) { return {b.x0 - d, b.y0 - d, b.x1 + d, b.y1 + d}; }

double distance_to_segment(Vec p, Vec a, Vec b);
bool inside_polygon(Vec p, const std::vector<Vec>& pts);
Box bounds(const std::vector<Vec>& pts);

// An octagonal panel outline: a rectangle with its corners cut at 45 degrees.
std::vector<Vec> chamfered(Box b, double cut);
// Shrinking a chamfered panel by d keeps its diagonal edges parallel.
std::vector<Vec> chamfered_inset(Box b, double cut, double d);

std::vector<Vec> transformed(const std::vector<Vec>& pts, Vec pivot, double scale, double angle, Vec at);
std::vector<Vec> closed(std::vector<Vec> pts);

// A fixed-seed generator of our own, so the noise in the art never changes.
struct Rng {
  uint32_t state;
  uint32_t next() {
    state ^= state << 13;
    state ^= state >> 17;
    state ^= state << 5;
    return state;
  }
  double unit() { return (next() >> 8) / 16777216.0; }
  double range(double lo, double hi) { return lo + (hi - lo) * unit(); }
};

// Smooth value noise in [0, 1).
double value_noise(Vec p, uint32_t seed);
