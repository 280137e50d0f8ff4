#include "sound.h"

SAMPLE* shoot = nullptr;
SAMPLE* enemyshoot = nullptr;
SAMPLE* newenemy = nullptr;
SAMPLE* power = nullptr;

std::vector<std::string> missing_sounds;

static SAMPLE* load_one(const char* path)
{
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
