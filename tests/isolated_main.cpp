// The test programs' own main. CTest runs each test case in a process of its
// own (gtest_discover_tests), and the tests rely on that: the game's globals,
// its signal handlers and the library's state all start as the program
// starts. Run by hand, the program gives every test the same start:
//
// - a run that selects at most one test runs it right here, as GoogleTest's
//   own main does, and so does a run with an information flag
//   (--gtest_list_tests, --help), which gtest_discover_tests relies on;
// - a run that selects several runs each in a child forked from this
//   process before any test or environment ran, a few at a time, each
//   child's output kept and printed whole when it ends, and reports them as
//   GoogleTest does.
//
// The working directory is the source tree, as CTest's WORKING_DIRECTORY
// makes it, so that the tests find images/ and sounds/ from wherever the
// program was started. VEXTORA_TEST_JOBS sets how many tests run at once
// (the CPUs this process may use unless set), VEXTORA_TEST_TIMEOUT the
// seconds a test may take before it is killed and failed (300 unless set).

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <map>
#include <memory>
#include <poll.h>
#include <sched.h>
#include <set>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#ifndef TESTS_WORKING_DIR
#error "TESTS_WORKING_DIR names the directory the tests run in"
#endif

namespace {

using Clock = std::chrono::steady_clock;
using testing::TestInfo;
using testing::UnitTest;

constexpr long DEFAULT_TIME_LIMIT_S = 300;
constexpr int POLL_MS = 10;  // how soon an ended child is noticed
constexpr int END_SIGNALS[] = {SIGINT, SIGTERM, SIGHUP};

std::string full_name(const TestInfo& info)
{
   return std::string(info.test_suite_name()) + "." + info.name();
}

// --- What a run would select -------------------------------------------

// The tests the first iteration would run, in its order, as GoogleTest
// itself chose them (filter, disabled tests, sharding, shuffle).
struct Selection {
   bool iterates = false;  // RUN_ALL_TESTS would start an iteration at all
   std::string failure;    // why the selection could not be made, if it could not
   int random_seed = 0;
   int disabled = 0;  // disabled tests that match the filter
   std::vector<std::string> names;
};

void write_all(int fd, const std::string& bytes)
{
   std::size_t done = 0;
   while (done < bytes.size()) {
      ssize_t n = write(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR)
         continue;
      if (n <= 0)
         return;
      done += static_cast<std::size_t>(n);
   }
}

// Inside the lister's RUN_ALL_TESTS: says what the iteration about to start
// holds and ends the process before any environment is set up.
struct Lister : testing::EmptyTestEventListener {
   int out;
   explicit Lister(int fd) : out(fd) {}
   void OnTestIterationStart(const UnitTest& unit, int) override
   {
      std::string said = std::to_string(unit.random_seed()) + "\n" +
                         std::to_string(unit.reportable_disabled_test_count()) + "\n";
      for (int i = 0; i < unit.total_test_suite_count(); ++i) {
         const testing::TestSuite& suite = *unit.GetTestSuite(i);
         for (int j = 0; j < suite.total_test_count(); ++j)
            if (suite.GetTestInfo(j)->should_run())
               said += full_name(*suite.GetTestInfo(j)) + "\n";
      }
      write_all(out, said);
      _exit(0);
   }
};

std::string read_to_end(int fd)
{
   std::string bytes;
   char buf[4096];
   ssize_t n;
   while ((n = read(fd, buf, sizeof buf)) != 0) {
      if (n < 0 && errno == EINTR)
         continue;
      if (n < 0)
         break;
      bytes.append(buf, static_cast<std::size_t>(n));
   }
   return bytes;
}

Selection parse_selection(const std::string& said)
{
   Selection s;
   std::vector<std::string> lines;
   std::size_t from = 0, end;
   while ((end = said.find('\n', from)) != std::string::npos) {
      lines.push_back(said.substr(from, end - from));
      from = end + 1;
   }
   if (lines.size() < 2)
      return s;
   s.iterates = true;
   s.random_seed = std::atoi(lines[0].c_str());
   s.disabled = std::atoi(lines[1].c_str());
   s.names.assign(lines.begin() + 2, lines.end());
   return s;
}

// A child runs RUN_ALL_TESTS with the Lister, so that this process stays as
// it started. A run that never starts an iteration (--gtest_list_tests,
// --help) says nothing, and its output is dropped: this process then runs
// RUN_ALL_TESTS itself, which prints it.
Selection select_tests()
{
   Selection failed;
   int ends[2];
   if (pipe2(ends, O_CLOEXEC) != 0) {
      failed.failure = std::string("cannot make a pipe: ") + strerror(errno);
      return failed;
   }
   fflush(stdout);
   fflush(stderr);
   pid_t pid = fork();
   if (pid == 0) {
      close(ends[0]);
      int null = open("/dev/null", O_WRONLY);
      dup2(null, STDOUT_FILENO);
      dup2(null, STDERR_FILENO);
      testing::TestEventListeners& listeners = UnitTest::GetInstance()->listeners();
      delete listeners.Release(listeners.default_xml_generator());
      listeners.Append(new Lister(ends[1]));
      _exit(RUN_ALL_TESTS());  // reached only by a run that never iterates
   }
   int fork_error = errno;
   close(ends[1]);
   std::string said = pid > 0 ? read_to_end(ends[0]) : "";
   close(ends[0]);
   if (pid < 0) {
      failed.failure = std::string("cannot fork: ") + strerror(fork_error);
      return failed;
   }
   int status = 0;
   while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
   }
   // The lister ends by _exit in both of its ways; anything else (a crash
   // in a test's static set-up, say) leaves no selection to trust.
   if (!WIFEXITED(status)) {
      failed.failure = "the look at the selection ended by " + std::string(strsignal(WTERMSIG(status)));
      return failed;
   }
   return parse_selection(said);
}

