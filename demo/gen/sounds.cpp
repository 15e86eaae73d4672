// The 19 effects and the icon-16 music, synthesized at 11025 Hz, 8 bits unsigned, mono.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

#include "art.h"
#include "tools/wav.h"

namespace demo {
namespace {

constexpr double kRate = 11025;
using Wave = std::vector<double>;  // -1..1

enum Shape { SINE, SQUARE, TRIANGLE, NOISE };

double osc(Shape s, double phase, uint32_t& seed) {
  double f = phase - std::floor(phase);
  switch (s) {
    case SINE: return std::sin(2 * M_PI * f);
    case SQUARE: return f < 0.5 ? 0.6 : -0.6;
    case TRIANGLE: return 4 * std::abs(f - 0.5) - 1;
    case NOISE: seed = seed * 1664525u + 1013904223u; return ((seed >> 8) & 0xFFFF) / 32768.0 - 1;
  }
  return 0;
}

// A tone gliding from f1 to f2 Hz, with a short attack and an exponential decay.
Wave tone(double f1, double f2, double secs, Shape s = SINE, double vol = 0.8, double decay = 4) {
  Wave w;
  uint32_t seed = 1;
  double phase = 0;
  int n = static_cast<int>(secs * kRate);
  for (int i = 0; i < n; ++i) {
    double t = i / kRate;
    double f = f1 + (f2 - f1) * i / n;
    phase += f / kRate;
    double env = std::min(1.0, t / 0.004) * std::exp(-decay * t / secs) *
                 std::min(1.0, (n - i) / (0.004 * kRate));
    w.push_back(vol * env * osc(s, phase, seed));
  }
  return w;
}

Wave silence(double secs) { return Wave(static_cast<size_t>(secs * kRate), 0.0); }

Wave operator+(Wave a, const Wave& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// b played over a, from its start.
Wave mix(Wave a, const Wave& b) {
  if (b.size() > a.size()) a.resize(b.size(), 0.0);
  for (size_t i = 0; i < b.size(); ++i) a[i] += b[i];
  return a;
}

double note(int semitones_from_a4) { return 440 * std::pow(2.0, semitones_from_a4 / 12.0); }

void save(const std::string& path, const Wave& w) {
  cdtools::Clip clip;
  clip.rate = static_cast<uint32_t>(kRate);
  for (double v : w)
    clip.samples.push_back(static_cast<uint8_t>(std::lround(std::clamp(v, -1.0, 1.0) * 127) + 128));
  std::string bytes = cdtools::make_wav(clip);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f || std::fwrite(bytes.data(), 1, bytes.size(), f) != bytes.size())
    throw std::runtime_error(path + ": cannot write");
  std::fclose(f);
}

// The tune behind the sixteenth icon: a lead over a walking bass, about eight seconds.
Wave music() {
  const int melody[] = {3, 7, 10, 15, 14, 10, 12, 10, 7,  8,  10, 12, 10, 7,  5,  3,
                        3, 7, 10, 15, 17, 15, 14, 12, 10, 12, 14, 15, 14, 10, 12, 15};
  const int bass[] = {-21, -14, -18, -14, -16, -9, -13, -9, -19, -12, -16, -12, -14, -9, -16, -14};
  const double beat = 0.25;
  Wave lead, low;
  for (int n : melody) lead = lead + tone(note(n), note(n), beat, SQUARE, 0.35, 3);
  for (int n : bass) low = low + tone(note(n), note(n), 2 * beat, TRIANGLE, 0.45, 2);
  return mix(lead, low);
}

}  // namespace

void make_sounds(const std::string& dir) {
  const double C5 = note(3), E5 = note(7), G5 = note(10), C6 = note(15);
  struct Effect {
    const char* name;
    Wave w;
  };
  const Effect effects[19] = {
      {"INICIO", tone(C5, C5, 0.07) + tone(E5, E5, 0.07) + tone(G5, G5, 0.07) +
                     tone(C6, C6, 0.18)},                        // 0 start-up
      {"FUERA", tone(300, 120, 0.06, TRIANGLE, 0.7)},            // 1 click outside
      {"TECLA", tone(150, 140, 0.15, SQUARE, 0.6, 1)},           // 2 a key that does nothing
      {"NAVEGA", tone(1200, 1200, 0.04, SINE, 0.6)},             // 3 moving about
      {"LISTADOS", tone(440, 440, 0.08) + tone(330, 330, 0.1)},  // 4 the DOS list
      {"LISTAWIN", tone(660, 660, 0.08) + tone(880, 880, 0.1)},  // 5 the Windows list
      {"ABRIR", tone(300, 1200, 0.2, TRIANGLE, 0.8, 1)},         // 6 open a category
      {"INSTALA", tone(note(3), note(3), 0.06) + tone(note(7), note(7), 0.06) +
                      tone(note(10), note(10), 0.06) + tone(note(15), note(15), 0.06) +
                      tone(note(19), note(19), 0.14)},  // 7 install
      {"OPCIONES",
       mix(tone(1000, 1000, 0.3, SINE, 0.6, 6), tone(2500, 2500, 0.2, SINE, 0.2, 8))},  // 8 options
      {"EJECUTA", tone(200, 2000, 0.35, SQUARE, 0.5, 1)},                               // 9 run
      {"VERIMAG", tone(0, 0, 0.03, NOISE, 0.7, 2) + silence(0.05) +
                      tone(0, 0, 0.04, NOISE, 0.6, 3)},  // 10 shutter
      {"ACTIVA", tone(600, 900, 0.08, SINE, 0.7, 1)},    // 11 option on
      {"DESACTIV", tone(900, 600, 0.08, SINE, 0.7, 1)},  // 12 option off
      {"IMPRIME", tone(0, 0, 0.05, NOISE, 0.4) + silence(0.03) + tone(0, 0, 0.05, NOISE, 0.4) +
                      silence(0.03) + tone(0, 0, 0.05, NOISE, 0.4) + silence(0.03) +
                      tone(0, 0, 0.08, NOISE, 0.4)},                                 // 13 print
      {"ACEPTA", tone(880, 880, 0.08) + tone(1320, 1320, 0.15)},                     // 14 accept
      {"CANCELA", tone(440, 440, 0.08, TRIANGLE) + tone(220, 220, 0.15, TRIANGLE)},  // 15 cancel
      {"SALVA", mix(tone(90, 60, 0.12, SINE, 0.9), tone(0, 0, 0.02, NOISE, 0.5))},   // 16 save
      {"RESERVA", tone(2000, 3000, 0.06, SINE, 0.4)},  // 17 (not played)
      {"ADIOS", tone(C6, C6, 0.08) + tone(G5, G5, 0.08) + tone(E5, E5, 0.08) +
                    tone(C5, C5, 0.16)},  // 18 farewell
  };
  // The bank takes the effects in the order of ORDEN.TXT, and each entry's name from its file.
  std::string order;
  for (const Effect& e : effects) {
    save(dir + "/sonidos/" + e.name + ".WAV", e.w);
    order += std::string(e.name) + ".WAV\n";
  }
  FILE* f = std::fopen((dir + "/sonidos/ORDEN.TXT").c_str(), "w");
  if (!f) throw std::runtime_error(dir + "/sonidos/ORDEN.TXT: cannot write");
  std::fputs(order.c_str(), f);
  std::fclose(f);
  save(dir + "/ZUMBEL.cr2.wav", music());
}

}  // namespace demo
