// Images, the view and world drawing, the background, the ship's colouring
// and the floating texts.
#pragma once

#include <allegro.h>
#include <string>
#include <vector>

constexpr int SCREEN_WIDTH = 640;
constexpr int SCREEN_HEIGHT = 480;
constexpr int WORLD_WIDTH = 1280;
constexpr int WORLD_HEIGHT = 1024;
constexpr int SHIP_SIZE = 24;
constexpr int ENEMY_KINDS = 11;
constexpr int POWERUP_KINDS = 6;
constexpr int EXTRA_LIFE_IMAGE = 1;
constexpr int SWARM_DRONE_IMAGE = 6;

// Bitmaps made at start-up and the loaded images and font.
extern BITMAP* bg;
extern BITMAP* player;
extern BITMAP* player_mask;
extern BITMAP* bullet1;
extern BITMAP* menu_bg;
extern BITMAP* hud;
extern FONT* numbers;
extern BITMAP* enemy_img[ENEMY_KINDS];
extern BITMAP* powerup_img[POWERUP_KINDS];
extern BITMAP* plainplayer;

// Image files that failed to load (or that are too small to use).
extern std::vector<std::string> missing_images;

void load_images();