// A filter of no wildcard, no list and no negative part (an empty positive
// part before "-" means every test) names one test at the most.
bool names_one_test(const std::string& filter)
{
   return filter.find_first_of("*?:-") == std::string::npos;
}

// --- One test in a child ------------------------------------------------

// The child's word on its test, written once as the test ends.
constexpr char PASSED = 'P';
constexpr char SKIPPED = 'S';
constexpr char FAILED = 'F';

struct Reporter : testing::EmptyTestEventListener {
   int out;
   explicit Reporter(int fd) : out(fd) {}
   void OnTestEnd(const TestInfo& info) override
   {
      const testing::TestResult& r = *info.result();
      write_all(out, std::string(1, r.Failed() ? FAILED : r.Skipped() ? SKIPPED : PASSED));
   }
};

// GoogleTest's own printer for what happens inside the one test (its
// failures and its closing line); the run's header and summary are the
// parent's.
struct OneTestPrinter : testing::EmptyTestEventListener {
   std::unique_ptr<testing::TestEventListener> printer;
   explicit OneTestPrinter(testing::TestEventListener* p) : printer(p) {}
   void OnTestPartResult(const testing::TestPartResult& r) override { printer->OnTestPartResult(r); }
   void OnTestEnd(const TestInfo& info) override { printer->OnTestEnd(info); }
};

struct sigaction saved_actions[std::size(END_SIGNALS)];

[[noreturn]] void run_in_child(const std::string& name, int out, int report, bool colour)
{
   for (std::size_t i = 0; i < std::size(END_SIGNALS); ++i)
      sigaction(END_SIGNALS[i], &saved_actions[i], nullptr);
   // A group of its own, so that a time-out ends whatever it started too.
   setpgid(0, 0);
   dup2(out, STDOUT_FILENO);
   dup2(out, STDERR_FILENO);
   close(out);
   // The run is this child's test alone, once; the selection was made.
   unsetenv("GTEST_TOTAL_SHARDS");
   unsetenv("GTEST_SHARD_INDEX");
   GTEST_FLAG_SET(filter, name);
   GTEST_FLAG_SET(repeat, 1);
   GTEST_FLAG_SET(shuffle, false);
   GTEST_FLAG_SET(color, colour ? "yes" : "no");
   testing::TestEventListeners& listeners = UnitTest::GetInstance()->listeners();
   delete listeners.Release(listeners.default_xml_generator());
   listeners.Append(new OneTestPrinter(listeners.Release(listeners.default_result_printer())));
   listeners.Append(new Reporter(report));
   exit(RUN_ALL_TESTS());
}

