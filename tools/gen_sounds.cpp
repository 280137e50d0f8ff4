/*
 * Sound effects are built as double-valued samples at kRate. Each maker sizes a silent buffer and
 * mixes gliding tones and low-passed noise into it. write_wav turns the result into a 16-bit mono
 * WAV file. finish scales every wave so its loudest sample sits at kPeak of full scale, so the
 * amplitudes given to the tones only set their balance within one sound.
 */
#include "gen_sounds.h"

#include "gen_maths.h"

#include <algorithm>
#include <cstdint>
#include <fstream>
#include <stdexcept>

namespace fs = std::filesystem;

namespace {

constexpr int kRate = 22050;
constexpr double kPeak = 0.72;     // of full scale: headroom against clipping
constexpr double kFade = 0.004;    // seconds of fade at both ends, so nothing clicks
constexpr double kAttack = 0.002;  // seconds for a tone to swell to full loudness
constexpr double kMaxLength = 0.48;

Wave silence(double seconds) {
  if (seconds > kMaxLength) throw std::runtime_error("sound longer than the game allows");
  // The length is rounded to whole samples: 0.16 s gives 3528.
  return Wave(static_cast<size_t>(std::lround(seconds * kRate)), 0.0);
}

enum class Shape { Sine, Triangle, SoftSquare };

double oscillator(Shape shape, double phase) {  // phase in cycles, [0, 1)
  switch (shape) {
    case Shape::Sine: return std::sin(2 * kPi * phase);
    case Shape::Triangle: return 1.0 - 4.0 * std::fabs(phase - 0.5);
    // Dividing by tanh(4) makes the peak at phase 0.25 exactly 1.
    case Shape::SoftSquare: return std::tanh(4.0 * std::sin(2 * kPi * phase)) / std::tanh(4.0);
  }
  return 0;
}

// A tone that glides exponentially from f0 to f1 and dies away with time
// constant `decay`.
struct Tone {
  double start, length, f0, f1, amp, decay;
  Shape shape;
};

double envelope(int i, int n, double decay) {
  const double t = static_cast<double>(i) / kRate;
  // The level rises over kAttack from the start and falls over the same span before the end. At
  // i=22 this edge factor is about 0.5.
  const double edges = std::min({1.0, t / kAttack, (n - i) / (kAttack * kRate)});
  return edges * std::exp(-t / decay);
}

void add_tone(Wave& w, const Tone& tone) {
  const int first = static_cast<int>(std::lround(tone.start * kRate));
  const int n = static_cast<int>(std::lround(tone.length * kRate));
  double phase = 0;
  for (int i = 0; i < n && first + i < static_cast<int>(w.size()); ++i) {
    // The pitch glides exponentially: halfway through a 1500 to 320 Hz tone it is about 693 Hz.
    const double f = tone.f0 * std::pow(tone.f1 / tone.f0, static_cast<double>(i) / n);
    w[first + i] += tone.amp * envelope(i, n, tone.decay) * oscillator(tone.shape, phase);
    // Accumulating phase keeps the wave continuous while the pitch moves, and wrapping keeps the
    // phase in [0, 1).
    phase += f / kRate;
    phase -= std::floor(phase);
  }
}

// White noise through a one-pole low-pass; small `brightness` means duller.
struct Noise {
  double start, length, amp, decay, brightness;
  uint32_t seed;
};

void add_noise(Wave& w, const Noise& noise) {
  const int first = static_cast<int>(std::lround(noise.start * kRate));
  const int n = static_cast<int>(std::lround(noise.length * kRate));
  // The generator is reseeded on each call, so the same sound comes out every time it is built.
  Rng rng{noise.seed};
  double level = 0;
  for (int i = 0; i < n && first + i < static_cast<int>(w.size()); ++i) {
    // One-pole low-pass: level moves `brightness` of the way toward each new random sample, so a
    // brightness of 1 passes white noise.
    level += noise.brightness * (rng.range(-1, 1) - level);
    w[first + i] += noise.amp * envelope(i, n, noise.decay) * level;
  }
}

std::vector<int16_t> finish(Wave w) {
  double peak = 0;
  for (double s : w) peak = std::max(peak, std::fabs(s));
  // An empty or all-zero wave throws here, before anything is divided by peak.
  if (peak <= 0) throw std::runtime_error("silent sound");
  const double fade = kFade * kRate;
  std::vector<int16_t> out;
  for (size_t i = 0; i < w.size(); ++i) {
    // About 88 samples of linear fade at each end, so the first and last samples become zero.
    const double edge = std::min({1.0, i / fade, (w.size() - 1 - i) / fade});
    out.push_back(static_cast<int16_t>(std::lround(w[i] / peak * kPeak * edge * 32767.0)));
  }
  return out;
}

void put_le(std::string& out, uint32_t value, int bytes) {
  for (int k = 0; k < bytes; ++k) out += static_cast<char>((value >> (8 * k)) & 0xff);
}

}  // namespace

