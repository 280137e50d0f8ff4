// Reads what the game's sound output wrote into a capture file and tells
// whether a stretch of it is silent, or holds a given sample.
//
//   sound_check silent CAPTURE FROM TO
//   sound_check heard CAPTURE SAMPLE.wav FROM TO
//
// FROM and TO are byte offsets into the capture. "silent": at least a tenth
// of a second of output lies between them and every value is the silence
// value. "heard": the first sound that starts between them is the sample's
// waveform as the mixer makes it: its correlation with the sample resampled
// to the mixer's rate is at least 0.9, which neither silence nor noise nor
// another of the game's samples comes near (they stay below 0.1). When the
// same sound starts again on top of it before it has ended (held fire on a
// machine so busy that the mixer falls behind the game's ticks), the match
// is taken over the longest opening stretch, of at least 20 ms, that has the
// correlation, provided the output after that stretch carries at least the
// energy of the sample's remaining part: something was added to it there,
// it was not cut short (openings of 20 ms of the game's samples stay below
// 0.35 against one another). Exit 0 when it holds, 1 when not, 2 on bad
// arguments.
//
// The capture is what the library's mixer gives the ALSA device with the
// library's default settings (no allegro.cfg): 44100 frames a second, two
// channels, unsigned 16-bit values in the machine's order, 0x8000 silence.
#include <allegro.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int MIXER_RATE = 44100;
constexpr int CHANNELS = 2;
constexpr int FRAME_BYTES = CHANNELS * 2;
constexpr uint16_t SILENCE = 0x8000;
constexpr double HEARD = 0.9;
// A sound starts where the output leaves silence after at least this many
// silent frames; the match is looked for this far around each start.
constexpr long QUIET_BEFORE = 64;
constexpr long SEARCH = 256;
// The shortest opening stretch a match may be taken over, and the steps by
// which shorter stretches are tried: 20 ms and 10 ms at the mixer's rate.
constexpr long SHORTEST_OPENING = MIXER_RATE / 50;
constexpr long OPENING_STEP = MIXER_RATE / 100;

struct Capture {
   std::vector<uint16_t> values;  // interleaved left, right
   long frames() const { return static_cast<long>(values.size() / CHANNELS); }
   // The two channels added, centred on 0.
   double mono(long frame) const
   {
      return double(values[frame * CHANNELS]) + values[frame * CHANNELS + 1] - 2.0 * SILENCE;
   }
   bool silent(long frame) const
   {
      return values[frame * CHANNELS] == SILENCE && values[frame * CHANNELS + 1] == SILENCE;
   }
};

// Bytes FROM to TO of the capture, and on as far as it goes up to UP_TO.
bool read_capture(const char* path, long from, long to, long up_to, Capture& c)
{
   std::ifstream in(path, std::ios::binary | std::ios::ate);
   if (!in)
      return false;
   long size = static_cast<long>(in.tellg());
   long end = std::min(size, up_to);
   from -= from % FRAME_BYTES;
   end -= end % FRAME_BYTES;
   if (from < 0 || to > size || to < from)
      return false;
   c.values.resize((end - from) / 2);
   in.seekg(from);
   in.read(reinterpret_cast<char*>(c.values.data()), end - from);
   return in.gcount() == end - from;
}

// The sample as the mixer plays it at its own rate: stepped through at
// sample rate / mixer rate, between its values on a straight line, centred
// on 0 (the library keeps samples unsigned).
std::vector<double> resampled(const SAMPLE* s)
{
   std::vector<double> at(s->len);
   for (unsigned long i = 0; i < s->len; ++i)
      at[i] = s->bits == 16 ? double(static_cast<const uint16_t*>(s->data)[i]) - 0x8000
                            : (double(static_cast<const uint8_t*>(s->data)[i]) - 0x80) * 256;
   std::vector<double> out;
   double step = double(s->freq) / MIXER_RATE;
   for (double p = 0; p + 1 < s->len; p += step) {
      unsigned long i = static_cast<unsigned long>(p);
      out.push_back(at[i] + (at[i + 1] - at[i]) * (p - i));
   }
   return out;
}

// Pearson's correlation between the capture from FRAME on and the first
// LENGTH values of the wave.
double correlation(const Capture& c, long frame, const std::vector<double>& wave, long length)
{
   double sc = 0, sw = 0, scc = 0, sww = 0, scw = 0;
   const double n = length;
   for (long i = 0; i < length; ++i) {
      double x = c.mono(frame + i), y = wave[i];
      sc += x;
      sw += y;
      scc += x * x;
      sww += y * y;
      scw += x * y;
   }
   double var_c = scc - sc * sc / n, var_w = sww - sw * sw / n;
   if (var_c <= 0 || var_w <= 0)
      return 0;
   return (scw - sc * sw / n) / std::sqrt(var_c * var_w);
}

struct Match {
   double r = 0;
   long frame = 0;
};

