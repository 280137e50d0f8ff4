/*
 * Runs a test body without root's privileges: a forked child drops to the ordinary uid and gid,
 * runs the body, and reports any test failure through its exit status, which the parent turns into
 * a failure of its own.
 */
#include "support.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

void as_ordinary_user(const std::function<void()>& body)
{
   if (geteuid() != 0) {
      body();
      return;
   }
   // The current directory is handed over, so that the user may work in it.
   ASSERT_EQ(chown(".", ORDINARY_UID, ORDINARY_GID), 0);
   // Flushing before fork keeps buffered output from being written twice, once by each process.
   fflush(stdout);
   fflush(stderr);
   pid_t pid = fork();
   ASSERT_GE(pid, 0);
   if (pid == 0) {
      // Groups and gid are dropped before setuid, because once the uid is ordinary they can no
      // longer be changed; exit code 3 marks a failed drop.
      if (setgroups(0, nullptr) != 0 || setgid(ORDINARY_GID) != 0 || setuid(ORDINARY_UID) != 0)
         _exit(3);
      body();
      fflush(stdout);
      fflush(stderr);
      _exit(::testing::Test::HasFailure() ? 1 : 0);
   }
   int status = 0;
   ASSERT_EQ(waitpid(pid, &status, 0), pid);
   EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "the part run as uid " << ORDINARY_UID << " failed (wait status " << status << ")";
}
