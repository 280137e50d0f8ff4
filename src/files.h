// Opening the files that the game reads at start-up (images, samples,
// scores) only when they are plain files: a FIFO would block start-up for
// good, and a directory or a device is not a picture, a sound or a score.
#pragma once

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// A descriptor for reading, or -1 with errno set: ENOENT when nothing is
// there, EINVAL when something is there that is not a regular file. The name
// is looked at before it is opened (opening some devices has effects of its
// own), and the open neither waits on a FIFO swapped in meanwhile nor makes a
// terminal the controlling one; the opened file is then checked again.
inline int open_regular(const char* path)
{
   struct stat st;
   if (stat(path, &st) != 0)
      return -1;
   if (!S_ISREG(st.st_mode)) {
      errno = EINVAL;
      return -1;
   }
   int fd = open(path, O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
   if (fd < 0)
      return -1;
   if (fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
      close(fd);
      errno = EINVAL;
      return -1;
   }
   return fd;
}

// Why open_regular failed, in words, from the errno it left.
inline const char* open_failure(int err)
{
   return err == EINVAL ? "not a regular file" : strerror(err);
}
