// Scratch directories that do not outlive the process that made them, for
// the session runner's score files and the unit tests' files.
#pragma once

#include <string>

// Where scratch directories go: $TMPDIR, or /tmp when it is unset or empty,
// as an absolute path.
std::string scratch_base();

// Makes a fresh directory NAME-XXXXXX under scratch_base() and returns its
// absolute path, or "" with errno set when it cannot be made. The directory
// is removed when the process ends: by the process itself at a normal exit,
// and otherwise (a signal, an abort, a sanitizer report, a kill) by a watcher
// process that waits for this one to end. A forked child that exits leaves
// its parent's directories alone.
std::string make_scratch_dir(const char* name);
