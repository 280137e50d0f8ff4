// Wall-clock benchmarks of the play and menu ticks and frames at fixed loads.
#include "loads.h"

#include <benchmark/benchmark.h>

// Each iteration starts a fresh game in the given load with the clock stopped, so only the one
// tick that follows is timed; prepare's start_game, world clearing and spawning never count.
static void tick_at(benchmark::State& state, Load load)
{
   for (auto _ : state) {
      state.PauseTiming();
      prepare(load);
      state.ResumeTiming();
      measured_tick();
   }
}

// The tick also runs untimed, so the timed draw_frame shows the world as one tick of that load
// leaves it rather than as freshly spawned.
static void frame_at(benchmark::State& state, Load load)
{
   for (auto _ : state) {
      state.PauseTiming();
      prepare(load);
      measured_tick();
      state.ResumeTiming();
      measured_frame();
   }
}

static void background(benchmark::State& state)
{
   // Prepared once, outside the loop: every iteration repaints the background on the same game,
   // with the background's own static state carrying over between calls.
   prepare(Load::QUIET);
   for (auto _ : state)
      measured_background();
}

BENCHMARK_CAPTURE(tick_at, quiet, Load::QUIET);
BENCHMARK_CAPTURE(tick_at, busy, Load::BUSY);
BENCHMARK_CAPTURE(tick_at, storm, Load::STORM);
BENCHMARK_CAPTURE(tick_at, menu, Load::MENU);
BENCHMARK_CAPTURE(frame_at, quiet, Load::QUIET);
BENCHMARK_CAPTURE(frame_at, busy, Load::BUSY);
BENCHMARK_CAPTURE(frame_at, storm, Load::STORM);
BENCHMARK_CAPTURE(frame_at, menu, Load::MENU);
BENCHMARK(background);

int main(int argc, char** argv)
{
   // Changes directory and starts the library and world once, before the benchmark library reads
   // its arguments or runs anything.
   bench_start();
   benchmark::Initialize(&argc, argv);
   benchmark::RunSpecifiedBenchmarks();
   return 0;
}
