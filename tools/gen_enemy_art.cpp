/*
 * Builds each enemy sprite and each power-up capsule as a fresh Bitmap, painting layers back to
 * front with the gen_draw shapes and usually finishing with outline for the dark rim. Sprites face
 * +x around their centre; the rocket draws only its upper half and mirrors it. Helpers in
 * anonymous namespaces are shared: barrel and dome by both turrets, make_rock by both asteroids,
 * make_capsule and capsule_label by the power-ups. Each asteroid takes its outline, grain and
 * craters from a fixed seed.
 */
#include "gen_enemy_art.h"

#include "gen_font.h"

#include <string>
#include <vector>

// ---------------------------------------------------------------- enemies

// Four swept blades around a hub: reads as spinning even while standing still.
Bitmap make_drone() {
  constexpr Rgb kLime{150, 255, 40}, kBladeEdge{70, 170, 20}, kHub{20, 45, 20}, kEye{255, 60, 60};
  constexpr int kBlades = 4;
  Bitmap bmp = make_bitmap(16, 16);
  BITMAP* b = bmp.get();
  const Vec c{8, 8};
  const auto blade_reach = [&](Vec p, double inner, double outer) {
    const Vec d = p - c;
    const double turn = std::atan2(d.y, d.x) / (2 * kPi) * kBlades;
    // The fraction of turn runs 0 to 1 across each quarter turn, so the allowed radius ramps from
    // inner to outer and then drops back: at angle 0 it is inner, just short of 90 degrees nearly
    // outer. Negative angles work too, since turn -0.5 floors to -1 and leaves 0.5.
    return length(d) <= inner + (outer - inner) * (turn - std::floor(turn)) + kEps;
  };
  // The edge colour reaches further, so after the lime blades are painted over it a darker band
  // stays along each blade's outer edge.
  fill_where(b, {0, 0, 16, 16}, kBladeEdge, [&](Vec p) { return blade_reach(p, 3.5, 7.4); });
  fill_where(b, {0, 0, 16, 16}, kLime, [&](Vec p) { return blade_reach(p, 3.0, 6.2); });
  disc(b, c, 3.4, kLime);
  disc(b, c, 2.4, kHub);
  // The eye sits 0.8 right of centre, toward +x where the sprite faces.
  disc(b, c + Vec{0.8, 0}, 1.2, kEye);
  // outline comes last so the rim follows every part painted above.
  outline(b, kMagic, kInk);
  return bmp;
}

namespace {

// The pixels of a ring that lie within `half_angle` of the direction `facing`.
void arc_band(BITMAP* b, Vec c, double r_in, double r_out, double facing, double half_angle, Rgb colour) {
  fill_where(b, grown({c.x, c.y, c.x, c.y}, r_out), colour, [&](Vec p) {
    const Vec d = p - c;
    const double r = length(d);
    // remainder brings the angle difference into -pi..pi before fabs, so a band facing 0 takes
    // directions just above and just below the +x axis alike.
    const double off = std::fabs(std::remainder(std::atan2(d.y, d.x) - facing, 2 * kPi));
    return r >= r_in - kEps && r <= r_out + kEps && off <= half_angle + kEps;
  });
}

}  // namespace

Bitmap make_droid() {
  constexpr Rgb kOrange{255, 150, 30}, kPods{180, 80, 20}, kPanel{120, 50, 15}, kVisor{90, 240, 255},
      kCore{255, 225, 150};
  Bitmap bmp = make_bitmap(24, 24);
  BITMAP* b = bmp.get();
  const Vec c{12, 12};
  // Pods go down first; the body disc painted later covers their inner ends.
  round_rect(b, {6, 1.5, 16, 7.5}, 2, kPods);
  round_rect(b, {6, 16.5, 16, 22.5}, 2, kPods);
  rectfill(b, 8, 3, 13, 3, col(kOrange));
  rectfill(b, 8, 20, 13, 20, col(kOrange));
  disc(b, c, 8.3, kOrange);
  disc(b, c, 6.2, kPanel);
  // A visor 1.5 radians wide centred on +x, cut from the band between radii 4 and 7.4.
  arc_band(b, c, 4.0, 7.4, 0, 0.75, kVisor);
  disc(b, c, 2.4, kCore);
  outline(b, kMagic, kInk);
  return bmp;
}

