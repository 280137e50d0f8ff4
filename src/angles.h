// Angle and phase arithmetic that must wrap.
//
// Enemy headings and the background phases only ever grow and run past the
// 32-bit range in ordinary play. 2^32 is a whole number of turns (256 turns of
// 256.0), so wrapping modulo 2^32 changes nothing that is drawn; doing it in
// unsigned arithmetic keeps it defined in C++.
#pragma once

#include <allegro.h>
#include <cstdint>

inline fixed wrap_add(fixed a, fixed b)
{
   return static_cast<fixed>(static_cast<uint32_t>(a) + static_cast<uint32_t>(b));
}

inline fixed wrap_sub(fixed a, fixed b)
{
   return static_cast<fixed>(static_cast<uint32_t>(a) - static_cast<uint32_t>(b));
}

// The library's sine and cosine tables are indexed by bits 15..23 of the
// angle, but their inline index arithmetic overflows for angles near the top
// of the 32-bit range. Keeping only the angle modulo 256.0 gives the very
// same table entry without that overflow.
constexpr fixed ONE_TURN_MASK = 0xFFFFFF;

inline fixed cos_of(fixed angle) { return fixcos(angle & ONE_TURN_MASK); }
inline fixed sin_of(fixed angle) { return fixsin(angle & ONE_TURN_MASK); }

// Contact between two bodies: each coordinate difference of their centres
// taken to the nearest whole pixel, and the sum of the squares strictly less
// than the square of `reach`, the sum of their radii. A difference that
// rounds to `reach` or more on either axis already settles it, which spares
// most pairs the rest of the test (fixtoi(d) >= reach exactly when
// d >= itofix(reach) - 0x8000, and <= -reach exactly when d < -that).
inline bool touching(fixed x1, fixed y1, fixed x2, fixed y2, int reach)
{
   const fixed far = (reach << 16) - 0x8000;
   fixed ddx = x1 - x2, ddy = y1 - y2;
   if (ddx >= far || ddx < -far || ddy >= far || ddy < -far)
      return false;
   int dx = fixtoi(ddx), dy = fixtoi(ddy);
   return dx * dx + dy * dy < reach * reach;
}

// Whole numbers to 16.16 fixed point for any sign (itofix shifts a negative
// value left, which C++17 leaves undefined).
inline fixed fix_of(int whole)
{
   return static_cast<fixed>(static_cast<uint32_t>(whole) << 16);
}
