#include "sound.h"

#include "files.h"
#include "sample_checks.h"

SAMPLE* shoot = nullptr;
SAMPLE* enemyshoot = nullptr;
SAMPLE* newenemy = nullptr;
SAMPLE* power = nullptr;

std::vector<std::string> missing_sounds;

// A sample is handed to the library's loader only when its name is a plain
// file that can be read: the loader opens it by name and would wait for good
// on a FIFO. The loader then opens that name again; a FIFO put in its place
// in the moment between the two (by someone who may write the game's
// directory, during start-up) would still block it, as it would the images'
// loader. One that declares far more sound than any sample of a game is
// refused before the loader reads it. A missing file is named alone,
// anything else with its reason.
static SAMPLE* refuse(const char* path, const std::string& why)
{
   missing_sounds.push_back(std::string(path) + " (" + why + ")");
   return nullptr;
}

static SAMPLE* load_one(const char* path)
{
   int fd = open_regular(path);
   if (fd < 0) {
      if (errno != ENOENT)
         return refuse(path, open_failure(errno));
      missing_sounds.push_back(path);
      return nullptr;
   }
   std::string why = wav_problem(fd);
   close(fd);
   if (!why.empty())
      return refuse(path, why);
   SAMPLE* s = load_sample(path);
   if (!s)
      missing_sounds.push_back(path);
   return s;
}

void load_sounds()
{
   shoot = load_one("sounds/shoot.wav");
   enemyshoot = load_one("sounds/enemyshoot.wav");
   newenemy = load_one("sounds/newenemy.wav");
   power = load_one("sounds/powerup.wav");
}

constexpr int FULL_VOLUME = 255;
constexpr int CENTRE_PAN = 127;
constexpr int OWN_RATE = 1000;

void play_sound(SAMPLE* sample)
{
   if (sample)
      play_sample(sample, FULL_VOLUME, CENTRE_PAN, OWN_RATE, 0);
}