void write_wav(const fs::path& dir, const std::string& name, const Wave& wave) {
  constexpr int kBits = 16, kChannels = 1, kBlock = kChannels * kBits / 8;
  const std::vector<int16_t> samples = finish(wave);
  const uint32_t data_bytes = static_cast<uint32_t>(samples.size() * kBlock);
  std::string out = "RIFF";
  // The RIFF size counts everything after its own 8 bytes: 3528 samples give 7056 data bytes and a
  // size of 7092.
  put_le(out, 36 + data_bytes, 4);
  out += "WAVEfmt ";
  put_le(out, 16, 4);
  put_le(out, 1, 2);  // PCM
  put_le(out, kChannels, 2);
  put_le(out, kRate, 4);
  put_le(out, kRate * kBlock, 4);
  put_le(out, kBlock, 2);
  put_le(out, kBits, 2);
  out += "data";
  put_le(out, data_bytes, 4);
  // The unsigned cast keeps the two's-complement bits of negative samples.
  for (int16_t s : samples) put_le(out, static_cast<uint16_t>(s), 2);
  const fs::path path = dir / name;
  std::ofstream file(path, std::ios::binary);
  file.write(out.data(), static_cast<std::streamsize>(out.size()));
  if (!file.flush()) throw std::runtime_error("cannot write " + path.string());
}

Wave make_shoot() {
  Wave w = silence(0.16);
  add_tone(w, {0, 0.16, 1500, 320, 1.0, 0.05, Shape::SoftSquare});
  // The glide 3000 to 640 Hz is exactly twice 1500 to 320 Hz, so this sine stays an octave above
  // the main tone.
  add_tone(w, {0, 0.16, 3000, 640, 0.25, 0.03, Shape::Sine});
  add_noise(w, {0, 0.03, 0.35, 0.012, 0.35, 0x51a9u});
  return w;
}

Wave make_enemy_shoot() {
  Wave w = silence(0.24);
  add_tone(w, {0, 0.24, 520, 130, 1.0, 0.08, Shape::Triangle});
  add_tone(w, {0, 0.24, 260, 65, 0.45, 0.09, Shape::SoftSquare});
  add_noise(w, {0, 0.12, 0.5, 0.04, 0.08, 0xe7e3u});
  return w;
}

Wave make_new_enemy() {
  constexpr double kBeep = 0.095, kStep = 0.11, kHigh = 988, kLow = 740, kSustain = 10;
  Wave w = silence(4 * kStep);
  for (int k = 0; k < 4; ++k) {
    const double f = k % 2 == 0 ? kHigh : kLow;
    // Even steps play kHigh and odd steps kLow. A 0.095 s beep in a 0.11 s step leaves a short
    // gap, and a 10 s decay keeps each beep nearly flat.
    add_tone(w, {k * kStep, kBeep, f, f, 1.0, kSustain, Shape::SoftSquare});
    add_tone(w, {k * kStep, kBeep, f / 2, f / 2, 0.4, kSustain, Shape::Sine});
  }
  return w;
}

Wave make_powerup() {
  constexpr double kStep = 0.07, kRing = 0.22, kDecay = 0.09;
  const double notes[] = {1046.5, 1318.5, 1568.0, 2093.0};
  // Notes start 0.07 s apart but ring for 0.22 s, so they overlap, and the buffer ends just as the
  // last note ends.
  Wave w = silence(3 * kStep + kRing);
  for (int k = 0; k < 4; ++k) {
    add_tone(w, {k * kStep, kRing, notes[k], notes[k], 1.0, kDecay, Shape::Sine});
    add_tone(w, {k * kStep, kRing, 2 * notes[k], 2 * notes[k], 0.3, kDecay / 2, Shape::Sine});
  }
  return w;
}
