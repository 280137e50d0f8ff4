// Vextora asset generator.
//
// Every sprite, the HUD and menu panels, the score font and the sound effects
// are made from code in the gen_* files beside this one, so the committed art
// can be rebuilt at any time and checked byte for byte against what this
// program produces.  Here they are only named and written out.
//
//     gen_assets OUTDIR      writes OUTDIR/images/*.tga and OUTDIR/sounds/*.wav

#include "gen_draw.h"
#include "gen_enemy_art.h"
#include "gen_font.h"
#include "gen_ship_art.h"
#include "gen_sounds.h"

#include <allegro.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <stdexcept>

namespace {

namespace fs = std::filesystem;

struct ImageJob {
  const char* name;
  Bitmap (*make)();
};

void write_images(const fs::path& dir) {
  save_image(make_player_mask().get(), dir, "player_mask.tga", {kMagic, kKeyYellow, kKeyCyan});
  save_image(make_font_sheet().get(), dir, "testfont.tga", {kMagic, kKeyYellow});
  const ImageJob jobs[] = {
      {"bullet2.tga", make_player_bullet}, {"menu_bg.tga", make_menu_panel},
      {"hud.tga", make_hud},               {"drone.tga", make_drone},
      {"droid.tga", make_droid},           {"turret.tga", make_turret},
      {"enemybullet.tga", make_enemy_bullet}, {"turretdroid.tga", make_turret_droid},
      {"rocket.tga", make_rocket},         {"asteroid.tga", make_asteroid},
      {"smallast.tga", make_small_asteroid}, {"snakehead.tga", make_snake_head},
      {"snakebody.tga", make_snake_body},  {"100.tga", make_points},
      {"mg.tga", make_machine_gun},        {"5mg.tga", make_five_way},
      {"nuke.tga", make_nuke},             {"spiral.tga", make_spiral},
  };
  for (const ImageJob& job : jobs) save_image(job.make().get(), dir, job.name);
}

void write_sounds(const fs::path& dir) {
  write_wav(dir, "shoot.wav", make_shoot());
  write_wav(dir, "enemyshoot.wav", make_enemy_shoot());
  write_wav(dir, "newenemy.wav", make_new_enemy());
  write_wav(dir, "powerup.wav", make_powerup());
}

fs::path make_dir(const fs::path& path) {
  std::error_code ec;
  fs::create_directories(path, ec);
  if (ec || !fs::is_directory(path)) throw std::runtime_error("cannot create directory " + path.string());
  return path;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s OUTDIR\n", argc > 0 ? argv[0] : "gen_assets");
    return 2;
  }
  if (install_allegro(SYSTEM_NONE, &errno, atexit) != 0) {
    std::fprintf(stderr, "gen_assets: cannot start Allegro\n");
    return 1;
  }
  try {
    const fs::path out(argv[1]);
    write_images(make_dir(out / "images"));
    write_sounds(make_dir(out / "sounds"));
  } catch (const std::exception& e) {
    std::fprintf(stderr, "gen_assets: %s\n", e.what());
    return 1;
  }
  return 0;
}
END_OF_MAIN()
