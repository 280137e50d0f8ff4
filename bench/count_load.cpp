// Runs one load's tick and frame a number of times, for instruction counts
// under callgrind (which collects only inside measured_tick and
// measured_frame). Usage: count_load LOAD [REPEATS]
#include "loads.h"

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv)
{
   Load load;
   if (argc < 2 || !load_from_name(argv[1], load)) {
      fprintf(stderr, "usage: count_load quiet|busy|storm|menu [REPEATS]\n");
      return 2;
   }
   int repeats = argc > 2 ? atoi(argv[2]) : 10;
   bench_start();
   for (int i = 0; i < repeats; ++i) {
      prepare(load);
      measured_tick();
      measured_frame();
   }
   return 0;
}
