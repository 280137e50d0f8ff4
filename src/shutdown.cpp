// Ending the program: the ending signals, a lost display, and a shutdown bounded in time.
#include "shutdown.h"

#include <allegro.h>
#include <X11/Xlib.h>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <pthread.h>
#include <sys/shm.h>
#include <unistd.h>

constexpr int SIGNAL_STATUS_BASE = 128;
constexpr unsigned SHUTDOWN_LIMIT_S = 5;
// A save's file is fsync'ed and the system synced: a busy disk can take a
// while, but not this long.
constexpr int SAVE_WAIT_LIMIT_MS = 3000;
constexpr int SAVE_WAIT_STEP_MS = 10;
constexpr unsigned SAVE_WAIT_LIMIT_S = SAVE_WAIT_LIMIT_MS / 1000;

static std::atomic<int> first_end_signal{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler's flag must be lock-free");
static_assert(std::atomic<bool>::is_always_lock_free, "the overdue end reads the save's flag");
std::atomic<bool> saving_scores{false};
static unsigned ignored_at_start = 0;

// What the end, once overdue, says and ends with when no signal ended the
// program (the shutdown after Exit, or a failed start).
static const char* volatile overdue_line = "";
static volatile sig_atomic_t overdue_status = 0;
static volatile sig_atomic_t overdue_save_waits = 0;
static char shutdown_line[96];
static const char GRACE_LINE[] =
   "vextora: the clean end did not come within 3 s of the signal; ending at once\n";
static_assert(END_GRACE_S == 3, "the line says how long the clean end was waited for");

static sigset_t end_signal_set()
{
   sigset_t set;
   sigemptyset(&set);
   for (int sig : END_SIGNALS)
      sigaddset(&set, sig);
   return set;
}

// What a message written from a handler can use: one write, no locks.
static void say_at_once(const char* line)
{
   if (write(STDERR_FILENO, line, strlen(line)) < 0) {
      // Nothing more can be done for a message about the end.
   }
}

// Only calls that a handler may make: the default action put back, then the
// signal raised and let through, which ends the whole process as that
// signal, whichever thread this is.
[[noreturn]] static void end_by(int sig)
{
   struct sigaction dfl = {};
   dfl.sa_handler = SIG_DFL;
   sigemptyset(&dfl.sa_mask);
   sigaction(sig, &dfl, nullptr);
   raise(sig);
   sigset_t one;
   sigemptyset(&one);
   sigaddset(&one, sig);
   pthread_sigmask(SIG_UNBLOCK, &one, nullptr);
   _exit(SIGNAL_STATUS_BASE + sig);  // never reached: the signal ends it first
}

// An ending signal that is waiting behind a block (it came during the
// shutdown), 0 when none is.
static int pending_end_signal()
{
   sigset_t pending;
   if (sigpending(&pending) != 0)
      return 0;
   for (int sig : END_SIGNALS)
      if (sigismember(&pending, sig))
         return sig;
   return 0;
}

// The end once the clean one is overdue. A game over's save in progress is
// let finish first, for a bounded time.
extern "C" void end_overdue(int)
{
   if (saving_scores.load() && overdue_save_waits < static_cast<int>(SAVE_WAIT_LIMIT_S)) {
      overdue_save_waits = overdue_save_waits + 1;
      alarm(1);
      return;
   }
   say_at_once(overdue_line);
   int sig = first_end_signal.load();
   if (sig == 0)
      sig = pending_end_signal();
   if (sig != 0)
      end_by(sig);
   _exit(overdue_status);
}

// Calls that a handler may make too: the ending signal's handler arms it.
static void arm_overdue_end(const char* line, unsigned seconds)
{
   struct sigaction act = {};
   act.sa_handler = end_overdue;
   act.sa_flags = SA_RESTART;
   sigemptyset(&act.sa_mask);
   sigaction(SIGALRM, &act, nullptr);
   overdue_line = line;
   overdue_save_waits = 0;
   alarm(seconds);
}

// Only lock-free atomics, sigaction and the alarm: anything more could meet
// the interrupted thread holding the lock it needs. The loop sees the flag
// at its next tick and start-up between its steps; the alarm ends the
// program where neither comes in time (a step blocked in a library call).
extern "C" void note_end_signal(int sig)
{
   int none = 0;
   if (first_end_signal.compare_exchange_strong(none, sig))
      arm_overdue_end(GRACE_LINE, END_GRACE_S);
}

unsigned ignored_end_signals()
{
   unsigned ignored = 0;
   for (size_t i = 0; i < std::size(END_SIGNALS); ++i) {
      struct sigaction now;
      if (sigaction(END_SIGNALS[i], nullptr, &now) == 0 && now.sa_handler == SIG_IGN)
         ignored |= 1u << i;
   }
   return ignored;
}

// The three wait for each other's handler; interrupted calls resume.
static struct sigaction end_action(void (*handler)(int))
{
   struct sigaction act = {};
   act.sa_handler = handler;
   act.sa_flags = SA_RESTART;
   act.sa_mask = end_signal_set();
   return act;
}

static bool was_ignored_at_start(size_t i) { return ignored_at_start & (1u << i); }

// Each ending signal's action: the handler, or ignored for those ignored at
// start.
static void set_end_actions(void (*handler)(int))
{
   for (size_t i = 0; i < std::size(END_SIGNALS); ++i) {
      struct sigaction act = end_action(was_ignored_at_start(i) ? SIG_IGN : handler);
      sigaction(END_SIGNALS[i], &act, nullptr);
   }
}

void catch_end_signals(unsigned ignored)
{
   ignored_at_start = ignored;
   set_end_actions(note_end_signal);
}

static std::atomic<bool> library_started{false};
static pthread_t start_watcher;
static bool watching = false;
static sigset_t watched;
static sigset_t mask_before_hold;

// The signals held back through the library's start, taken as they come.
// The wait is cut into short steps so that the thread sees the start end.
static void* watch_the_start(void*)
{
   constexpr struct timespec STEP = {0, 10'000'000};  // 10 ms
   while (!library_started.load()) {
      int sig = sigtimedwait(&watched, nullptr, &STEP);
      if (sig > 0)
         note_end_signal(sig);
   }
   return nullptr;
}

void hold_end_signals()
{
   ignored_at_start = ignored_end_signals();
   sigset_t ending = end_signal_set();
   pthread_sigmask(SIG_BLOCK, &ending, &mask_before_hold);
   sigemptyset(&watched);
   for (size_t i = 0; i < std::size(END_SIGNALS); ++i)
      if (!was_ignored_at_start(i))
         sigaddset(&watched, END_SIGNALS[i]);
   library_started.store(false);
   // Without the thread a signal still waits for the start to end; only a
   // start stuck for good would then not end by it.
   watching = pthread_create(&start_watcher, nullptr, watch_the_start, nullptr) == 0;
}

void release_end_signals()
{
   library_started.store(true);
   if (watching)
      pthread_join(start_watcher, nullptr);
   watching = false;
   catch_end_signals(ignored_at_start);
   pthread_sigmask(SIG_SETMASK, &mask_before_hold, nullptr);
}

int end_signal() { return first_end_signal.load(); }

int end_status()
{
   int sig = end_signal();
   return sig == 0 ? 0 : SIGNAL_STATUS_BASE + sig;
}

// Read from the clock, not counted in steps: on a busy machine a step
// sleeps longer than asked.
void end_on_lost_display()
{
   const auto end =
      std::chrono::steady_clock::now() + std::chrono::milliseconds(SAVE_WAIT_LIMIT_MS);
   while (saving_scores.load() && std::chrono::steady_clock::now() < end)
      usleep(SAVE_WAIT_STEP_MS * 1000);
   say_at_once("vextora: lost the connection to the display\n");
   _exit(EXIT_FAILURE_STATUS);
}

// Xlib's own handler for a lost connection calls exit(), which runs the
// library's shutdown and the destructors on whichever thread met the loss
// while the others still run: one such shutdown waited for good.
static int on_display_lost(Display*)
{
   end_on_lost_display();
}

void arm_shutdown_watchdog(int status, unsigned seconds)
{
   overdue_status = status;
   snprintf(shutdown_line, sizeof shutdown_line,
            "vextora: the shutdown took over %u s; leaving without it\n", seconds);
   arm_overdue_end(shutdown_line, seconds);
}

// After the library's shutdown the ending signals take their default
// action again (those ignored at start stay ignored): the first that came
// ends the process as itself, and one that came during the shutdown, held
// back until now, does so as it is let through.
static void end_by_a_signal_that_came()
{
   set_end_actions(SIG_DFL);
   fflush(nullptr);
   if (end_signal() != 0)
      end_by(end_signal());
   sigset_t ending = end_signal_set();
   pthread_sigmask(SIG_UNBLOCK, &ending, nullptr);
}

// The library's shutdown, on the main thread between frames as after the
// menu's Exit, bounded in time. An ending signal that comes meanwhile waits:
// the library puts back the handlers that it found at start-up, whose
// default would end the process halfway through.
int shut_down(int status)
{
   sigset_t ending = end_signal_set();
   pthread_sigmask(SIG_BLOCK, &ending, nullptr);
   arm_shutdown_watchdog(status, SHUTDOWN_LIMIT_S);
   allegro_exit();
   end_by_a_signal_that_came();
   return status;
}

// The library shows frames through shared memory segments of its own (one
// for the window) and removes them in its shutdown; one left behind when the
// process ends without that shutdown (killed, the display lost, the
// watchdog) stays in the system for good. Marked for removal as soon as they
// exist, they go when the last process using them (this one, the X server)
// lets them go, however this one ends. Only the private segments that this
// process made, and made so far (before the sound starts), are marked.
void release_screen_segments()
{
   FILE* maps = fopen("/proc/self/maps", "r");
   if (!maps)
      return;
   char line[512];
   while (fgets(line, sizeof line, maps)) {
      unsigned long id = 0;
      char path[16] = "";
      struct shmid_ds seg;
      if (sscanf(line, "%*s %*s %*s %*s %lu %15s", &id, path) == 2 &&
          strncmp(path, "/SYSV", 5) == 0 && shmctl(static_cast<int>(id), IPC_STAT, &seg) == 0 &&
          seg.shm_cpid == getpid() && seg.shm_perm.__key == IPC_PRIVATE)
         shmctl(static_cast<int>(id), IPC_RMID, nullptr);
   }
   fclose(maps);
}

void watch_display() { XSetIOErrorHandler(on_display_lost); }
