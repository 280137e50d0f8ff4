// Ending the program: the ending signals, a lost display, and a shutdown bounded in time.
#include "shutdown.h"

#include <allegro.h>
#include <X11/Xlib.h>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <sys/shm.h>
#include <unistd.h>

constexpr int END_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP};
constexpr int SIGNAL_STATUS_BASE = 128;
constexpr unsigned SHUTDOWN_LIMIT_S = 5;
// A save's file is fsync'ed and the system synced: a busy disk can take a
// while, but not this long.
constexpr int SAVE_WAIT_LIMIT_MS = 3000;
constexpr int SAVE_WAIT_STEP_MS = 10;

static std::atomic<int> first_end_signal{0};
static_assert(std::atomic<int>::is_always_lock_free, "the signal handler's flag must be lock-free");
std::atomic<bool> saving_scores{false};

// Only a lock-free atomic store: anything more could meet the interrupted
// thread holding the lock it needs.
extern "C" void note_end_signal(int sig)
{
   int none = 0;
   first_end_signal.compare_exchange_strong(none, sig);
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
   sigemptyset(&act.sa_mask);
   for (int sig : END_SIGNALS)
      sigaddset(&act.sa_mask, sig);
   return act;
}

void catch_end_signals(unsigned ignored)
{
   for (size_t i = 0; i < std::size(END_SIGNALS); ++i) {
      struct sigaction act = end_action(ignored & (1u << i) ? SIG_IGN : note_end_signal);
      sigaction(END_SIGNALS[i], &act, nullptr);
   }
}

int end_signal() { return first_end_signal.load(); }

int end_status()
{
   int sig = end_signal();
   return sig == 0 ? 0 : SIGNAL_STATUS_BASE + sig;
}

// What a message written from a handler can use: one write, no locks.
static void say_at_once(const char* line)
{
   if (write(STDERR_FILENO, line, strlen(line)) < 0) {
      // Nothing more can be done for a message about the end.
   }
}

void end_on_lost_display()
{
   for (int waited = 0; saving_scores.load() && waited < SAVE_WAIT_LIMIT_MS;
        waited += SAVE_WAIT_STEP_MS)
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

static volatile sig_atomic_t watchdog_status = 0;
static char watchdog_line[96];

extern "C" void end_overdue_shutdown(int)
{
   say_at_once(watchdog_line);
   _exit(watchdog_status);
}

void arm_shutdown_watchdog(int status, unsigned seconds)
{
   watchdog_status = status;
   snprintf(watchdog_line, sizeof watchdog_line,
            "vextora: the shutdown took over %u s; leaving without it\n", seconds);
   struct sigaction act = {};
   act.sa_handler = end_overdue_shutdown;
   sigemptyset(&act.sa_mask);
   sigaction(SIGALRM, &act, nullptr);
   alarm(seconds);
}

// The library's shutdown, on the main thread between frames as after the
// menu's Exit, bounded in time. An ending signal that comes meanwhile waits:
// the library puts back the handlers that it found at start-up, whose
// default would end the process halfway through.
int shut_down(int status)
{
   sigset_t ending;
   sigemptyset(&ending);
   for (int sig : END_SIGNALS)
      sigaddset(&ending, sig);
   sigprocmask(SIG_BLOCK, &ending, nullptr);
   arm_shutdown_watchdog(status, SHUTDOWN_LIMIT_S);
   allegro_exit();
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