namespace {

// A gun barrel along +x from the sprite centre, with a neon muzzle.
void barrel(BITMAP* b, double from_x, double half_width, Rgb steel, Rgb muzzle) {
  // end stops 1.5 short of the right edge, leaving a column free for the outline.
  const double mid = b->h / 2.0, end = b->w - 1.5;
  round_rect(b, {from_x, mid - half_width, end, mid + half_width}, 1, steel);
  // Radius 0 gives a square-cornered dark slot along the bore that stops where the muzzle begins.
  round_rect(b, {from_x, mid - 0.5, end - 3, mid + 0.5}, 0, shade(steel, 0.55));
  round_rect(b, {end - 3, mid - half_width - 0.5, end, mid + half_width + 0.5}, 1, muzzle);
}

// A domed gun housing: dark rim, coloured shell and a highlight up and left.
void dome(BITMAP* b, Vec c, double r, Rgb shell) {
  // The dark disc takes the full radius and the shell 1.5 less, leaving a 1.5-pixel rim.
  disc(b, c, r, shade(shell, 0.45));
  disc(b, c, r - 1.5, shell);
  disc(b, c + Vec{-r * 0.3, -r * 0.3}, r * 0.32, mix(shell, kWhite, 0.6));
}

}  // namespace

Bitmap make_turret() {
  constexpr Rgb kPlate{70, 80, 115}, kPlateEdge{40, 46, 72}, kLamp{255, 50, 70}, kShell{225, 45, 65},
      kSteel{160, 170, 200};
  Bitmap bmp = make_bitmap(32, 32);
  BITMAP* b = bmp.get();
  const Vec c{16, 16};
  round_rect(b, {2.5, 2.5, 29.5, 29.5}, 4, kPlateEdge);
  round_rect(b, {4, 4, 28, 28}, 3, kPlate);
  // Four lamps at 45, 135, 225 and 315 degrees, 12.7 from centre, one near each plate corner.
  for (int k = 0; k < 4; ++k) disc(b, c + polar(12.7, kPi / 4 + k * kPi / 2), 1.7, kLamp);
  ring(b, c, 8.2, 9.4, kPlateEdge);  // the turntable the dome swivels on
  // The barrel starts at the centre and is drawn before the dome, so the dome hides its root.
  barrel(b, 16, 3, kSteel, kLamp);
  dome(b, c, 7.5, kShell);
  outline(b, kMagic, kInk);
  return bmp;
}

namespace {

// Caterpillar tracks above and below a vehicle facing +x.
void tracks(BITMAP* b, int x0, int x1, int thickness, Rgb tread, Rgb cleat) {
  // One strip starts 2 rows from the top and one ends 2 rows above the bottom: for 32 pixels and
  // thickness 7, rows 2..8 and 23..29.
  for (int y0 : {2, b->h - 2 - thickness}) {
    rectfill(b, x0, y0, x1, y0 + thickness - 1, col(tread));
    // Cleats fall on every third column, one row in from each long side of the tread.
    for (int x = x0 + 1; x < x1; x += 3) vline(b, x, y0 + 1, y0 + thickness - 2, col(cleat));
  }
}

}  // namespace

Bitmap make_turret_droid() {
  constexpr Rgb kTread{45, 42, 60}, kCleat{110, 105, 140}, kHull{95, 40, 165}, kShell{175, 85, 255},
      kSteel{205, 195, 235}, kMuzzle{235, 130, 255};
  Bitmap bmp = make_bitmap(32, 32);
  BITMAP* b = bmp.get();
  const Vec c{16, 16};
  tracks(b, 3, 27, 7, kTread, kCleat);
  round_rect(b, {5, 8, 27, 24}, 3, kHull);
  // Shading by 1.35 lightens the hull to (128,54,223) for the raised deck.
  round_rect(b, {6.5, 9.5, 25.5, 22.5}, 2, shade(kHull, 1.35));
  barrel(b, 16, 2, kSteel, kMuzzle);
  dome(b, c, 7.5, kShell);
  outline(b, kMagic, kInk);
  return bmp;
}

