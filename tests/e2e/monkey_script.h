// The monkey test's generator: a random input script and host options for one seed, the same on
// every machine. std::mt19937 is defined bit for bit by the standard; the std:: distributions
// are not (each library draws its own way), so the draws on top of it are our own.
#pragma once

#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <vector>

namespace monkey {

class Draw {
 public:
  explicit Draw(uint32_t seed) : engine_(seed) {}
  // 0 .. n-1, without the bias of a plain modulo (rejection of the top partial range).
  uint32_t below(uint32_t n) {
    const uint32_t limit = UINT32_MAX - UINT32_MAX % n;
    for (;;) {
      const uint32_t v = static_cast<uint32_t>(engine_());
      if (v < limit) return v % n;
    }
  }
  int between(int lo, int hi) {
    return lo + static_cast<int>(below(static_cast<uint32_t>(hi - lo + 1)));
  }
  bool one_in(uint32_t n) { return below(n) == 0; }
  template <typename T, size_t N>
  const T& pick(const T (&items)[N]) {
    return items[below(N)];
  }

 private:
  std::mt19937 engine_;
};

struct Point {
  int x, y;
};

// The centres of every screen's buttons (app/CD_IMG.cpp), but "Salir": a click there ends the
// run, which only the closing lines may ask for (the options' "Salvar" only marks the save).
// clang-format off
inline constexpr Point kButtons[] = {
    // The main screen: the catalogs, the icon's catalog and the icon arrows; the ten rows;
    // Instalar, Configurar, Ejecutar; the list's and the comment's arrows, Ver Imagen.
    {535, 35}, {600, 35}, {600, 100}, {535, 86}, {535, 115},
    {105, 245}, {105, 268}, {105, 291}, {105, 314}, {105, 337},
    {105, 360}, {105, 383}, {105, 406}, {105, 429}, {105, 452},
    {447, 433}, {570, 433}, {447, 462},
    {222, 395}, {222, 447}, {372, 335}, {372, 390}, {372, 257},
    // The options: Cancelar, Salvar, Anterior, the six boxes, Imprimir.
    {585, 400}, {508, 400}, {432, 400},
    {403, 157}, {403, 178}, {403, 199}, {403, 220}, {403, 241}, {403, 262}, {509, 292},
    // The run dialog's title bar and cancel bar; the install dialog's Aceptar and Cancelar.
    {319, 175}, {508, 260}, {240, 282}, {400, 282},
};
// clang-format on

// The program's hot keys on its screens (alt+s left out, as Salir above), drawn for three key
// lines in four; the other keys for the rest.
inline constexpr const char* kHotKeys[] = {
    "alt+d",  "alt+w",  "alt+e",  "alt+i",   "alt+v",  "alt+c",  "alt+a",  "alt+1",  "alt+o",
    "alt+f",  "alt+n",  "alt+m",  "alt+f1",  "alt+f2", "alt+f3", "alt+f4", "alt+f5", "alt+f6",
    "alt+f7", "alt+f8", "alt+f9", "alt+f10", "ctrl+n", "enter",  "esc",    "up",     "down",
    "left",   "right",  "pgup",   "pgdn",    "home",   "end",
};
inline constexpr const char* kOtherKeys[] = {
    "a",        "b",         "n",      "x",      "z",        "A",      "Q",
    "S",        "1",         "0",      "\\",     ":",        ".",      "space",
    "tab",      "backspace", "insert", "delete", "f1",       "f10",    "f12",
    "shift+f3", "ctrl+f5",   "alt+x",  "alt+9",  "alt+=",    "ctrl+a", "ctrl+c",
    "ctrl+z",   "return",    "escape", "pageup", "pagedown",
};
inline constexpr const char* kPadButtons[] = {"a",  "b",  "x",  "y",  "back", "start", "lb",
                                              "rb", "lt", "rt", "up", "down", "left",  "right"};
inline constexpr const char* kHops[] = {"up", "down", "left", "right"};
// Text for the install dialog's target field and for keys typed anywhere: DOS path characters,
// a blank, a '#' (no comment on a type line) and two characters of code page 850.
inline constexpr const char* kTypeChars[] = {"a", "b", "Z", "9", "0", ":", "\\", ".",
                                             "_", "-", " ", "#", "ñ", "É", "C",  "*"};

struct Seeded {
  std::vector<std::string> options;  // host options and program arguments beyond the fixed ones
  std::string script;
};

namespace detail {

inline bool in_salir(int x, int y) { return x >= 510 && x <= 630 && y >= 449 && y <= 475; }

inline Point somewhere(Draw& d) {
  if (!d.one_in(3)) return d.pick(kButtons);
  for (;;) {
    Point p{d.between(0, 639), d.between(0, 479)};
    if (!in_salir(p.x, p.y)) return p;
  }
}

inline std::string at(Draw& d) {
  const Point p = somewhere(d);
  return std::to_string(p.x) + " " + std::to_string(p.y) + (d.one_in(6) ? " right" : "");
}

inline std::string move(Draw& d) {
  const Point p = somewhere(d);
  return "move " + std::to_string(p.x) + " " + std::to_string(p.y);
}

inline std::string key(Draw& d) {
  return std::string("key ") + (d.below(4) < 3 ? d.pick(kHotKeys) : d.pick(kOtherKeys));
}

inline std::string text(Draw& d) {
  std::string t = "type ";
  for (int n = d.between(1, 8); n > 0; --n) t += d.pick(kTypeChars);
  return t;
}

inline std::string pad(Draw& d) {
  switch (d.below(3)) {
    case 0: return std::string("pad ") + d.pick(kPadButtons);
    case 1:
      return "pad stick " + std::to_string(d.between(-100, 100)) + " " +
             std::to_string(d.between(-100, 100)) + " " + std::to_string(d.between(1, 90));
    default: return std::string("pad hop ") + d.pick(kHops);
  }
}

// A line that may stand after during-sound: anything but wait and during-sound, and no press:
// it would come at a sound no one can tell, perhaps after every release line.
inline std::string armable(Draw& d) {
  switch (d.below(5)) {
    case 0: return "click " + at(d);
    case 1: return "release";
    case 2: return text(d);
    case 3: return pad(d);
    default: return key(d);
  }
}

// A row picked and a command on it, carried through its dialog, as a user goes about it: the
// deeper screens (a program run or installed, its picture) that single random keys seldom
// reach.
inline std::vector<std::string> gesture(Draw& d) {
  std::vector<std::string> g = {"key alt+f" + std::to_string(d.between(1, 10))};
  switch (d.below(5)) {  // a run ends the session (the options' default): one in five
    case 0:
    case 1:
      g.push_back(d.one_in(2) ? "key alt+i" : "click 447 433");
      if (d.one_in(2)) {
        g.push_back(d.one_in(2) ? text(d) : "type C:\\" + std::string(d.pick(kTypeChars)) + "X");
        g.push_back("key enter");
      }
      g.push_back(d.one_in(2) ? "key alt+a" : "click 240 282");
      break;
    case 2:
      g.push_back(d.one_in(2) ? "key alt+e" : "click 447 462");
      g.push_back(d.one_in(2) ? "key enter" : "click 319 175");
      break;
    default: g.push_back(d.one_in(2) ? "key alt+v" : "click 372 257"); break;
  }
  return g;
}

// One step, by weight: keys most, then the mouse, then the rest. Most are one line.
inline std::vector<std::string> step(Draw& d) {
  const uint32_t w = d.below(100);
  if (w < 45) return {key(d)};
  if (w < 50) return gesture(d);
  if (w < 64) return {"click " + at(d)};
  if (w < 69) return {"press " + at(d)};
  if (w < 74) return {"release"};
  if (w < 78) return {move(d)};
  if (w < 83) return {"wait " + std::to_string(d.below(300))};
  if (w < 89) return {text(d)};
  if (w < 95) return {pad(d)};
  return {"during-sound " + armable(d)};
}

}  // namespace detail

// The lines that end a script where the generator decides to: Cancelar leaves a dialog (or
// opens the options from the main screen), Anterior leaves the options (elsewhere it does
// nothing but in the install dialog, where it accepts), then Salir from the main screen; so most
// such runs end with the program's own shutdown.
inline constexpr const char* kClosing[] = {"key alt+c", "key alt+a", "key alt+s"};

// The script of seed: steps lines, the last ones kClosing for half the seeds (the others run out
// and end with status 90). Options: a background always named (without one the program picks
// one by the clock), and now and then no sound, another sound card, no mouse, no extended memory
// or a printer file (relative: in the directory zumbel starts in).
inline Seeded generate(uint32_t seed, int steps = 50) {
  Draw d(seed);
  Seeded s;
  s.options.push_back("-" + std::to_string(d.below(10)));
  if (d.one_in(5)) s.options.push_back("-NO_SND");
  if (d.one_in(5)) s.options.push_back(d.one_in(2) ? "--sound-card=none" : "--sound-card=lpt");
  if (d.one_in(10)) s.options.push_back("--no-mouse");
  if (d.one_in(10)) s.options.push_back("--xms-kb=0");
  if (d.one_in(4)) s.options.push_back("--printer=printer.out");
  const bool closes = d.one_in(2);
  const int body = closes ? steps - static_cast<int>(std::size(kClosing)) : steps;
  // A button pressed is let go at the next line, or now and then dragged elsewhere first, as a
  // hand would. While it is held the program reads no key and may play effect after effect, so
  // only the release line is sure to come (docs/script.md, Delivery rules): a press held for
  // more lines only ends the script early with status 90. The last press leaves room for its
  // release.
  std::vector<std::string> lines;
  bool held = false;
  while (static_cast<int>(lines.size()) < body) {
    std::vector<std::string> next;
    const bool last = static_cast<int>(lines.size()) == body - 1;
    if (held && !last && d.one_in(8)) {
      next = {detail::move(d)};
    } else if (held) {
      next = {"release"};
    } else {
      next = detail::step(d);
      while (last && next.front().starts_with("press ")) next = detail::step(d);
    }
    held = next.back().starts_with("press ") || (held && next.back().starts_with("move "));
    lines.insert(lines.end(), next.begin(), next.end());
  }
  lines.resize(static_cast<size_t>(body));  // a gesture cut short at the end
  if (closes) lines.insert(lines.end(), std::begin(kClosing), std::end(kClosing));
  for (const std::string& l : lines) s.script += l + "\n";
  return s;
}

}  // namespace monkey
