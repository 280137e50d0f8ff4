// Opening the files that the game reads at start-up (images, samples,
// scores) and the score file it saves only when they are plain files: a FIFO
// would block the game for good, and a directory or a device is not a
// picture, a sound or a score.
#pragma once

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

// A descriptor opened with flags (for reading by default), or -1 with errno
// set: ENOENT when nothing is there, EINVAL when something is there that is
// not a regular file or, once opened, is no longer the file that was looked
// at. The name is looked at before it is opened (opening some devices has
// effects of its own), and the open neither waits on a FIFO swapped in
// meanwhile nor makes a terminal the controlling one. The name is taken in
// the directory dir (a descriptor, or AT_FDCWD); with O_NOFOLLOW among the
// flags, a symbolic link there is not looked through either: it is not a
// regular file.
inline int open_regular_at(int dir, const char* name, int flags = O_RDONLY)
{
   struct stat seen;
   if (fstatat(dir, name, &seen, (flags & O_NOFOLLOW) ? AT_SYMLINK_NOFOLLOW : 0) != 0)
      return -1;
   if (!S_ISREG(seen.st_mode)) {
      errno = EINVAL;
      return -1;
   }
   int fd = openat(dir, name, flags | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
   if (fd < 0)
      return -1;
   struct stat opened;
   if (fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode) || opened.st_dev != seen.st_dev ||
       opened.st_ino != seen.st_ino) {
      close(fd);
      errno = EINVAL;
      return -1;
   }
   return fd;
}

inline int open_regular(const char* path, int flags = O_RDONLY)
{
   return open_regular_at(AT_FDCWD, path, flags);
}

// Why open_regular failed, in words, from the errno it left.
inline const char* open_failure(int err)
{
   return err == EINVAL ? "not a regular file" : strerror(err);
}