Bitmap make_rocket() {
  constexpr Rgb kBody{225, 230, 242}, kNose{255, 55, 55}, kFin{200, 30, 45}, kFlame{255, 150, 30},
      kFlameCore{255, 240, 150}, kWindow{80, 200, 255};
  Bitmap bmp = make_bitmap(32, 32);
  BITMAP* b = bmp.get();
  // The flame goes first so the body's tail covers its base.
  fill_polygon(b, {{8, 13.5}, {0.5, 16}, {8, 18.5}}, kFlame);
  fill_polygon(b, {{8, 14.5}, {3.5, 16}, {8, 17.5}}, kFlameCore);
  // Only the upper fin is drawn; mirror_top_to_bottom makes the lower one.
  fill_polygon(b, {{8, 13}, {15, 13}, {11, 6}, {6.5, 6}}, kFin);
  round_rect(b, {7.5, 12.5, 25, 19.5}, 2, kBody);
  // This stripe over rows 13..15 becomes a band over rows 13..18 once mirrored.
  rectfill(b, 11, 13, 12, 15, col(kNose));
  fill_polygon(b, {{24, 12.5}, {31, 16}, {24, 19.5}}, kNose);
  disc(b, {20, 16}, 1.9, kWindow);
  // Rows 0..15 are copied onto 31..16, so both halves match to the pixel.
  mirror_top_to_bottom(b);
  outline(b, kMagic, kInk);
  return bmp;
}

namespace {

struct Crater {
  Vec c;
  double r;
};

constexpr double kLightX = -0.55, kLightY = -0.62, kLightZ = 0.56;  // from the upper left, unit length

// Inside a crater the far wall catches the light; just outside, the raised rim does.
double crater_light(Vec p, const std::vector<Crater>& craters) {
  double light = 1.0;
  for (const Crater& cr : craters) {
    // q is the offset in units of the crater radius, so 1 marks the crater edge and the rim band
    // reaches out to 1.35.
    const Vec q = (p - cr.c) * (1.0 / cr.r);
    // facing is positive toward the light: inside, the wall away from the light is lifted from
    // 0.72 upward; on the rim, the side toward the light is brightened by up to a quarter.
    const double facing = q.x * kLightX + q.y * kLightY, qd = length(q);
    // Factors multiply, so overlapping craters combine their effects.
    if (qd < 1.0) light *= 0.72 + 0.45 * std::max(0.0, -facing);
    else if (qd < 1.35) light *= 1.0 + 0.25 * std::max(0.0, facing);
  }
  return light;
}

// A lumpy sphere with value-noise grain and craters.
Bitmap make_rock(int size, uint32_t seed, int crater_count) {
  constexpr Rgb kRock{132, 114, 100};
  Bitmap bmp = make_bitmap(size, size);
  Rng rng{seed};
  // 1.5 pixels short of the half size: 30.5 for 64 and 6.5 for 16.
  const double radius = size / 2.0 - 1.5;
  const Vec c{size / 2.0, size / 2.0};
  double amp[5], phase[5];
  // The harmonics take their rng draws before the craters, so changing the number or order of
  // draws changes every asteroid.
  for (int k = 0; k < 5; ++k) amp[k] = rng.range(0.04, 0.12) / (1 + 0.3 * k), phase[k] = rng.range(0, 2 * kPi);
  std::vector<Crater> craters;
  for (int k = 0; k < crater_count; ++k)
    craters.push_back({c + polar(rng.range(0, radius * 0.55), rng.range(0, 2 * kPi)), rng.range(0.14, 0.24) * radius});
  for (int y = 0; y < size; ++y)
    for (int x = 0; x < size; ++x) {
      const Vec p{x + 0.5, y + 0.5}, d = p - c;
      const double theta = std::atan2(d.y, d.x);
      double edge = radius * 0.88;
      // Harmonics 2 to 6 of the angle bend the outline, the higher ones damped by the 1 + 0.3k
      // divisor.
      for (int k = 0; k < 5; ++k) edge += radius * amp[k] * std::sin((k + 2) * theta + phase[k]);
      // r is the distance as a fraction of the bumpy edge at this angle; pixels past it stay
      // magenta.
      const double r = length(d) / edge;
      if (r > 1.0) continue;
      // nz is the height of a unit sphere at r, so the dot product below is diffuse light on a
      // ball; 0.18 keeps the far side from going black.
      const double nz = std::sqrt(std::max(0.0, 1.0 - r * r));
      double light = 0.18 + 0.95 * std::max(0.0, (d.x / edge) * kLightX + (d.y / edge) * kLightY + nz * kLightZ);
      // Coarse and fine value noise, keyed by seed and seed+1, roughen the shading.
      const double grain = 0.8 + 0.25 * value_noise(p * (6.0 / size), seed) + 0.15 * value_noise(p * (16.0 / size), seed + 1);
      light *= crater_light(p, craters) * grain;
      putpixel(bmp.get(), x, y, col(shade(kRock, light)));
    }
  outline(bmp.get(), kMagic, kInk);
  return bmp;
}

}  // namespace

