// Synthesised sounds (16-bit mono PCM WAV) and the sound list that maps the
// game's effect numbers 0..255 and music tracks to them.
#include "sampledata/sounds.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "sampledata/output.h"

namespace sampledata {

namespace {

// Every length and frequency below is counted in this rate, so kRate samples last one second.
constexpr int kRate = 22050;
constexpr double kPi = 3.14159265358979;

std::vector<uint8_t> Wav(const std::vector<double>& samples) {
  std::vector<uint8_t> v;
  // Each 16-bit mono sample takes two bytes. The RIFF size below counts the 36 header bytes after
  // it plus the data, which is the file size minus 8.
  const uint32_t dataBytes = static_cast<uint32_t>(samples.size() * 2);
  PutBytes(v, "RIFF", 4);
  PutU32(v, 36 + dataBytes);
  PutBytes(v, "WAVEfmt ", 8);
  // The fmt chunk is 16 bytes: format 1, one channel, the rate, a byte rate of two bytes per
  // sample, block align 2 and 16 bits.
  PutU32(v, 16);
  PutU16(v, 1);  // PCM
  PutU16(v, 1);  // mono
  PutU32(v, kRate);
  PutU32(v, kRate * 2);
  PutU16(v, 2);
  PutU16(v, 16);
  PutBytes(v, "data", 4);
  PutU32(v, dataBytes);
  for (double s : samples) {
    // Clamps to [-1, 1], scales to 32000 (short of the 16-bit limit) and keeps the
    // two's-complement low 16 bits; for example, -0.5 becomes -16000 and is written as 0xC180.
    const int x = static_cast<int>(std::lround(std::clamp(s, -1.0, 1.0) * 32000));
    PutU16(v, static_cast<unsigned>(x) & 0xFFFF);
  }
  return v;
}

// Noise through a one-pole low-pass; lower cutoff gives a duller rumble.
struct Noise {
  Rng rng;
  double state = 0;
  explicit Noise(uint32_t seed) : rng(seed) {}
  double Next(double cutoff) {
    // The state moves the fraction cutoff of the way toward each new random draw. Cutoff 1 passes
    // the draws unchanged, while 0.02 lets the state drift slowly and gives smaller swings.
    state += cutoff * (rng.Signed() - state);
    return state;
  }
};

std::vector<double> Click() {
  // kRate / 40 is 551 samples, about 25 ms, of an 1800 Hz tone whose level falls to 1/e every 60
  // samples.
  std::vector<double> s(kRate / 40);
  for (size_t i = 0; i < s.size(); ++i) s[i] = std::sin(2 * kPi * 1800 * i / kRate) * std::exp(-static_cast<double>(i) / 60);
  return s;
}

std::vector<double> Shot(double seconds, double cutoff, double decay, uint32_t seed) {
  std::vector<double> s(static_cast<size_t>(seconds * kRate));
  Noise n(seed);
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    // The gain of 3 makes up for the filter's loss of level, and decay sets the fade; for example,
    // the rifle's 18 leaves e^-1.8, about 0.17, after 0.1 s.
    s[i] = 3.0 * n.Next(cutoff) * std::exp(-t * decay);
  }
  return s;
}

std::vector<double> Burst(int rounds, double gap, uint32_t seed) {
  // The buffer holds every round's start plus 0.2 s of tail: six rounds 0.08 s apart give 0.68 s,
  // or 14994 samples, and the last 0.12 s shot ends at 0.52 s. Overlapping rounds add together,
  // and Wav clamps the sum.
  std::vector<double> s(static_cast<size_t>((rounds * gap + 0.2) * kRate), 0.0);
  for (int r = 0; r < rounds; ++r) {
    // seed + r gives each round its own noise, so the rounds differ.
    const std::vector<double> shot = Shot(0.12, 0.5, 40, seed + static_cast<uint32_t>(r));
    const size_t at = static_cast<size_t>(r * gap * kRate);
    for (size_t i = 0; i < shot.size() && at + i < s.size(); ++i) s[at + i] += shot[i];
  }
  return s;
}

std::vector<double> Explosion(double seconds, uint32_t seed) {
  std::vector<double> s(static_cast<size_t>(seconds * kRate));
  Noise n(seed), rumble(seed + 1);
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    // A sharp layer that dies quickly sits over a heavily filtered rumble that fades more slowly;
    // the two Noise objects use seed and seed + 1, so they produce different streams.
    s[i] = (2.5 * n.Next(0.25) * std::exp(-t * 6) + 6.0 * rumble.Next(0.02) * std::exp(-t * 2.5));
  }
  return s;
}