// --- The parent's run -----------------------------------------------------

struct Child {
   std::size_t test;  // its place in the selection
   pid_t pid;
   int out;     // read end of its stdout and stderr
   int report;  // read end of its word on the test
   Clock::time_point start;
   std::string output;
   bool timed_out = false;
   bool out_ended = false;  // its output is at its end: nothing more to wait for
};

enum class Verdict { not_run, passed, skipped, failed };

struct Run {
   const std::vector<std::string>* names;
   std::map<std::string, const TestInfo*> infos;
   std::vector<Verdict> verdicts;
   std::vector<std::string> how_ended;  // for a test that ended abnormally
   std::vector<Child> running;
   std::size_t next = 0;
   long jobs;
   long time_limit_s;
   bool colour;
};

volatile sig_atomic_t stop_signal = 0;

void on_end_signal(int sig) { stop_signal = sig; }

long env_number(const char* name, long fallback)
{
   const char* v = getenv(name);
   char* end = nullptr;
   long n = v ? strtol(v, &end, 10) : 0;
   return v && *v && *end == '\0' && n > 0 ? n : fallback;
}

long cpus_available()
{
   cpu_set_t set;
   if (sched_getaffinity(0, sizeof set, &set) == 0)
      return CPU_COUNT(&set);
   long n = sysconf(_SC_NPROCESSORS_ONLN);
   return n > 0 ? n : 1;
}

// As GoogleTest decides it for its own output.
bool use_colour()
{
   std::string flag = GTEST_FLAG_GET(color);
   for (char& c : flag)
      c = static_cast<char>(tolower(static_cast<unsigned char>(c)));
   if (flag == "auto") {
      const char* term = getenv("TERM");
      return isatty(STDOUT_FILENO) && term && *term && strcmp(term, "dumb") != 0;
   }
   return flag == "yes" || flag == "true" || flag == "t" || flag == "1";
}

enum Colour { GREEN = '2', RED = '1', YELLOW = '3' };

void tag(const Run& run, Colour c, const char* text)
{
   if (run.colour)
      printf("\033[0;3%cm%s\033[m", static_cast<char>(c), text);
   else
      fputs(text, stdout);
}

std::string count_of(std::size_t n, const char* one, const char* many)
{
   return std::to_string(n) + " " + (n == 1 ? one : many);
}

// ", where GetParam() = 3", as GoogleTest names a test with parameters.
std::string params_of(const Run& run, const std::string& name)
{
   auto found = run.infos.find(name);
   if (found == run.infos.end())
      return "";
   const char* type = found->second->type_param();
   const char* value = found->second->value_param();
   std::string s;
   if (type)
      s += std::string("TypeParam = ") + type;
   if (type && value)
      s += " and ";
   if (value)
      s += std::string("GetParam() = ") + value;
   return s.empty() ? s : ", where " + s;
}

// The next test fails without a child: it could not be started.
void not_started(Run& run, int error)
{
   run.verdicts[run.next] = Verdict::failed;
   run.how_ended[run.next] = std::string("could not be started: ") + strerror(error);
   ++run.next;
}

void start_child(Run& run)
{
   int out[2], report[2];
   if (pipe2(out, O_CLOEXEC) != 0)
      return not_started(run, errno);
   if (pipe2(report, O_CLOEXEC) != 0) {
      int error = errno;
      close(out[0]);
      close(out[1]);
      return not_started(run, error);
   }
   const std::string& name = (*run.names)[run.next];
   fflush(stdout);
   fflush(stderr);
   pid_t pid = fork();
   if (pid == 0) {
      for (const Child& c : run.running) {
         close(c.out);
         close(c.report);
      }
      close(out[0]);
      close(report[0]);
      run_in_child(name, out[1], report[1], run.colour);
   }
   int error = errno;
   close(out[1]);
   close(report[1]);
   if (pid < 0) {
      close(out[0]);
      close(report[0]);
      return not_started(run, error);
   }
   setpgid(pid, pid);  // also here, so that a kill right away finds the group
   fcntl(out[0], F_SETFL, O_NONBLOCK);
   fcntl(report[0], F_SETFL, O_NONBLOCK);
   run.running.push_back({run.next, pid, out[0], report[0], Clock::now(), "", false});
   ++run.next;
}