// 64 pixels with five craters; the small one is 16 pixels with one.
Bitmap make_asteroid() { return make_rock(64, 0xa57e201du, 5); }
Bitmap make_small_asteroid() { return make_rock(16, 0x5a11ab1eu, 1); }

// Shared by head and body so the segments match.
constexpr Rgb kSnakeScale{0, 190, 160}, kSnakeGlow{70, 255, 215};

Bitmap make_snake_head() {
  constexpr Rgb kEye{10, 20, 30}, kTongue{255, 60, 80};
  Bitmap bmp = make_bitmap(8, 8);
  BITMAP* b = bmp.get();
  oval(b, {3.6, 4}, 3.6, 3.8, kSnakeScale);
  oval(b, {4.2, 4}, 2.6, 2.4, kSnakeGlow);
  // The tongue fills the two middle rows of the rightmost column, so the head faces +x.
  rectfill(b, 7, 3, 7, 4, col(kTongue));
  putpixel(b, 5, 2, col(kEye));
  putpixel(b, 5, 5, col(kEye));
  return bmp;
}

Bitmap make_snake_body() {
  Bitmap bmp = make_bitmap(8, 8);
  // Four discs from radius 3.7 to 0.8: dark scale rim, bright glow, scale colour and a white
  // centre.
  orb(bmp.get(), {4, 4}, {{3.7, shade(kSnakeScale, 0.75)}, {2.8, kSnakeGlow}, {1.9, kSnakeScale}, {0.8, kWhite}});
  return bmp;
}

// --------------------------------------------------------------- power-ups

namespace {

constexpr int kPowerUpSize = 24;
constexpr Rgb kCapsuleFill{16, 14, 38};
// Half-scale lettering with one white pen of radius 0.5 and one blank column between glyphs.
const TextStyle kTinyText{0.5, {{0.5, kWhite}}, 1};

// A rounded capsule in the power-up's colour; the symbol goes on top.
Bitmap make_capsule(Rgb colour) {
  Bitmap bmp = make_bitmap(kPowerUpSize, kPowerUpSize);
  const double s = kPowerUpSize;
  // Three nested rounded rectangles with shrinking corner radius: a rim at 0.4 of the colour, a
  // one-pixel colour band, and the dark interior from 2.5 in.
  round_rect(bmp.get(), {0, 0, s, s}, 6, shade(colour, 0.4));
  round_rect(bmp.get(), {1, 1, s - 1, s - 1}, 5, colour);
  round_rect(bmp.get(), {2.5, 2.5, s - 2.5, s - 2.5}, 3.6, kCapsuleFill);
  return bmp;
}

// Lettering with a coloured shadow one pixel down, so it glows on the capsule.
void capsule_label(BITMAP* b, const std::string& text, double y, Rgb colour) {
  const Vec centre{kPowerUpSize / 2.0, y};
  // The shadow copies the tiny style with only the pen colour changed, and goes first so the white
  // text covers all of it but the lower edge.
  draw_text_centred(b, text, centre + Vec{0, 1}, {kTinyText.scale, {{0.5, colour}}, kTinyText.gap});
  draw_text_centred(b, text, centre, kTinyText);
}

}  // namespace

