// The decoder of fuzz_program's bytes (program_input.h).
#include "fuzz/program_input.h"

#include <cstdlib>
#include <sstream>

#include "platform/dos/cp850.h"
#include "platform/host/pc_keys.h"
#include "platform/machine/script.h"

namespace fuzz {
namespace {

// The script's key names, those the program acts on first: a byte picks one modulo the size,
// so the first 256 - size of them come up twice as often.
std::vector<std::string> make_key_names() {
  std::vector<std::string> k = {"enter", "esc",  "tab",       "space",  "up",
                                "down",  "left", "right",     "home",   "end",
                                "pgup",  "pgdn", "backspace", "insert", "delete"};
  for (char c = 'a'; c <= 'z'; ++c) k.push_back(std::string("alt+") + c);
  for (int f = 1; f <= 10; ++f) k.push_back("alt+f" + std::to_string(f));
  for (int f = 1; f <= 12; ++f) k.push_back("f" + std::to_string(f));
  for (int f = 1; f <= 10; ++f) k.push_back("shift+f" + std::to_string(f));
  for (int f = 1; f <= 10; ++f) k.push_back("ctrl+f" + std::to_string(f));
  for (char c = '0'; c <= '9'; ++c) k.push_back(std::string("alt+") + c);
  k.push_back("alt+-");
  k.push_back("alt+=");
  for (char c = 'a'; c <= 'z'; ++c) k.push_back(std::string("ctrl+") + c);
  for (char c = 'a'; c <= 'z'; ++c) k.push_back(std::string(1, c));
  for (char c = 'A'; c <= 'Z'; ++c) k.push_back(std::string(1, c));
  for (char c = '0'; c <= '9'; ++c) k.push_back(std::string(1, c));
  for (char c : std::string("!\"$%&'()*+,-./:;<=>?@[\\]^_`{|}~")) k.push_back(std::string(1, c));
  // The table is the script's: a name it does not know would make every input that picks it
  // a script refused.
  for (const std::string& name : k)
    if (!pc::key_by_name(name)) std::abort();
  return k;
}

const std::vector<std::string>& key_names() {
  static const std::vector<std::string> names = make_key_names();
  return names;
}

// What type lines type: printable ASCII ('#' too: a type line keeps it) and some of code page
// 850's letters, in UTF-8.
const std::vector<std::string>& type_chars() {
  static const std::vector<std::string> chars = [] {
    std::vector<std::string> c;
    for (char ch = 0x20; ch < 0x7F; ++ch) c.push_back(std::string(1, ch));
    for (const char* u : {"ñ", "Ñ", "á", "é", "í", "ó", "ú", "ü", "¿", "¡", "ç", "º"})
      c.push_back(u);
    return c;
  }();
  return chars;
}

const char* const kPadButtons[] = {"a",  "b",  "x",  "y",  "back", "start", "lb",
                                   "rb", "lt", "rt", "up", "down", "left",  "right"};
const char* const kHops[] = {"up", "down", "left", "right"};
constexpr uint32_t kWaits[] = {0,   0,   10,  20,  50,   100,  100,  200,
                               250, 300, 500, 500, 1000, 1000, 2000, kMaxWaitMs};
constexpr int kFrames[] = {1, 2, 10, 30, 60, 120, 600, 2147483647};

class Bytes {
 public:
  Bytes(const uint8_t* data, size_t size) : data_(data), size_(size) {}
  bool empty() const { return at_ >= size_; }
  // 0 past the end: an action cut short still makes a line.
  uint8_t next() { return at_ < size_ ? data_[at_++] : 0; }
  unsigned next16() { return next() | static_cast<unsigned>(next()) << 8; }

 private:
  const uint8_t* data_;
  size_t size_;
  size_t at_ = 0;
};

class Builder {
 public:
  explicit Builder(ProgramInput& in) : in_(in) {}
  // False, adding nothing, once the line would pass a limit.
  bool add(const std::string& line, int points, uint32_t wait_ms = 0) {
    if (in_.lines >= kMaxLines || in_.points + points > kMaxPoints) return false;
    in_.script += line + "\n";
    ++in_.lines;
    in_.points += points;
    in_.lines_us += static_cast<uint64_t>(points) * 20000 + static_cast<uint64_t>(wait_ms) * 1000;
    return true;
  }

