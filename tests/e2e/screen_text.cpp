// Tells whether a screenshot shows a given line of text in the library's
// default font at a given place: every pixel of the text's box must be in the
// text colour exactly where the font draws and nowhere else.
// Usage: screen_text SHOT.bmp X Y TEXT [R G B]   (exit 0 when it matches)
//        screen_text --number SHOT.bmp X Y SUFFIX
// The second form reads a black line "N SUFFIX" (N from 0 to 9999, as the
// game's rate lines show it) and prints N; exit 1 when no such line is there.
#include <allegro.h>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>

static bool near_colour(int c, int r, int g, int b)
{
   constexpr int TOLERANCE = 60;
   return abs(getr32(c) - r) < TOLERANCE && abs(getg32(c) - g) < TOLERANCE &&
          abs(getb32(c) - b) < TOLERANCE;
}

// The pixels of the text's box that are not as the font draws TEXT in the
// colour at (x0, y0); the first few are described when `tell` is set.
static int wrong_pixels(BITMAP* shot, int x0, int y0, const char* text, int r, int g, int b,
                        bool tell)
{
   int w = text_length(font, text), h = text_height(font);
   BITMAP* want = create_bitmap(w, h);
   clear_to_color(want, makecol32(255, 255, 255));
   textout_ex(want, font, text, 0, 0, makecol32(0, 0, 0), -1);
   int wrong = 0;
   for (int y = 0; y < h; ++y)
      for (int x = 0; x < w; ++x) {
         bool ink = getpixel(want, x, y) == makecol32(0, 0, 0);
         int c = getpixel(shot, x0 + x, y0 + y);
         if (ink != near_colour(c, r, g, b) && ++wrong <= 3 && tell)
            fprintf(stderr, "screen_text: at (%d,%d) want %s, see %d,%d,%d\n", x0 + x, y0 + y,
                    ink ? "ink" : "no ink", getr32(c), getg32(c), getb32(c));
      }
   destroy_bitmap(want);
   return wrong;
}

static BITMAP* load_shot(const char* path)
{
   install_allegro(SYSTEM_NONE, &errno, atexit);
   set_color_depth(32);
   set_color_conversion(COLORCONV_TOTAL);
   BITMAP* shot = load_bitmap(path, nullptr);
   if (!shot)
      fprintf(stderr, "screen_text: cannot read %s\n", path);
   return shot;
}

static int read_number(int argc, char** argv)
{
   constexpr int LARGEST = 9999;
   if (argc != 6) {
      fprintf(stderr, "usage: screen_text --number SHOT.bmp X Y SUFFIX\n");
      return 2;
   }
   BITMAP* shot = load_shot(argv[2]);
   if (!shot)
      return 2;
   int x0 = atoi(argv[3]), y0 = atoi(argv[4]);
   int found = -1;
   char text[64];
   for (int n = 0; n <= LARGEST && found < 0; ++n) {
      snprintf(text, sizeof text, "%d %s", n, argv[5]);
      if (wrong_pixels(shot, x0, y0, text, 0, 0, 0, false) == 0)
         found = n;
   }
   destroy_bitmap(shot);
   if (found < 0) {
      fprintf(stderr, "screen_text: no \"N %s\" at (%d,%d)\n", argv[5], x0, y0);
      return 1;
   }
   printf("%d\n", found);
   return 0;
}

int main(int argc, char** argv)
{
   if (argc > 1 && std::string(argv[1]) == "--number")
      return read_number(argc, argv);
   if (argc != 5 && argc != 8) {
      fprintf(stderr, "usage: screen_text SHOT.bmp X Y TEXT [R G B]\n"
                      "       screen_text --number SHOT.bmp X Y SUFFIX\n");
      return 2;
   }
   BITMAP* shot = load_shot(argv[1]);
   if (!shot)
      return 2;
   int x0 = atoi(argv[2]), y0 = atoi(argv[3]);
   const char* text = argv[4];
   int r = 0, g = 0, b = 0;
   if (argc == 8) {
      r = atoi(argv[5]);
      g = atoi(argv[6]);
      b = atoi(argv[7]);
   }
   int wrong = wrong_pixels(shot, x0, y0, text, r, g, b, true);
   destroy_bitmap(shot);
   if (wrong) {
      fprintf(stderr, "screen_text: \"%s\" at (%d,%d): %d pixels differ\n", text, x0, y0, wrong);
      return 1;
   }
   return 0;
}
END_OF_MAIN()
