// Helpers shared by the score-file tests: the two scores they save over each
// other, the names in a directory (a save leaves nothing of its own behind),
// a save of the normal game's best, and what a link names or a file's status.
#pragma once

#include "main.h"
#include "player.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <sys/stat.h>
#include <system_error>

inline const std::string SEVEN("\x00\x00\x00\x07", 4);
inline const std::string NINETY_NINE("\x00\x00\x00\x63", 4);

// Every name in a directory.
inline std::set<std::string> entries(const std::string& dir)
{
   std::set<std::string> names;
   for (const std::filesystem::directory_entry& e : std::filesystem::directory_iterator(dir))
      names.insert(e.path().filename().string());
   return names;
}

inline void save_normal(int value)
{
   gamemode = NORMAL_GAME;
   bestscore = value;
   save_highscore();
}

inline std::string link_text(const std::string& link)
{
   std::error_code ec;
   return std::filesystem::read_symlink(link, ec).string();
}

inline struct stat stat_of(const std::string& path)
{
   struct stat st {};
   EXPECT_EQ(stat(path.c_str(), &st), 0) << path;
   return st;
}
