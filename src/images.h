// The images and the font, loaded once at start-up, and the bitmaps made
// then: the world background and the ship sprite, and the ship's plain copy.
#pragma once

#include "enemy.h"
#include "powerup.h"

#include <allegro.h>
#include <string>
#include <vector>

constexpr int SHIP_SIZE = 24;
// The power-up kind drawn with the ship's plain copy, and the enemy kind
// drawn with the drone's bitmap: neither has an image file of its own.
constexpr int EXTRA_LIFE_IMAGE = 1;
constexpr int SWARM_DRONE_IMAGE = 6;

// The world background, 1280 x 1024, painted by the background's repaint.
extern BITMAP* bg;
// The ship sprite, 24 x 24, coloured from player_mask in every tick.
extern BITMAP* player;
extern BITMAP* player_mask;
extern BITMAP* bullet1;
extern BITMAP* menu_bg;
extern BITMAP* hud;
// The bitmap font of the HUD's score.
extern FONT* numbers;
// By enemy kind; the swarm drone's entry is the drone's bitmap itself.
extern BITMAP* enemy_img[ENEMY_KINDS];
// By power-up kind; the extra life's entry is plainplayer, once it is made.
extern BITMAP* powerup_img[POWERUP_KINDS];
// The ship as first coloured: the HUD's lives and the extra life's image.
extern BITMAP* plainplayer;

// Image files that failed to load: the path of a missing or unreadable one,
// "path (why)" for one refused before loading (broken, or unfit to use).
extern std::vector<std::string> missing_images;

// Makes bg and player and loads every image and the font, in a fixed order;
// a file that fails is noted in missing_images and the rest still load.
void load_images();
