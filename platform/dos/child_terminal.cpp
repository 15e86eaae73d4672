// A child's terminal on the text screen: libvterm's cells drawn with the text mode's 16 colours in
// code page 850, and PC key words handed to libvterm's keyboard as a terminal's bytes.
#include "platform/dos/child_terminal.h"

#include <vterm.h>

#include <algorithm>

#include "platform/bios/textscreen.h"
#include "platform/dos/cp850.h"

namespace pc {
namespace {

// The text mode's 16 colours as the DAC shows them (the EGA levels 00, 55, AA, FF).
constexpr uint8_t kRgb[16][3] = {{0, 0, 0},     {0, 0, 170},    {0, 170, 0},    {0, 170, 170},
                                 {170, 0, 0},   {170, 0, 170},  {170, 85, 0},   {170, 170, 170},
                                 {85, 85, 85},  {85, 85, 255},  {85, 255, 85},  {85, 255, 255},
                                 {255, 85, 85}, {255, 85, 255}, {255, 255, 85}, {255, 255, 255}};

}  // namespace

// Takes the entry with the smallest squared distance; the strict < keeps the lower index on a tie.
// (200, 0, 0) is 900 from entry 4 and 17,475 from entry 12, so it becomes 4.
uint8_t text_colour_of_rgb(uint8_t r, uint8_t g, uint8_t b) {
  int best = 0;
  long best_d = -1;
  for (int i = 0; i < 16; ++i) {
    const long dr = r - kRgb[i][0], dg = g - kRgb[i][1], db = b - kRgb[i][2];
    const long d = dr * dr + dg * dg + db * db;
    if (best_d < 0 || d < best_d) best = i, best_d = d;
  }
  return static_cast<uint8_t>(best);
}

// Its address goes to libvterm as the callbacks' user pointer, so it must stay put until
// vterm_free.
struct ChildTerminal::State {
  VTerm* vt = nullptr;
  VTermScreen* screen = nullptr;
  std::string sent;  // what vterm answered for a key (or a query of the child's)

  // c is a copy because the RGB conversion rewrites it in place. Indexed colours below 16 only
  // swap their red and blue bits (ANSI 1 becomes 4); the rest go by nearest RGB.
  uint8_t colour(VTermColor c, uint8_t otherwise) const {
    if (VTERM_COLOR_IS_DEFAULT_FG(&c) || VTERM_COLOR_IS_DEFAULT_BG(&c)) return otherwise;
    if (VTERM_COLOR_IS_INDEXED(&c) && c.indexed.idx < 16) return text_colour_of_ansi(c.indexed.idx);
    vterm_screen_convert_color_to_rgb(screen, &c);
    return text_colour_of_rgb(c.rgb.red, c.rgb.green, c.rgb.blue);
  }

