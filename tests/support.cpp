#include "support.h"

#include "draw.h"
#include "scratch_dir.h"
#include "sound.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>

void init_headless()
{
   static bool done = false;
   if (done)
      return;
   done = true;
   ASSERT_EQ(install_allegro(SYSTEM_NONE, &errno, atexit), 0);
   set_color_depth(16);
}

void fake_screen()
{
   init_headless();
   if (!screen)
      screen = create_bitmap(640, 480);
}

void load_assets()
{
   init_headless();
   load_images();
   load_sounds();
   ASSERT_TRUE(missing_images.empty()) << missing_images.front();
   ASSERT_TRUE(missing_sounds.empty()) << missing_sounds.front();
}

std::string enter_temp_dir()
{
   std::string dir = make_scratch_dir("vextora-test");
   if (dir.empty()) {
      // Going on would write the test's files into the source tree.
      const char* why = strerror(errno);
      fprintf(stderr, "cannot make a scratch directory under %s: %s\n", scratch_base().c_str(),
              why);
      abort();
   }
   EXPECT_EQ(chdir(dir.c_str()), 0);
   return dir;
}

void write_file(const std::string& name, const std::string& bytes)
{
   std::ofstream out(name, std::ios::binary);
   out << bytes;
}

std::string read_file(const std::string& name)
{
   std::ifstream in(name, std::ios::binary);
   std::ostringstream s;
   s << in.rdbuf();
   return s.str();
}

// The game only ever runs with the library installed (fixatan2, for one,
// reports through the library's errno), so every test starts that way.
namespace {
struct Headless : ::testing::Environment {
   void SetUp() override { init_headless(); }
};
::testing::Environment* const headless = ::testing::AddGlobalTestEnvironment(new Headless);
}  // namespace
