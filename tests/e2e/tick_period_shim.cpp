// Preloaded into the real program (LD_PRELOAD) by tests/e2e/rate_check.sh:
// scales the period of every timer the program itself installs with
// install_int_ex by E2E_TICK_PERIOD_SCALE ("NUM/DEN"), so that a game whose
// ticks run at another rate can be shown to the rate check without changing
// the game. The library's own calls (its sound and MIDI timers) pass
// unchanged. Each scaled call is noted on stderr, so that a run can tell
// that the shim was there.

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dlfcn.h>

using Install = int (*)(void (*)(), long);

namespace {

bool from_the_library(const void* caller)
{
   Dl_info info;
   return dladdr(caller, &info) != 0 && info.dli_fname && strstr(info.dli_fname, "liballeg");
}

}  // namespace

extern "C" int install_int_ex(void (*proc)(), long speed)
{
   static const Install real = reinterpret_cast<Install>(dlsym(RTLD_NEXT, "install_int_ex"));
   if (!real)
      return -1;
   long num = 0, den = 0;
   const char* scale = getenv("E2E_TICK_PERIOD_SCALE");
   if (scale && sscanf(scale, "%ld/%ld", &num, &den) == 2 && num > 0 && den > 0 &&
       !from_the_library(__builtin_return_address(0))) {
      long scaled = speed * num / den;
      fprintf(stderr, "tick period shim: install_int_ex period %ld scaled by %s to %ld\n", speed,
              scale, scaled);
      speed = scaled;
   }
   return real(proc, speed);
}
