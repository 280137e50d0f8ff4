// The input and sound devices at start-up: one that cannot be had only
// warns, and the game goes on and plays without it. Headless, the library
// has no keyboard and no joystick, and its sound auto-detection finds no
// device (it falls back on its silent driver).
#include "game_helpers.h"
#include "library_start.h"
#include "main.h"
#include "support.h"

#include <gtest/gtest.h>
#include <regex>
#include <sstream>

static std::vector<std::string> lines_of(const std::string& text)
{
   std::vector<std::string> lines;
   std::istringstream in(text);
   for (std::string line; std::getline(in, line);)
      lines.push_back(line);
   return lines;
}

TEST(Devices, EachMissingDeviceWarnsOnceAndStartUpGoesOn)
{
   init_headless();
   ::testing::internal::CaptureStderr();
   install_devices();
   std::vector<std::string> said = lines_of(::testing::internal::GetCapturedStderr());
   ASSERT_EQ(said.size(), 3u);
   EXPECT_EQ(said[0], "vextora: warning: cannot read the keyboard; playing by joystick 0 alone");
   // With the library's reason, whatever its words.
   EXPECT_TRUE(std::regex_match(
      said[1], std::regex("vextora: warning: cannot read the joystick: .+; playing without it")))
      << said[1];
   EXPECT_EQ(said[2], "vextora: warning: found no sound device; playing without sound");
   EXPECT_EQ(digi_driver->id, DIGI_NONE);
}

// Without the keyboard the game is played by joystick 0: a game is chosen
// in the menu, the ship fires, frames are drawn, the silent driver takes
// the samples.
TEST(Devices, WithoutTheKeyboardTheJoystickPlays)
{
   init_headless();
   ::testing::internal::CaptureStderr();
   install_devices();
   ::testing::internal::GetCapturedStderr();
   load_assets();
   fake_screen();
   back_buffer = create_bitmap(640, 480);
   enter_temp_dir();
   ASSERT_TRUE(start_world(1));
   hold(ACTIVATE, JOYSTICK);
   ASSERT_TRUE(logic_tick());
   EXPECT_EQ(plives, 4);
   release_all();
   hold(FIRE, JOYSTICK);
   for (int t = 0; t < 20; ++t) {
      ASSERT_TRUE(logic_tick());
      draw_frame();
   }
   EXPECT_FALSE(bullets().empty());
}
