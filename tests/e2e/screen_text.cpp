// Tells whether a screenshot shows a given line of text in the library's
// default font at a given place: every pixel of the text's box must be in the
// text colour exactly where the font draws and nowhere else.
// Usage: screen_text SHOT.bmp X Y TEXT [R G B]   (exit 0 when it matches)
//        screen_text --number SHOT.bmp X Y SUFFIX
//        screen_text --count SHOT.bmp X Y W H R G B TOL
//        screen_text --where SHOT.bmp X Y W H R G B TOL
// The second form reads a black line "N SUFFIX" (N from 0 to 9999, as the
// game's rate lines show it) and prints N; exit 1 when no such line is there.
// The last two look at the pixels of a box (W x H with its corner at X, Y,
// wholly inside the shot) that are within TOL of the colour in each channel:
// --count prints how many there are, --where prints each one's "X,Y". (Done
// here rather than through ImageMagick's text dump of every pixel, which
// took tens of seconds a screenshot on a busy machine: longer than a
// power-up's ring stays on the screen.)
// Exit status 2 for a shot that cannot be read or wrong arguments.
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

// A whole number from an argument, or -1 when it is not one.
static long whole(const char* arg)
{
   char* end = nullptr;
   errno = 0;
   long n = strtol(arg, &end, 10);
   return *arg >= '0' && *arg <= '9' && *end == '\0' && errno == 0 ? n : -1;
}

static int near_pixels(int argc, char** argv, bool list)
{
   if (argc != 11) {
      fprintf(stderr, "usage: screen_text %s SHOT.bmp X Y W H R G B TOL\n", argv[1]);
      return 2;
   }
   long n[8];
   for (int i = 0; i < 8; ++i)
      if ((n[i] = whole(argv[3 + i])) < 0) {
         fprintf(stderr, "screen_text: '%s' is not a whole number\n", argv[3 + i]);
         return 2;
      }
   BITMAP* shot = load_shot(argv[2]);
   if (!shot)
      return 2;
   long x0 = n[0], y0 = n[1], w = n[2], h = n[3], r = n[4], g = n[5], b = n[6], tol = n[7];
   if (x0 + w > shot->w || y0 + h > shot->h) {
      fprintf(stderr, "screen_text: the box %ldx%ld+%ld+%ld is not inside %s (%dx%d)\n", w, h, x0,
              y0, argv[2], shot->w, shot->h);
      destroy_bitmap(shot);
      return 2;
   }
   long count = 0;
   for (long y = y0; y < y0 + h; ++y)
      for (long x = x0; x < x0 + w; ++x) {
         int c = getpixel(shot, x, y);
         if (labs(getr32(c) - r) <= tol && labs(getg32(c) - g) <= tol && labs(getb32(c) - b) <= tol) {
            ++count;
            if (list)
               printf("%ld,%ld\n", x, y);
         }
      }
   destroy_bitmap(shot);
   if (!list)
      printf("%ld\n", count);
   return 0;
}

int main(int argc, char** argv)
{
   if (argc > 1 && std::string(argv[1]) == "--number")
      return read_number(argc, argv);
   if (argc > 1 && std::string(argv[1]) == "--count")
      return near_pixels(argc, argv, false);
   if (argc > 1 && std::string(argv[1]) == "--where")
      return near_pixels(argc, argv, true);
   if (argc != 5 && argc != 8) {
      fprintf(stderr, "usage: screen_text SHOT.bmp X Y TEXT [R G B]\n"
                      "       screen_text --number SHOT.bmp X Y SUFFIX\n"
                      "       screen_text --count SHOT.bmp X Y W H R G B TOL\n"
                      "       screen_text --where SHOT.bmp X Y W H R G B TOL\n");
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
