#include "gen_ship_art.h"

#include "gen_font.h"

// ---------------------------------------------------------------- the ship
//
// One ship outline serves the recolouring mask and the picture on the menu.
// Coordinates are for the upper half of the 24x24 sprite; the hull's lower
// edge lies on the centre line.

namespace {

constexpr int kShipSize = 24;
constexpr Rgb kShipCockpit{150, 160, 200};
constexpr Rgb kShipCanopy{235, 240, 255};

const std::vector<Vec> kShipHull = {{22.5, 12}, {15, 8.5}, {7, 8}, {3, 9.5}, {3, 12}};
const std::vector<Vec> kShipWing = {{16, 10}, {7, 1.5}, {4, 1.5}, {5.5, 9.5}};
const std::vector<Vec> kShipWingRoot = {{7, 2.5}, {13, 9}};

std::vector<Vec> mirrored(const std::vector<Vec>& pts, double axis) {
  std::vector<Vec> out;
  for (Vec p : pts) out.push_back({p.x, 2 * axis - p.y});
  return out;
}

// The whole hull, both halves, as one closed loop.
std::vector<Vec> full_hull() {
  std::vector<Vec> out(kShipHull.begin(), kShipHull.end() - 1);
  const auto lower = mirrored(kShipHull, kShipSize / 2.0);
  out.insert(out.end(), lower.rbegin() + 1, lower.rend() - 1);
  return out;
}

}  // namespace

Bitmap make_player_mask() {
  Bitmap bmp = make_bitmap(kShipSize, kShipSize, kKeyYellow);
  BITMAP* b = bmp.get();
  const double mid = kShipSize / 2.0;
  fill_polygon(b, kShipWing, kKeyCyan);
  polyline(b, kShipWingRoot, 0.5, kInk);
  fill_polygon(b, kShipHull, kMagic);
  rectfill(b, 1, 9, 2, 11, col(kKeyCyan));  // engine nozzle
  oval(b, {14, mid}, 4, 2.2, kInk);
  oval(b, {14.5, mid}, 2.8, 1.2, kShipCockpit);
  putpixel(b, 15, 11, col(kShipCanopy));
  putpixel(b, 16, 11, col(kShipCanopy));
  mirror_top_to_bottom(b);
  outline(b, kKeyYellow, kInk);
  return bmp;
}

// ------------------------------------------------------------ projectiles

Bitmap make_player_bullet() {
  Bitmap bmp = make_bitmap(12, 12);
  BITMAP* b = bmp.get();
  oval(b, {6, 6}, 5.8, 2.6, {255, 120, 20});
  oval(b, {6.5, 6}, 4.6, 1.7, {255, 220, 80});
  oval(b, {7.2, 6}, 3.2, 0.9, kWhite);
  return bmp;
}

Bitmap make_enemy_bullet() {
  Bitmap bmp = make_bitmap(8, 8);
  orb(bmp.get(), {4, 4}, {{3.9, {170, 10, 60}}, {3.0, {255, 50, 100}}, {1.9, {255, 170, 190}}, {0.8, kWhite}});
  return bmp;
}

// -------------------------------------------------------------- menu panel

