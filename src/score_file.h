// Reading and saving a four-byte score file, given its name.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

// The score in the file, four bytes of a big-endian signed 32-bit integer;
// 0 when it is missing, shorter, unreadable or not a plain file, and when
// its name goes through a symbolic link that may not be followed.
int read_score(const char* name);

// Saves the higher of the score and the best already in the file, written
// where the file stands (at the end of a chain of symbolic links), never
// truncated first, and taking turns with another copy of the game saving at
// once (waiting at most 100 ms by the clock for it). A missing file is
// created; one that cannot be opened for reading and writing, or is not a
// plain file, is left as it is, and so is anything whose name goes through a
// link that may not be followed, at its end or in its middle.
void write_score(const char* name, int value);

// Whether a score file's name may go through a symbolic link owned by
// link_owner, in a directory whose status is `dir`, for the player
// (effective uid): as the kernel's own protection does, a link in a sticky
// directory that others may write is followed only by its owner or when the
// directory's owner owns it.
bool may_follow_link(const struct stat& dir, uid_t link_owner, uid_t player);
