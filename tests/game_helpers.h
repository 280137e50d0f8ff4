// Small helpers shared by the menu, play, ship, weapon, bullet and enemy
// tests: inputs written straight into the library's key and joystick state,
// views of the game's lists and floating texts, and the ship at its start.
#pragma once

#include "bullet.h"
#include "draw.h"
#include "player.h"
#include "sparks.h"

#include <allegro.h>
#include <cstdint>
#include <cstring>
#include <gtest/gtest.h>
#include <string>
#include <vector>

// The menu reads down, up, quit and activate; the ship reads up and down as
// thrust, left, right and fire.
enum Input { DOWN, UP, QUIT, ACTIVATE, LEFT, RIGHT, FIRE };

// Every menu and ship input, key or joystick, let go.
inline void release_all()
{
   for (int k : {KEY_DOWN, KEY_UP, KEY_ESC, KEY_ENTER, KEY_LEFT, KEY_RIGHT, KEY_LSHIFT, KEY_F1})
      key[k] = 0;
   JOYSTICK_INFO& j = joy[0];
   j.stick[0].axis[0].d1 = j.stick[0].axis[0].d2 = 0;
   j.stick[0].axis[1].d1 = j.stick[0].axis[1].d2 = 0;
   j.button[0].b = j.button[1].b = 0;
}

// Where an input comes from: the keyboard or joystick 0.
enum Source { KEYBOARD, JOYSTICK };

inline void hold(Input in, Source src, bool down = true)
{
   int v = down ? 1 : 0;
   JOYSTICK_INFO& j = joy[0];
   if (src == KEYBOARD) {
      switch (in) {
      case DOWN: key[KEY_DOWN] = v; break;
      case UP: key[KEY_UP] = v; break;
      case QUIT: key[KEY_ESC] = v; break;
      case ACTIVATE: key[KEY_ENTER] = v; break;
      case LEFT: key[KEY_LEFT] = v; break;
      case RIGHT: key[KEY_RIGHT] = v; break;
      case FIRE: key[KEY_LSHIFT] = v; break;
      }
      return;
   }
   switch (in) {
   case DOWN: j.stick[0].axis[1].d2 = v; break;
   case UP: j.stick[0].axis[1].d1 = v; break;
   case QUIT: j.button[1].b = v; break;
   case ACTIVATE: case FIRE: j.button[0].b = v; break;
   case LEFT: j.stick[0].axis[0].d1 = v; break;
   case RIGHT: j.stick[0].axis[0].d2 = v; break;
   }
}

// The records of a list, head to tail.
template <class Record>
std::vector<Record*> records(Record* head)
{
   std::vector<Record*> v;
   for (; head; head = head->after)
      v.push_back(head);
   return v;
}

inline std::vector<BULLET*> bullets() { return records(bullet_list); }
inline std::vector<SPARK*> sparks() { return records(spark_list); }

// The active floating texts, in slot order.
struct ShownText {
   std::string message;
   int x, y;
};

inline std::vector<ShownText> shown_texts()
{
   std::vector<ShownText> v;
   for (int i = 0; i < TEXT_SLOTS; ++i)
      if (textdata[i].active)
         v.push_back({text[i], textdata[i].x, textdata[i].y});
   return v;
}

inline int count_texts(const char* message)
{
   int n = 0;
   for (const ShownText& t : shown_texts())
      n += t.message == message;
   return n;
}

// Pixels of two bitmaps that differ inside a rectangle (both ends included).
inline int differing_pixels(BITMAP* a, BITMAP* b, int x0, int y0, int x1, int y1)
{
   int n = 0;
   for (int y = y0; y <= y1; ++y)
      for (int x = x0; x <= x1; ++x)
         n += getpixel(a, x, y) != getpixel(b, x, y);
   return n;
}

// 16.16 from a whole number of either sign without shifting a negative value.
inline constexpr fixed fx(int whole) { return static_cast<fixed>(static_cast<uint32_t>(whole) << 16); }

// The ship where a new game or a lost life puts it: at the world's centre,
// still, facing +x, without thrust.
inline void expect_ship_at_its_start()
{
   EXPECT_EQ(px, itofix(640));
   EXPECT_EQ(py, itofix(512));
   EXPECT_EQ(pxs, 0);
   EXPECT_EQ(pys, 0);
   EXPECT_EQ(pangle, 0);
   EXPECT_EQ(pthrust, 0);
}
