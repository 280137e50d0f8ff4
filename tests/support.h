// Headless set-up shared by the unit tests: the library with no system
// driver, 16-bit colour and memory bitmaps only.
#pragma once

#include <allegro.h>
#include <functional>
#include <string>
#include <sys/types.h>

// Brings the library up without a display (once per test process).
void init_headless();

// A 640 x 480 memory bitmap in place of the screen, for code that blits to it.
void fake_screen();

// Loads the committed images and samples (tests run from the source tree).
void load_assets();

// Changes into a fresh empty directory for tests that write files and returns
// it: under $TMPDIR (else /tmp), removed when the test process ends, however
// it ends.
std::string enter_temp_dir();

// Writes bytes to a file, for the score-file tests.
void write_file(const std::string& name, const std::string& bytes);
std::string read_file(const std::string& name);

// The ordinary user that as_ordinary_user runs as when the suite runs as root.
constexpr uid_t ORDINARY_UID = 65534;
constexpr gid_t ORDINARY_GID = 65534;

// Runs body as an ordinary user: when the suite runs as root, in a child
// process that has dropped to ORDINARY_UID and ORDINARY_GID, in the current
// directory, which is handed to that user; otherwise right here. A failure
// inside the body fails the calling test.
void as_ordinary_user(const std::function<void()>& body);
