// Reading and saving a four-byte score file, given its name.
#pragma once

// The score in the file, four bytes of a big-endian signed 32-bit integer;
// 0 when it is missing, shorter, unreadable or not a plain file.
int read_score(const char* name);

// Saves the higher of the score and the best already in the file, written
// where the file stands (at the end of a chain of symbolic links), never
// truncated first, and taking turns with another copy of the game saving at
// once. A missing file is created; one that cannot be opened for reading and
// writing, or is not a plain file, is left as it is.
void write_score(const char* name, int value);