 private:
  ProgramInput& in_;
};

// The places worth aiming the pointer at: the buttons of the install, run and options dialogs
// and of the main screen, as the program lays them out (in this order, so that a corpus keeps
// its aim).
struct Aim {
  int left, up, right, down;
};
// clang-format off
constexpr Aim kButtons[] = {
    // Install: accept, cancel. Run: the title bar, the upright bar.
    {204, 274, 276, 291}, {364, 274, 436, 291}, {123, 165, 516, 185}, {500, 190, 516, 330},
    // Options: cancel, save, back, the six boxes, print.
    {547, 390, 623, 410}, {471, 390, 545, 410}, {396, 390, 469, 410}, {396, 149, 411, 165},
    {396, 170, 411, 186}, {396, 191, 411, 207}, {396, 212, 411, 228}, {396, 233, 411, 249},
    {396, 254, 411, 270}, {396, 275, 623, 310},
    // The main screen: lists, icon and its arrows, the ten rows, the four commands, list and
    // comment arrows, the picture.
    {508, 8, 562, 62},    {573, 8, 627, 62},    {573, 73, 627, 127},  {508, 73, 562, 99},
    {508, 103, 562, 127}, {13, 235, 198, 255},  {13, 258, 198, 278},  {13, 281, 198, 301},
    {13, 304, 198, 324},  {13, 327, 198, 347},  {13, 350, 198, 370},  {13, 373, 198, 393},
    {13, 396, 198, 416},  {13, 419, 198, 439},  {13, 442, 198, 462},  {390, 420, 505, 446},
    {510, 420, 630, 446}, {390, 449, 505, 475}, {510, 449, 630, 475}, {210, 370, 235, 420},
    {210, 425, 235, 470}, {360, 310, 385, 360}, {360, 365, 385, 415}, {360, 210, 385, 305}};
// clang-format on

std::string point(Bytes& b) {
  constexpr size_t kCount = sizeof kButtons / sizeof kButtons[0];
  const uint8_t s = b.next();
  int x, y;
  if (s >= 0xE0) {
    // Anywhere, a few pixels past the edges too.
    x = static_cast<int>(b.next16() % 656) - 8;
    y = static_cast<int>(b.next16() % 496) - 8;
  } else {
    const Aim& r = kButtons[s % kCount];
    if (s < 0xA0) {
      x = (r.left + r.right) / 2;
      y = (r.up + r.down) / 2;
    } else {
      x = r.left + b.next() % (r.right - r.left + 1);
      y = r.up + b.next() % (r.down - r.up + 1);
    }
  }
  return std::to_string(x) + " " + std::to_string(y);
}

// One action as a line, with the points it needs and the wait it asks for.
struct Action {
  std::string line;
  int points = 1;
  uint32_t wait_ms = 0;
};

Action action(Bytes& b, bool in_during_sound) {
  const uint8_t op = b.next();
  const bool right = (op & 0x30) == 0x30;
  switch (op % 16) {
    case 4: {
      std::string text;
      const int n = b.next() % 12;
      for (int i = 0; i < n; ++i) text += type_chars()[b.next() % type_chars().size()];
      return {"type " + text, in_during_sound ? 1 : std::max(n, 1)};
    }
    case 5:
    case 6: return {"click " + point(b) + (right ? " right" : ""), 2};
    case 7: return {"press " + point(b) + (right ? " right" : ""), 1};
    case 8: return {"release", 1};
    case 9: return {"move " + point(b), 1};
    case 10:
      if (in_during_sound) break;
      {
        const uint32_t ms = kWaits[b.next() % 16];
        return {"wait " + std::to_string(ms), 1, ms};
      }
    case 11: return {std::string("pad ") + kPadButtons[b.next() % 14], 2};
    case 12: {
      const int x = b.next() % 201 - 100, y = b.next() % 201 - 100;
      return {"pad stick " + std::to_string(x) + " " + std::to_string(y) + " " +
                  std::to_string(kFrames[b.next() % 8]),
              1};
    }
    case 13: return {std::string("pad hop ") + kHops[b.next() % 4], 1};
    case 14:
      if (in_during_sound) break;
      {
        Action inner = action(b, true);
        // Armed at its point; a click or a pad button's release may take one more.
        return {"during-sound " + inner.line, 2};
      }
    default: break;
  }
  return {"key " + key_names()[b.next() % key_names().size()], 1};
}

std::vector<std::string> words_of(const std::string& line) {
  std::istringstream in(line);
  std::vector<std::string> w;
  for (std::string t; in >> t;) w.push_back(t);
  return w;
}

bool understood(const std::string& line) {
  pc::Script s;
  std::string why;
  return s.load_text(line + "\n", "/nonexistent", &why) && !s.empty();
}

void from_text(const std::string& text, ProgramInput& in) {
  Builder out(in);
  std::istringstream lines(text);
  std::string raw;
  std::getline(lines, raw);
  for (const std::string& w : words_of(raw.substr(2))) {
    if (w.rfind("cfg=", 0) == 0)
      in.options_word = static_cast<int>(std::strtoul(w.c_str() + 4, nullptr, 16) & 0xFFFF);
    else if (in.args.size() < 8)
      in.args.push_back(w);
  }
  while (std::getline(lines, raw)) {
    if (!raw.empty() && raw.back() == '\r') raw.pop_back();
    std::vector<std::string> w = words_of(raw);
    // A comment goes, as the script reader takes it, but on a type line.
    if (!w.empty() && w[0] != "type" && raw.find('#') != std::string::npos) {
      raw.erase(raw.find('#'));
      w = words_of(raw);
    }
    if (w.empty() || (w[0] == "during-sound" && w.size() < 2)) continue;
    const bool during = w[0] == "during-sound";
    const std::string& verb = w[during ? 1 : 0];
    if (verb == "screenshot" || !understood(raw)) continue;
    int points = 1;
    uint32_t wait_ms = 0;
    if (during || verb == "click" || (verb == "pad" && w.size() == 2)) {
      points = 2;
    } else if (verb == "wait") {
      wait_ms = static_cast<uint32_t>(std::atol(w[1].c_str()));
      if (wait_ms > kMaxWaitMs) continue;
    } else if (verb == "type") {
      std::string typed, cp;
      const size_t at = raw.find("type") + 4;
      typed = raw.substr(at + (at < raw.size() ? 1 : 0));
      cp850::from_utf8(typed, cp);
      points = std::max<int>(1, static_cast<int>(cp.size()));
    }
    if (!out.add(raw, points, wait_ms)) break;
  }
}

void from_bytes(const uint8_t* data, size_t size, ProgramInput& in) {
  Bytes b(data, size);
  const uint8_t flags = b.next();
  const int background = flags & 0x0F;
  if (background <= 9) in.args.push_back("-" + std::to_string(background));
  if (background == 10) in.args.push_back("-N:imagenes\\PIANO.pcx");
  if (background == 11) in.args.push_back("-N:NOSUCH.PCX");
  if (flags & 0x10) in.args.push_back("-NO_SND");
  if (flags & 0x20) in.args.push_back("-NO_XMS");
  if (flags & 0x40) in.options_word = static_cast<int>(b.next16());
  Builder out(in);
  while (!b.empty()) {
    const Action a = action(b, false);
    if (!out.add(a.line, a.points, a.wait_ms)) break;
  }
}

}  // namespace

ProgramInput decode_program_input(const uint8_t* data, size_t size) {
  ProgramInput in;
  if (size >= 2 && data[0] == '#' && data[1] == '!')
    from_text(std::string(reinterpret_cast<const char*>(data), size), in);
  else
    from_bytes(data, size, in);
  return in;
}

}  // namespace fuzz