void drain(Child& c)
{
   char buf[4096];
   ssize_t n;
   while ((n = read(c.out, buf, sizeof buf)) > 0 || (n < 0 && errno == EINTR))
      if (n > 0)
         c.output.append(buf, static_cast<std::size_t>(n));
   if (n == 0)
      c.out_ended = true;
}

std::string signal_name(int sig)
{
   const char* abbrev = sigabbrev_np(sig);
   return (abbrev ? std::string("SIG") + abbrev : "signal " + std::to_string(sig)) + " (" +
          strsignal(sig) + ")";
}

// How the child ended, and whether that stands as the test's result: a
// test passed or skipped only when the child said so and then exited with
// status 0. `how` names any other end.
Verdict judge(const Child& c, int status, const Run& run, std::string& how)
{
   char word = 0;
   bool said = read(c.report, &word, 1) == 1;
   if (c.timed_out) {
      how = "killed after the time limit of " + std::to_string(run.time_limit_s) + " s";
      return Verdict::failed;
   }
   if (WIFSIGNALED(status)) {
      how = "killed by " + signal_name(WTERMSIG(status));
      return Verdict::failed;
   }
   int code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
   if (said && word == FAILED)
      return Verdict::failed;
   if (!said) {
      how = "exited with status " + std::to_string(code) + " before the test ended";
      return Verdict::failed;
   }
   if (code != 0) {
      how = "exited with status " + std::to_string(code) + " after the test " +
            (word == SKIPPED ? "was skipped" : "passed");
      return Verdict::failed;
   }
   return word == SKIPPED ? Verdict::skipped : Verdict::passed;
}

void report_child(Run& run, const Child& c, Verdict v, const std::string& how)
{
   const std::string& name = (*run.names)[c.test];
   bool brief = GTEST_FLAG_GET(brief);
   if (brief && v != Verdict::failed)
      return;
   if (!brief) {
      tag(run, GREEN, "[ RUN      ] ");
      printf("%s\n", name.c_str());
   }
   fflush(stdout);
   write_all(STDOUT_FILENO, c.output);
   if (!how.empty()) {
      if (!c.output.empty() && c.output.back() != '\n')
         printf("\n");
      tag(run, RED, "[  FAILED  ] ");
      auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - c.start);
      printf("%s%s: %s (%lld ms)\n", name.c_str(), params_of(run, name).c_str(), how.c_str(),
             static_cast<long long>(ms.count()));
   }
   fflush(stdout);
}

// Collects the children that have ended and kills those past the limit.
void reap(Run& run)
{
   for (std::size_t i = 0; i < run.running.size();) {
      Child& c = run.running[i];
      drain(c);
      int status = 0;
      pid_t done = waitpid(c.pid, &status, WNOHANG);
      if (done == 0) {
         if (!c.timed_out && Clock::now() - c.start >= std::chrono::seconds(run.time_limit_s)) {
            kill(-c.pid, SIGKILL);
            kill(c.pid, SIGKILL);
            c.timed_out = true;
         }
         ++i;
         continue;
      }
      drain(c);
      std::string how;
      Verdict v = done < 0 ? Verdict::failed : judge(c, status, run, how);
      if (done < 0)
         how = std::string("could not be waited for: ") + strerror(errno);
      run.verdicts[c.test] = v;
      run.how_ended[c.test] = how;
      report_child(run, c, v, how);
      close(c.out);
      close(c.report);
      run.running.erase(run.running.begin() + static_cast<long>(i));
   }
}

void wait_for_output(const Run& run)
{
   // A child whose output has ended (it closed both) would wake the poll at
   // once, again and again: its end is noticed by the next look instead.
   std::vector<pollfd> fds;
   for (const Child& c : run.running)
      if (!c.out_ended)
         fds.push_back({c.out, POLLIN, 0});
   poll(fds.data(), fds.size(), POLL_MS);
}