Bitmap make_points() {
  constexpr Rgb kGold{255, 200, 40};
  Bitmap bmp = make_capsule(kGold);
  // Centred at y 12, the middle of the capsule.
  capsule_label(bmp.get(), "100", kPowerUpSize / 2.0, kGold);
  return bmp;
}

// Bullets in a row over "MG": the gun that fires faster.
Bitmap make_machine_gun() {
  constexpr Rgb kGreen{60, 255, 110};
  Bitmap bmp = make_capsule(kGreen);
  // Three bullets at x 7, 12 and 17, above the label at y 14.5.
  for (int k = 0; k < 3; ++k) oval(bmp.get(), {7.0 + 5 * k, 7.5}, 1.2, 2.0, kGreen);
  capsule_label(bmp.get(), "MG", 14.5, kGreen);
  return bmp;
}

Bitmap make_five_way() {
  constexpr Rgb kBlue{70, 200, 255};
  Bitmap bmp = make_capsule(kBlue);
  const Vec base{12, 19};
  for (int k = -2; k <= 2; ++k) {
    // k from -2 to 2 fans five rays pi/7 apart around straight up, which is -pi/2 since screen y
    // points down; the middle tip lands at (12,7).
    const Vec tip = base + polar(12.0, -kPi / 2 + k * kPi / 7);
    stroke(bmp.get(), base, tip, 0.6, kBlue);
    disc(bmp.get(), tip, 1.4, kWhite);
  }
  disc(bmp.get(), base, 1.6, kWhite);
  return bmp;
}

// The three-bladed radiation sign, blades down, up-left and up-right.
Bitmap make_nuke() {
  constexpr Rgb kYellow{255, 215, 30}, kBlade{24, 18, 8};
  Bitmap bmp = make_capsule(kYellow);
  const Vec c{12, 12};
  // The yellow disc of radius 8.6 covers the dark capsule interior behind the sign.
  disc(bmp.get(), c, 8.6, kYellow);
  fill_where(bmp.get(), grown({c.x, c.y, c.x, c.y}, 8), kBlade, [&](Vec p) {
    const Vec d = p - c;
    const double r = length(d);
    const double a = std::atan2(d.y, d.x) - kPi / 2;  // screen y points down: a blade straight down
    // remainder by 2pi/3 folds the three blade axes onto one test, so each blade is the 60 degrees
    // around its axis between radii 2.6 and 7.4.
    return r >= 2.6 && r <= 7.4 && std::fabs(std::remainder(a, 2 * kPi / 3)) <= kPi / 6;
  });
  disc(bmp.get(), c, 1.5, kBlade);
  return bmp;
}

Bitmap make_spiral() {
  constexpr Rgb kPink{255, 90, 215};
  Bitmap bmp = make_capsule(kPink);
  constexpr double kTurns = 2.25, kInner = 0.6, kOuter = 8.2;
  std::vector<Vec> pts;
  // t steps by 1/160 up to 1, giving about 161 points; kEps lets the last step count when the
  // summed steps land a hair above 1.
  for (double t = 0; t <= 1.0 + kEps; t += 1.0 / 160)
    pts.push_back(Vec{12, 12} + polar(kInner + (kOuter - kInner) * t, t * kTurns * 2 * kPi));
  // The wider dim pen goes first; the paler narrow pen over it makes the tube's bright core.
  neon_polyline(bmp.get(), pts, {{1.0, shade(kPink, 0.55)}, {0.55, mix(kPink, kWhite, 0.45)}});
  return bmp;
}