  void draw(VTermRect r) const {
    for (int y = r.start_row; y < r.end_row; ++y)
      for (int x = r.start_col; x < r.end_col; ++x) {
        VTermScreenCell c{};
        if (!vterm_screen_get_cell(screen, VTermPos{y, x}, &c)) continue;
        uint8_t fg = colour(c.fg, 7), bg = colour(c.bg, 0);
        // Bold picks the bright half of the colours (7 becomes 15). It comes before the swap, so
        // bold reversed default text ends as 0 on 15, attribute F0h.
        if (c.attrs.bold && fg < 8) fg = static_cast<uint8_t>(fg | 8);
        if (c.attrs.reverse) std::swap(fg, bg);
        // An empty cell holds 0 and is drawn as a space. Only the first code point counts, so
        // combining marks are dropped.
        const int ch = c.chars[0] == 0 ? ' ' : cp850::from_unicode(c.chars[0]);
        text_set_cell(
            x, y,
            TextCell{static_cast<uint8_t>(ch < 0 ? '?' : ch), static_cast<uint8_t>(bg << 4 | fg)});
      }
  }
};

namespace {

int on_damage(VTermRect r, void* user) {
  static_cast<ChildTerminal::State*>(user)->draw(r);
  return 1;
}

int on_cursor(VTermPos pos, VTermPos, int, void*) {
  text_set_cursor(pos.col, pos.row);
  return 1;
}

// Appends, since one key's sequence may arrive in several pieces.
void on_output(const char* s, size_t len, void* user) {
  static_cast<ChildTerminal::State*>(user)->sent.append(s, len);
}

// Extended keys (character code 0) a terminal has a code for.
bool extended_key(uint8_t scan, VTermKey* k) {
  switch (scan) {
    case 0x48: *k = VTERM_KEY_UP; return true;
    case 0x50: *k = VTERM_KEY_DOWN; return true;
    case 0x4B: *k = VTERM_KEY_LEFT; return true;
    case 0x4D: *k = VTERM_KEY_RIGHT; return true;
    case 0x47: *k = VTERM_KEY_HOME; return true;
    case 0x4F: *k = VTERM_KEY_END; return true;
    case 0x49: *k = VTERM_KEY_PAGEUP; return true;
    case 0x51: *k = VTERM_KEY_PAGEDOWN; return true;
    case 0x52: *k = VTERM_KEY_INS; return true;
    case 0x53: *k = VTERM_KEY_DEL; return true;
    case 0x85: *k = static_cast<VTermKey>(VTERM_KEY_FUNCTION(11)); return true;
    case 0x86: *k = static_cast<VTermKey>(VTERM_KEY_FUNCTION(12)); return true;
    default:
      // F1 to F10 have consecutive scan codes: 3Bh gives 1, 44h gives 10.
      if (scan >= 0x3B && scan <= 0x44) {
        *k = static_cast<VTermKey>(VTERM_KEY_FUNCTION(scan - 0x3A));
        return true;
      }
      return false;
  }
}

}  // namespace

ChildTerminal::ChildTerminal() : s_(std::make_unique<State>()) {
  // What the console wrote before the child (the banner) stays, and the child goes on below.
  std::string seed;
  // The screen must be read before the reset below, which clears libvterm's own screen with the
  // drawing callbacks already in place. Only characters are kept, so the rows come back in the
  // default colours.
  for (int y = 0; y < kTextRows; ++y) {
    std::string line;
    // Codes below 20h are glyphs on the text screen but would act as controls in the seed, so they
    // become spaces.
    for (int x = 0; x < kTextCols; ++x)
      line += static_cast<char>(std::max<uint8_t>(text_cells()[y * kTextCols + x].ch, 0x20));
    // On a blank row find_last_not_of gives npos, and npos + 1 wraps to 0, so the whole line is
    // erased and the row skipped.
    line.erase(line.find_last_not_of(' ') + 1);
    if (!line.empty()) seed += "\x1b[" + std::to_string(y + 1) + ";1H" + cp850::to_utf8(line);
  }
  // The cursor move goes last, after the rows have moved it about; escape sequences count from 1.
  seed += "\x1b[" + std::to_string(text_cursor_y() + 1) + ";" +
          std::to_string(text_cursor_x() + 1) + "H";
  s_->vt = vterm_new(kTextRows, kTextCols);
  vterm_set_utf8(s_->vt, 1);
  vterm_output_set_callback(s_->vt, on_output, s_.get());
  s_->screen = vterm_obtain_screen(s_->vt);
  // Static because libvterm keeps the pointer rather than a copy.
  static const VTermScreenCallbacks callbacks = {on_damage, nullptr, on_cursor, nullptr,
                                                 nullptr,   nullptr, nullptr,   nullptr};
  vterm_screen_set_callbacks(s_->screen, &callbacks, s_.get());
  vterm_screen_reset(s_->screen, 1);
  output(seed.data(), seed.size());
}

// Frees the screen as well, which belongs to the VTerm.
ChildTerminal::~ChildTerminal() { vterm_free(s_->vt); }

void ChildTerminal::output(const char* bytes, size_t n) {
  vterm_input_write(s_->vt, bytes, n);
  // Passes any damage still held back to on_damage, so the cells are drawn before this returns.
  vterm_screen_flush_damage(s_->screen);
}

std::string ChildTerminal::key(uint16_t key_word) {
  // The keyboard calls below run on_output before they return, so sent then holds this key's
  // bytes.
  s_->sent.clear();
  const auto ch = static_cast<uint8_t>(key_word & 0xFF);
  const auto scan = static_cast<uint8_t>(key_word >> 8);
  VTermKey k = VTERM_KEY_NONE;
  // Enhanced keyboards report E0h instead of 0 for the separate cursor keys: 4800h and 48E0h are
  // both Up.
  if (ch == 0 || ch == 0xE0) {
    if (extended_key(scan, &k)) vterm_keyboard_key(s_->vt, k, VTERM_MOD_NONE);
  } else if (ch == '\r') {
    vterm_keyboard_key(s_->vt, VTERM_KEY_ENTER, VTERM_MOD_NONE);
  } else if (ch == '\b') {
    vterm_keyboard_key(s_->vt, VTERM_KEY_BACKSPACE, VTERM_MOD_NONE);
  } else if (ch == '\t') {
    vterm_keyboard_key(s_->vt, VTERM_KEY_TAB, VTERM_MOD_NONE);
  } else if (ch == 27) {
    vterm_keyboard_key(s_->vt, VTERM_KEY_ESCAPE, VTERM_MOD_NONE);
  } else if (ch < 0x20) {
    // Enter, backspace, tab and Esc are also below 20h, so they must be tested first. Ctrl+C,
    // 2E03h, sends the byte 03h.
    s_->sent.assign(1, static_cast<char>(ch));  // Ctrl+letter: the control character itself
  } else {
    // Character 82h is U+00E9, sent as the UTF-8 bytes C3h A9h.
    vterm_keyboard_unichar(s_->vt, cp850::to_unicode(ch), VTERM_MOD_NONE);
  }
  return s_->sent;
}

}  // namespace pc