bool any_failed(const Run& run)
{
   for (Verdict v : run.verdicts)
      if (v == Verdict::failed)
         return true;
   return false;
}

// On ^C or a kill, the children go first, then this process as the signal
// would have ended it.
[[noreturn]] void stop_on_signal(Run& run)
{
   for (const Child& c : run.running) {
      kill(-c.pid, SIGKILL);
      kill(c.pid, SIGKILL);
   }
   for (const Child& c : run.running)
      while (waitpid(c.pid, nullptr, 0) < 0 && errno == EINTR) {
      }
   fflush(stdout);
   int sig = stop_signal;
   signal(sig, SIG_DFL);
   raise(sig);
   _exit(128 + sig);
}

void run_iteration(Run& run)
{
   std::size_t n = run.names->size();
   run.verdicts.assign(n, Verdict::not_run);
   run.how_ended.assign(n, "");
   run.next = 0;
   bool fail_fast = GTEST_FLAG_GET(fail_fast);
   while (run.next < n || !run.running.empty()) {
      while (run.next < n && static_cast<long>(run.running.size()) < run.jobs &&
             !(fail_fast && any_failed(run)))
         start_child(run);
      if (run.running.empty())
         break;  // the rest is not run after a failure under --gtest_fail_fast
      wait_for_output(run);
      if (stop_signal)
         stop_on_signal(run);
      reap(run);
   }
}

void list_names(const Run& run, Verdict which, Colour c, const char* label)
{
   for (std::size_t i = 0; i < run.names->size(); ++i) {
      if (run.verdicts[i] != which)
         continue;
      const std::string& name = (*run.names)[i];
      tag(run, c, label);
      printf("%s", name.c_str());
      if (which == Verdict::failed) {
         printf("%s", params_of(run, name).c_str());
         if (!run.how_ended[i].empty())
            printf(" (%s)", run.how_ended[i].c_str());
      }
      printf("\n");
   }
}

std::size_t count(const Run& run, Verdict which)
{
   std::size_t k = 0;
   for (Verdict v : run.verdicts)
      k += v == which;
   return k;
}

std::size_t suite_count(const std::vector<std::string>& names)
{
   std::set<std::string> suites;
   for (const std::string& name : names)
      suites.insert(name.substr(0, name.find('.')));
   return suites.size();
}

void print_header(const Run& run, const Selection& s)
{
   std::string filter = GTEST_FLAG_GET(filter);
   if (filter != "*") {
      tag(run, YELLOW, ("Note: Google Test filter = " + filter).c_str());
      printf("\n");
   }
   const char* shards = getenv("GTEST_TOTAL_SHARDS");
   const char* index = getenv("GTEST_SHARD_INDEX");
   if (shards && index)
      printf("Note: This is test shard %d of %s.\n", atoi(index) + 1, shards);
   if (GTEST_FLAG_GET(shuffle))
      printf("Note: Randomizing tests' orders with a seed of %d .\n", s.random_seed);
   if (!GTEST_FLAG_GET(output).empty())
      printf("Note: --gtest_output writes no report when the tests run each in a process of their"
             " own; run one test for it.\n");
   tag(run, GREEN, "[==========] ");
   printf("Running %s from %s.\n", count_of(run.names->size(), "test", "tests").c_str(),
          count_of(suite_count(*run.names), "test suite", "test suites").c_str());
   tag(run, GREEN, "[----------] ");
   printf("Each test in a process of its own, %ld at a time.\n", run.jobs);
   fflush(stdout);
}