// An engine: a low buzz at the firing rate with rough noise over it.
std::vector<double> Engine(double seconds, double hz, double roughness, uint32_t seed) {
  std::vector<double> s(static_cast<size_t>(seconds * kRate));
  Noise n(seed);
  double phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    // The phase advances at the firing rate with a 3 Hz wobble of plus or minus 3 percent; its
    // fractional part drives a pulse that is high for 30 percent of each cycle.
    phase += hz * (1 + 0.03 * std::sin(2 * kPi * 3 * t)) / kRate;
    const double buzz = std::fmod(phase, 1.0) < 0.3 ? 0.5 : -0.2;
    // Fades in over the first 1/8 s and out over the last 1/8 s, so the sound starts and ends at
    // zero.
    const double envelope = std::min(1.0, t * 8) * std::min(1.0, (seconds - t) * 8);
    s[i] = envelope * (0.5 * buzz + roughness * 2.0 * n.Next(0.2));
  }
  return s;
}

std::vector<double> Jet(double seconds, uint32_t seed) {
  std::vector<double> s(static_cast<size_t>(seconds * kRate));
  Noise n(seed);
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    // Half a sine over the whole length swells from silence to full level and back. The tone's
    // phase (900 + 300t)t gives a pitch of 900 + 600t Hz, which rises 600 Hz each second.
    const double swell = std::sin(kPi * t / seconds);
    s[i] = swell * (2.0 * n.Next(0.35) + 0.15 * std::sin(2 * kPi * (900 + 300 * t) * t));
  }
  return s;
}

std::vector<double> Footsteps(uint32_t seed) {
  // One second holds four steps a quarter second apart, each kRate / 12 = 1837 samples long; the
  // last step starts at 16537 and ends before sample 18374, inside the buffer.
  std::vector<double> s(kRate, 0.0);
  Noise n(seed);
  for (int step = 0; step < 4; ++step)
    for (size_t i = 0; i < static_cast<size_t>(kRate / 12); ++i) {
      const size_t at = static_cast<size_t>(step * kRate / 4) + i;
      s[at] = 1.5 * n.Next(0.3) * std::exp(-static_cast<double>(i) / 400);
    }
  return s;
}

std::vector<double> Whine(uint32_t seed) {
  std::vector<double> s(static_cast<size_t>(1.5 * kRate));
  Noise n(seed);
  double phase = 0;
  for (size_t i = 0; i < s.size(); ++i) {
    const double t = static_cast<double>(i) / kRate;
    // The pitch falls from 1200 Hz by 700 Hz per second to 150 Hz at 1.5 s, while the tone fades
    // to 1/16 of its level; the noise stays at a constant level.
    phase += (1200 - 700 * t) / kRate;
    s[i] = 0.4 * std::sin(2 * kPi * phase) * (1 - t / 1.6) + 0.8 * n.Next(0.3);
  }
  return s;
}

// A short march or a slow air, as plain tones with a soft attack.
std::vector<double> Music(const std::vector<int>& notes, double beat) {
  std::vector<double> s;
  for (size_t k = 0; k < notes.size(); ++k) {
    // Notes are counted in semitones from 220 Hz: 12 gives 440 Hz and -1 about 207.65 Hz; each
    // note lasts beat seconds.
    const double hz = 220.0 * std::pow(2.0, notes[k] / 12.0);
    const size_t n = static_cast<size_t>(beat * kRate);
    for (size_t i = 0; i < n; ++i) {
      const double t = static_cast<double>(i) / kRate;
      // A 1/30 s attack is followed by an exponential decay; the octave above and the octave below
      // are mixed in under the fundamental.
      const double env = std::min(1.0, t * 30) * std::exp(-t * 2.5);
      s.push_back(0.35 * env * (std::sin(2 * kPi * hz * t) + 0.3 * std::sin(4 * kPi * hz * t) +
                               0.15 * std::sin(2 * kPi * hz * 0.5 * t)));
    }
  }
  return s;
}

struct Sound {
  const char* file;
  std::vector<double> samples;
};

