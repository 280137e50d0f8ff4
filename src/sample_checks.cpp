// Checks of WAV samples, made before the library loads them.
#include "sample_checks.h"

#include <cstdint>
#include <cstring>
#include <sys/stat.h>
#include <unistd.h>

// The library's loader makes a sample of whatever length the "data" chunk
// declares and reads it whole, and it walks every other chunk byte by byte:
// a few header bytes of a sparse file can ask for a gigabyte. Room is left
// beside the sound for other chunks (names, cue points) of any sensible size.
constexpr long MAX_SAMPLE_FILE = 2 * MAX_SAMPLE_BYTES;
constexpr int RIFF_HEADER = 12;
constexpr int CHUNK_HEADER = 8;
constexpr int FORMAT_FIELDS = 16;
// A sample has a few chunks; a walk through more (empty ones over a sparse
// file, say) stops, leaving the file's size to tell.
constexpr int MAX_CHUNKS = 1024;

static uint32_t le32(const unsigned char* p)
{
   return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

static std::string more_than(long limit)
{
   return ", more than the game takes: at most " + std::to_string(limit);
}

// What the loader takes of a chunk past its header: the format's 16 bytes
// of fields at least, then whatever else the chunk declares (a length it
// reads as negative skips nothing).
static long long chunk_body(const unsigned char* chunk)
{
   long long declared = static_cast<int32_t>(le32(chunk + 4));
   long long least = memcmp(chunk, "fmt ", 4) == 0 ? FORMAT_FIELDS : 0;
   return declared > least ? declared : least;
}

// The declared length of the first "data" chunk, found as the loader walks
// to it; -1 when the file has none or is not a RIFF WAVE file.
static long long data_length(int fd, long long file_size)
{
   unsigned char head[RIFF_HEADER];
   if (pread(fd, head, RIFF_HEADER, 0) != RIFF_HEADER || memcmp(head, "RIFF", 4) != 0 ||
       memcmp(head + 8, "WAVE", 4) != 0)
      return -1;
   long long at = RIFF_HEADER;
   for (int n = 0; n < MAX_CHUNKS && at + CHUNK_HEADER <= file_size; ++n) {
      unsigned char chunk[CHUNK_HEADER];
      if (pread(fd, chunk, CHUNK_HEADER, at) != CHUNK_HEADER)
         return -1;
      if (memcmp(chunk, "data", 4) == 0)
         return le32(chunk + 4);
      at += CHUNK_HEADER + chunk_body(chunk);
   }
   return -1;
}

std::string wav_problem(int fd)
{
   struct stat st;
   if (fstat(fd, &st) != 0)
      return "";
   long long declared = data_length(fd, st.st_size);
   if (declared > MAX_SAMPLE_BYTES)
      return "declares " + std::to_string(declared) + " bytes of sound" + more_than(MAX_SAMPLE_BYTES);
   if (st.st_size > MAX_SAMPLE_FILE)
      return "is " + std::to_string(st.st_size) + " bytes" + more_than(MAX_SAMPLE_FILE);
   return "";
}