// The best correlation of the wave's first LENGTH values at any place near
// START.
Match best_match(const Capture& c, const std::vector<double>& wave, long length, long start)
{
   Match m{0, start};
   for (long at = std::max(0L, start - SEARCH); at <= start + SEARCH && at + length <= c.frames();
        ++at) {
      double r = correlation(c, at, wave, length);
      if (r > m.r)
         m = Match{r, at};
   }
   return m;
}

// The output from FRAME + LENGTH to FRAME + the wave's length carries at
// least the energy of the wave's part there, at the size the opening stretch
// has in the output: a sound was added on top, the sample was not cut short.
bool added_after(const Capture& c, const std::vector<double>& wave, long frame, long length)
{
   const long n = static_cast<long>(wave.size());
   double cw = 0, ww = 0;
   for (long i = 0; i < length; ++i) {
      cw += c.mono(frame + i) * wave[i];
      ww += wave[i] * wave[i];
   }
   double scale = ww > 0 ? cw / ww : 0, heard = 0, rest = 0;
   for (long i = length; i < n && frame + i < c.frames(); ++i) {
      heard += c.mono(frame + i) * c.mono(frame + i);
      rest += scale * scale * wave[i] * wave[i];
   }
   return heard >= rest;
}

int check_silent(const Capture& c, long from)
{
   if (c.frames() < MIXER_RATE / 10) {
      fprintf(stderr, "sound_check: only %ld frames of output, not a tenth of a second\n",
              c.frames());
      return 1;
   }
   for (long f = 0; f < c.frames(); ++f)
      if (!c.silent(f)) {
         fprintf(stderr, "sound_check: not silent at byte %ld: %u,%u\n", from + f * FRAME_BYTES,
                 c.values[f * CHANNELS], c.values[f * CHANNELS + 1]);
         return 1;
      }
   printf("sound_check: %ld frames of silence\n", c.frames());
   return 0;
}

// The first sound that starts between the first frame and LAST must be the
// sample: the correlation is taken at every place near that start.
int check_heard(const Capture& c, const SAMPLE* s, long from, long last)
{
   long start = 0, quiet = QUIET_BEFORE;
   for (; start <= last && start < c.frames(); ++start) {
      if (!c.silent(start) && quiet >= QUIET_BEFORE)
         break;
      quiet = c.silent(start) ? quiet + 1 : 0;
   }
   if (start > last || start >= c.frames()) {
      fprintf(stderr, "sound_check: nothing heard from byte %ld to %ld\n", from,
              from + last * FRAME_BYTES);
      return 1;
   }
   std::vector<double> wave = resampled(s);
   const long n = static_cast<long>(wave.size());
   Match whole = best_match(c, wave, n, start);
   if (whole.r >= HEARD) {
      printf("sound_check: the sample at byte %ld, correlation %.4f\n",
             from + whole.frame * FRAME_BYTES, whole.r);
      return 0;
   }
   for (long length = n - OPENING_STEP; length >= SHORTEST_OPENING; length -= OPENING_STEP) {
      Match opening = best_match(c, wave, length, start);
      if (opening.r < HEARD)
         continue;
      if (!added_after(c, wave, opening.frame, length))
         break;  // the longest matching opening is followed by less than the sample
      printf("sound_check: the sample at byte %ld, correlation %.4f over its first %ld ms, "
             "another sound starting on top of it\n",
             from + opening.frame * FRAME_BYTES, opening.r, length * 1000 / MIXER_RATE);
      return 0;
   }
   fprintf(stderr, "sound_check: the sound at byte %ld is not the sample (correlation %.3f)\n",
           from + start * FRAME_BYTES, whole.r);
   return 1;
}

}  // namespace

int main(int argc, char** argv)
{
   bool silent = argc == 5 && std::string(argv[1]) == "silent";
   bool heard = argc == 6 && std::string(argv[1]) == "heard";
   if (!silent && !heard) {
      fprintf(stderr, "usage: sound_check silent CAPTURE FROM TO\n"
                      "       sound_check heard CAPTURE SAMPLE.wav FROM TO\n");
      return 2;
   }
   long from = atol(argv[argc - 2]), to = atol(argv[argc - 1]);
   Capture c;
   // Room after TO for a sound that starts just before it to be heard whole.
   long up_to = heard ? to + 2 * MIXER_RATE * FRAME_BYTES : to;
   if (!read_capture(argv[2], from, to, up_to, c)) {
      fprintf(stderr, "sound_check: cannot read bytes %ld to %ld of %s\n", from, to, argv[2]);
      return 2;
   }
   if (silent)
      return check_silent(c, from);
   install_allegro(SYSTEM_NONE, &errno, atexit);
   SAMPLE* s = load_sample(argv[3]);
   if (!s) {
      fprintf(stderr, "sound_check: cannot load %s\n", argv[3]);
      return 2;
   }
   int status = check_heard(c, s, from, (to - from) / FRAME_BYTES);
   destroy_sample(s);
   return status;
}
END_OF_MAIN()