namespace {

constexpr int kPanelW = 320, kPanelH = 240;
constexpr Rgb kNavy{10, 10, 30};
constexpr Rgb kFrameHalo{20, 70, 115}, kFrame{60, 225, 255};
constexpr Rgb kPaper{224, 230, 246};
constexpr int kMenuTitleBottom = 78;   // dark title area above, light menu area below

// The highlighted menu bar blows its exhaust out of its right end, which sits
// at x 200 of the panel.  A see-through window right of the bars lets those
// sparks, and the moving backdrop behind them, show through the panel.  The
// title's lower rim and the panel's own right rim frame its top and right
// side; a neon line closes it towards the bars and the score lines.
constexpr int kPortLeft = 201;    // neon column; clear from the next one on
constexpr int kPortBottom = 193;  // neon row; clear down to the one above

// A chamfered panel: halo, neon rim, then the dark inside.
void neon_panel(BITMAP* b, Box box, double cut, Rgb inside) {
  fill_polygon(b, chamfered(box, cut), kFrameHalo);
  fill_polygon(b, chamfered_inset(box, cut, 1), kFrame);
  fill_polygon(b, chamfered_inset(box, cut, 3), inside);
}

// A floor of glowing grid lines running to a vanishing point.
void perspective_grid(BITMAP* b, Box area, Rgb colour) {
  set_clip_rect(b, static_cast<int>(area.x0), static_cast<int>(area.y0), static_cast<int>(area.x1),
                static_cast<int>(area.y1));
  const double cx = (area.x0 + area.x1) / 2, depth = area.y1 - area.y0;
  for (int k = 1; k <= 6; ++k) {
    const int y = static_cast<int>(area.y0 + depth * (k / 6.0) * (k / 6.0));
    hline(b, static_cast<int>(area.x0), y, static_cast<int>(area.x1), col(colour));
  }
  for (int k = -12; k <= 12; ++k)
    line(b, static_cast<int>(cx + k * 10), static_cast<int>(area.y0), static_cast<int>(cx + k * 60),
         static_cast<int>(area.y1), col(colour));
  set_clip_rect(b, 0, 0, b->w - 1, b->h - 1);
}

void menu_title(BITMAP* b) {
  const TextStyle title{3.0, {{4.5, {90, 20, 110}}, {3.0, {255, 70, 200}}, {1.3, {255, 215, 250}}}, 4};
  perspective_grid(b, {4, 52, kPanelW - 5.0, kMenuTitleBottom - 3.0}, {70, 30, 110});
  draw_text_centred(b, "VEXTORA", {kPanelW / 2.0, 34}, title);
  rectfill(b, 3, kMenuTitleBottom - 3, kPanelW - 4, kMenuTitleBottom - 1, col(kFrame));
}

// The exhaust window, cut out of the paper between the title rim and the
// panel's right rim.
void menu_port(BITMAP* b) {
  const int right = kPanelW - 4;  // last paper column before the panel's rim
  rectfill(b, kPortLeft, kMenuTitleBottom, right, kPortBottom, col(kFrame));
  rectfill(b, kPortLeft + 1, kMenuTitleBottom, right, kPortBottom - 1, col(kMagic));
}

// A small badge under the window: the ship cruising along +x, the same way
// the exhaust leaves the menu bars, drawn as neon lines over a few stars.
void menu_badge(BITMAP* b, Box box) {
  constexpr Rgb kHullGlow{255, 70, 200}, kWingGlow{60, 225, 255}, kStar{200, 210, 255};
  fill_polygon(b, chamfered(box, 5), kFrame);
  fill_polygon(b, chamfered_inset(box, 5, 1.5), kNavy);
  Rng rng{0x5eed1234u};
  for (int k = 0; k < 12; ++k) {
    const int x = static_cast<int>(rng.range(box.x0 + 4, box.x1 - 4)), y = static_cast<int>(rng.range(box.y0 + 3, box.y1 - 3));
    putpixel(b, x, y, col(shade(kStar, rng.range(0.35, 1.0))));
  }
  const Vec pivot{kShipSize / 2.0, kShipSize / 2.0}, at{(box.x0 + box.x1) / 2 + 6, (box.y0 + box.y1) / 2};
  const double scale = 1.2;
  const auto place = [&](const std::vector<Vec>& pts) { return transformed(pts, pivot, scale, 0, at); };
  const Vec exhaust = place({{2.0, pivot.y}})[0];
  oval(b, exhaust + Vec{-5, 0}, 7, 2.2, {200, 70, 10});
  oval(b, exhaust + Vec{-3, 0}, 4.5, 1.3, {255, 175, 50});
  oval(b, exhaust + Vec{-1.5, 0}, 2.2, 0.6, kWhite);
  const std::vector<Pen> wing_pens{{1.2, shade(kWingGlow, 0.4)}, {0.5, kWingGlow}};
  neon_polyline(b, closed(place(kShipWing)), wing_pens);
  neon_polyline(b, closed(place(mirrored(kShipWing, pivot.y))), wing_pens);
  // The hull hides the wing roots, like the sprite's hull does.
  fill_polygon(b, place(full_hull()), kNavy);
  neon_polyline(b, closed(place(full_hull())), {{1.2, shade(kHullGlow, 0.4)}, {0.5, kHullGlow}});
  oval(b, place({{14.5, pivot.y}})[0], 2.5, 0.9, mix(kWingGlow, kWhite, 0.5));
}

}  // namespace

Bitmap make_menu_panel() {
  Bitmap bmp = make_bitmap(kPanelW, kPanelH);
  BITMAP* b = bmp.get();
  const Box panel{0, 0, static_cast<double>(kPanelW), static_cast<double>(kPanelH)};
  constexpr double kCut = 14;
  neon_panel(b, panel, kCut, kNavy);
  // The menu items and the score lines are printed in black below the title.
  fill_polygon(b, chamfered_inset(panel, kCut, 3), kPaper, {0, kMenuTitleBottom, kPanelW, kPanelH});
  menu_title(b);
  menu_port(b);
  menu_badge(b, {224, 199, 300, 233});
  hline(b, 12, 186, kPortLeft - 5, col(shade(kPaper, 0.82)));  // sets the score lines apart from the menu items
  return bmp;
}

// ---------------------------------------------------------------- play HUD

constexpr int kHudW = 320, kHudH = 240;
constexpr double kHudStripTop = 210;

// A dark strip along the bottom for the lives, with a light box at the right
// for the score.  Both shapes run past the image edge so only their top
// corners are cut.
Bitmap make_hud() {
  Bitmap bmp = make_bitmap(kHudW, kHudH);
  BITMAP* b = bmp.get();
  neon_panel(b, {0, kHudStripTop, kHudW, kHudH + 8.0}, 5, kNavy);
  hline(b, 6, static_cast<int>(kHudStripTop) + 5, kHudW - 1, col(kFrameHalo));
  const Box score{222, kHudStripTop + 2, kHudW + 8.0, kHudH + 8.0};
  fill_polygon(b, chamfered(score, 6), kFrame);
  fill_polygon(b, chamfered_inset(score, 6, 2), kPaper);
  return bmp;
}