void print_summary(const Run& run, const Selection& s, Clock::time_point start)
{
   tag(run, GREEN, "[==========] ");
   printf("%s from %s ran.", count_of(run.names->size(), "test", "tests").c_str(),
          count_of(suite_count(*run.names), "test suite", "test suites").c_str());
   if (GTEST_FLAG_GET(print_time)) {
      auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - start);
      printf(" (%lld ms total)", static_cast<long long>(ms.count()));
   }
   printf("\n");
   tag(run, GREEN, "[  PASSED  ] ");
   printf("%s.\n", count_of(count(run, Verdict::passed), "test", "tests").c_str());
   std::size_t skipped = count(run, Verdict::skipped) + count(run, Verdict::not_run);
   if (skipped > 0) {
      tag(run, GREEN, "[  SKIPPED ] ");
      printf("%s, listed below:\n", count_of(skipped, "test", "tests").c_str());
      list_names(run, Verdict::skipped, GREEN, "[  SKIPPED ] ");
      list_names(run, Verdict::not_run, GREEN, "[  SKIPPED ] ");
   }
   std::size_t failed = count(run, Verdict::failed);
   if (failed > 0) {
      tag(run, RED, "[  FAILED  ] ");
      printf("%s, listed below:\n", count_of(failed, "test", "tests").c_str());
      list_names(run, Verdict::failed, RED, "[  FAILED  ] ");
      printf("\n%2zu FAILED %s\n", failed, failed == 1 ? "TEST" : "TESTS");
   }
   if (s.disabled > 0 && !GTEST_FLAG_GET(also_run_disabled_tests)) {
      if (failed == 0)
         printf("\n");
      tag(run, YELLOW, "  YOU HAVE ");
      printf("%d DISABLED %s\n\n", s.disabled, s.disabled == 1 ? "TEST" : "TESTS");
   }
   fflush(stdout);
}

void catch_runner_end_signals()
{
   for (std::size_t i = 0; i < std::size(END_SIGNALS); ++i) {
      sigaction(END_SIGNALS[i], nullptr, &saved_actions[i]);
      if (saved_actions[i].sa_handler == SIG_IGN)
         continue;  // ignored where the run was started (nohup): left so
      struct sigaction on_end {};
      on_end.sa_handler = on_end_signal;
      sigemptyset(&on_end.sa_mask);
      sigaction(END_SIGNALS[i], &on_end, nullptr);
   }
}

// Every test of the selection in a process of its own, each iteration of
// --gtest_repeat anew (--gtest_shuffle's order is the first iteration's).
int run_isolated(const Selection& s)
{
   Run run;
   run.names = &s.names;
   UnitTest& unit = *UnitTest::GetInstance();
   for (int i = 0; i < unit.total_test_suite_count(); ++i)
      for (int j = 0; j < unit.GetTestSuite(i)->total_test_count(); ++j) {
         const TestInfo* info = unit.GetTestSuite(i)->GetTestInfo(j);
         run.infos[full_name(*info)] = info;
      }
   run.jobs = env_number("VEXTORA_TEST_JOBS", cpus_available());
   run.time_limit_s = env_number("VEXTORA_TEST_TIMEOUT", DEFAULT_TIME_LIMIT_S);
   run.colour = use_colour();
   catch_runner_end_signals();
   int repeat = GTEST_FLAG_GET(repeat);
   bool failed = false;
   for (int i = 0; repeat < 0 || i < repeat; ++i) {
      if (repeat != 1)
         printf("\nRepeating all tests (iteration %d) . . .\n\n", i + 1);
      Clock::time_point start = Clock::now();
      print_header(run, s);
      run_iteration(run);
      print_summary(run, s, start);
      failed = failed || any_failed(run);
   }
   return failed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv)
{
   if (chdir(TESTS_WORKING_DIR) != 0) {
      fprintf(stderr, "cannot change into %s: %s\n", TESTS_WORKING_DIR, strerror(errno));
      return 1;
   }
   testing::InitGoogleTest(&argc, argv);
   // A thread-safe death test's child runs the one test it was started for.
   if (!GTEST_FLAG_GET(internal_run_death_test).empty() || names_one_test(GTEST_FLAG_GET(filter)))
      return RUN_ALL_TESTS();
   Selection s = select_tests();
   if (!s.failure.empty()) {
      fprintf(stderr, "cannot tell which tests to run: %s\n", s.failure.c_str());
      return 1;
   }
   if (!s.iterates || s.names.size() <= 1)
      return RUN_ALL_TESTS();
   return run_isolated(s);
}
