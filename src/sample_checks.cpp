// Checks of WAV samples, made before the library loads them.
#include "sample_checks.h"

#include <algorithm>
#include <cerrno>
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
// The walk reads the file a block at a time: a file of the largest size
// taken holds four million empty chunks, and the loader walks them all.
constexpr long WALK_BLOCK = 64L << 10;

// A walk through the chunks of a file, up to `end`: the file's end, or the
// end of the largest file taken (what lies past it is refused for the
// file's size). `failure` says why a read came short of what the file holds.
struct Walk {
   int fd;
   long long end;
   long long start = 0;  // where in the file the block was read from
   long long held = 0;
   const char* failure = nullptr;
   unsigned char block[WALK_BLOCK] = {};
};

static uint32_t le32(const unsigned char* p)
{
   return p[0] | p[1] << 8 | p[2] << 16 | static_cast<uint32_t>(p[3]) << 24;
}

static std::string more_than(long limit)
{
   return ", more than the game takes: at most " + std::to_string(limit);
}

// The n bytes at `at`, from the block read last or from a block read there;
// nullptr past the walk's end or when the file cannot be read there.
static const unsigned char* bytes_at(Walk& w, long long at, int n)
{
   if (at + n > w.end)
      return nullptr;
   if (at < w.start || at + n > w.start + w.held) {
      long long want = std::min<long long>(WALK_BLOCK, w.end - at);
      ssize_t got = pread(w.fd, w.block, want, at);
      if (got != want) {
         w.failure = got < 0 ? strerror(errno) : "shorter than when it was opened";
         return nullptr;
      }
      w.start = at;
      w.held = got;
   }
   return w.block + (at - w.start);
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
// to it however many chunks come first; -1 when the walk ends without one
// (at the file's end the loader fails on it as well) or the file is not a
// RIFF WAVE file.
static long long data_length(Walk& w)
{
   const unsigned char* head = bytes_at(w, 0, RIFF_HEADER);
   if (!head || memcmp(head, "RIFF", 4) != 0 || memcmp(head + 8, "WAVE", 4) != 0)
      return -1;
   long long at = RIFF_HEADER;
   while (const unsigned char* chunk = bytes_at(w, at, CHUNK_HEADER)) {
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
   Walk w{fd, std::min<long long>(st.st_size, MAX_SAMPLE_FILE)};
   long long declared = data_length(w);
   if (w.failure)
      return std::string("cannot be read: ") + w.failure;
   if (declared > MAX_SAMPLE_BYTES)
      return "declares " + std::to_string(declared) + " bytes of sound" + more_than(MAX_SAMPLE_BYTES);
   if (st.st_size > MAX_SAMPLE_FILE)
      return "is " + std::to_string(st.st_size) + " bytes" + more_than(MAX_SAMPLE_FILE);
   return "";
}
