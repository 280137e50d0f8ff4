#include "support.h"

#include "draw.h"
#include "sound.h"

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <unistd.h>
#include <vector>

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

static std::vector<std::string> temp_dirs;

static void remove_temp_dirs()
{
   for (const std::string& d : temp_dirs)
      std::filesystem::remove_all(d);
}

std::string enter_temp_dir()
{
   char pattern[] = "/tmp/vextora-test-XXXXXX";
   const char* dir = mkdtemp(pattern);
   EXPECT_NE(dir, nullptr);
   if (!dir)
      return "";
   if (temp_dirs.empty())
      atexit(remove_temp_dirs);
   temp_dirs.push_back(dir);
   EXPECT_EQ(chdir(dir), 0);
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