// Fixed, distinct seeds make every file identical on each run, and these file names include every
// name EffectFile returns.
std::vector<Sound> Sounds() {
  std::vector<Sound> v;
  v.push_back({"click.wav", Click()});
  v.push_back({"rifle.wav", Shot(0.35, 0.6, 18, 1)});
  v.push_back({"mgburst.wav", Burst(6, 0.08, 2)});
  v.push_back({"cannon.wav", Shot(0.9, 0.15, 5, 3)});
  v.push_back({"howitzer.wav", Shot(1.4, 0.06, 3, 4)});
  v.push_back({"explode.wav", Explosion(1.3, 5)});
  v.push_back({"bigblast.wav", Explosion(2.2, 6)});
  v.push_back({"tracks.wav", Engine(1.2, 38, 0.5, 7)});
  v.push_back({"heavytracks.wav", Engine(1.4, 26, 0.7, 8)});
  v.push_back({"wheels.wav", Engine(1.0, 55, 0.25, 9)});
  v.push_back({"motorcycle.wav", Engine(0.9, 90, 0.2, 10)});
  v.push_back({"footsteps.wav", Footsteps(11)});
  v.push_back({"hooves.wav", Burst(4, 0.2, 12)});
  v.push_back({"boat.wav", Engine(1.2, 70, 0.6, 13)});
  v.push_back({"propeller.wav", Engine(1.5, 110, 0.3, 14)});
  v.push_back({"jet.wav", Jet(1.8, 15)});
  v.push_back({"rotor.wav", Engine(1.5, 18, 0.4, 16)});
  v.push_back({"glider.wav", Jet(1.2, 17)});
  v.push_back({"goingdown.wav", Whine(18)});
  v.push_back({"missile.wav", Jet(1.0, 19)});
  return v;
}

// Effect numbers the game names; every other number gets a weapon or
// explosion sound by a fixed rotation so that each entry plays something.
std::string EffectFile(int n) {
  switch (n) {
    case 255: return "click.wav";
    case 1: return "rifle.wav";
    case 2: return "mgburst.wav";
    case 4: return "explode.wav";
    case 5: return "goingdown.wav";
    case 7: return "propeller.wav";
    case 9: return "cannon.wav";
    case 16: return "motorcycle.wav";
    case 17: return "hooves.wav";
    case 21: case 22: case 23: case 25: return "howitzer.wav";
    case 31: return "tracks.wav";
    case 33: return "heavytracks.wav";
    case 34: case 222: return "wheels.wav";
    case 36: return "footsteps.wav";
    case 38: return "boat.wav";
    case 47: return "missile.wav";
    case 83: return "glider.wav";
    case 84: case 202: return "jet.wav";
    case 133: return "rotor.wav";
    case 203: return "propeller.wav";
    default: break;
  }
  // Numbers without a named sound cycle through six sounds by n % 6: 0 gives rifle.wav, 3 gives
  // explode.wav and 10 gives howitzer.wav.
  const char* rotation[] = {"rifle.wav", "mgburst.wav", "cannon.wav", "explode.wav", "howitzer.wav", "bigblast.wav"};
  return rotation[n % 6];
}

}  // namespace

std::string SoundListText() {
  std::string t = "[soundeffects]\n";
  char key[16];
  // Writes one entry for each of the 256 effect numbers, keyed sound000 to sound255, and each key
  // fits the 16-byte buffer.
  for (int n = 0; n < 256; ++n) {
    std::snprintf(key, sizeof key, "sound%03d", n);
    t += std::string(key) + "=" + EffectFile(n) + "\n";
  }
  // WriteSounds writes the two music files this section names alongside the effects.
  t += "\n[soundtracks]\ntrack01=march.wav\ntrack02=air.wav\n";
  return t;
}

void WriteSounds(Output& out) {
  for (const Sound& s : Sounds()) out.Write(std::string("game data/sounds/") + s.file, Wav(s.samples));
  // The march has 29 notes of 0.28 s, about 8.1 s in total; the air has 23 notes of 0.45 s, about
  // 10.4 s.
  out.Write("game data/sounds/march.wav",
            Wav(Music({0, 4, 7, 12, 7, 4, 0, 0, 5, 9, 12, 9, 7, 4, 2, 0, 0, 4, 7, 12, 14, 12, 7, 4, 5, 4, 2, -1, 0}, 0.28)));
  out.Write("game data/sounds/air.wav", Wav(Music({0, 3, 7, 10, 8, 7, 3, 5, 2, 3, 0, -2, 0, 3, 7, 12, 10, 7, 8, 7, 3, 2, 0}, 0.45)));
  out.WriteText("game data/sounds/SOUNDS.INI", SoundListText());
}

}  // namespace sampledata
