// The dialog utilities: the directory maker, the existence test, the input field and the
// message box.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/CD_EDIT.h"
#include "app/CD_INST.h"
#include "catalog_screen.h"
#include "cd_files_fixture.h"
#include "platform/devices/speaker.h"
#include "platform/dos/alloc.h"
#include "platform/dos/conio.h"
#include "platform/dos/dir.h"
#include "platform/host/pc_keys.h"
#include "ui_machine.h"

using namespace testing_support;
namespace fs = std::filesystem;

namespace {

// Milliseconds of the clock that passed with the speaker sounding 440 Hz.
int g_ms_tono = 0;
// Called by the machine's clock; the count is compared with milliseconds, so 50 calls with the
// tone on make one 50 ms beep. The 2 Hz margin accepts a tone that is close to 440 but not exact.
void cuenta_tono(uint64_t) {
  if (std::abs(pc::speaker_tone_hz() - 440.0) < 2.0) ++g_ms_tono;
}

class Utilidades : public ::testing::Test {
 protected:
  std::unique_ptr<UiMachine> m;
  void SetUp() override {
    // The old machine is destroyed before the new one is built; make_unique alone would construct
    // the second while the first still lived. This matters because MakeDir.Targets runs SetUp
    // again for each of its cases.
    m.reset();
    m = std::make_unique<UiMachine>();
    CD_INST_init();
    graphics_on();
    fondo(7);
    settextstyle(SMALL_FONT, HORIZ_DIR, 4);
    g_ms_tono = 0;
    pc::machine_add_clock_listener(cuenta_tono);
  }
  void TearDown() override {
    // Clears the allocation failure that a test may have set, so it does not carry over into the
    // next one.
    pc::alloc_fail_after(0, 0);
    m.reset();
  }
  uint64_t now_ms() const { return m->backend->now_us() / 1000; }
  std::string cur_dir(int drive) {  // 1 = A:
    // The starting "?" keeps a call that writes nothing from passing for the root directory, which
    // reads as an empty string.
    char d[80] = "?";
    getcurdir(drive, d);
    return d;
  }
  // Every directory under C:, as host paths relative to its root.
  std::vector<std::string> dirs_c() {
    std::vector<std::string> out;
    for (const auto& e : fs::recursive_directory_iterator(m->c.path()))
      if (e.is_directory()) out.push_back(fs::relative(e.path(), m->c.path()).generic_string());
    // Directory iteration has no fixed order, so the list is sorted for comparison. The order is
    // by byte value, with capitals first: "OTRO" comes before "juegos", and the expected lists are
    // written that way.
    std::sort(out.begin(), out.end());
    return out;
  }
  static std::vector<uint8_t> screen() {
    return {pc::vga_framebuffer(), pc::vga_framebuffer() + 640 * 480};
  }
};

// --- make_dir ---------------------------------------------------------------------------------

// Starts on E: in E:\DATOS, with C:\OTRO as C:'s current directory.
class MakeDir : public Utilidades {
 protected:
  void SetUp() override {
    Utilidades::SetUp();
    fs::create_directory(m->cd / "DATOS");
    fs::create_directory(m->c / "OTRO");
    ASSERT_EQ(dos::chdir("DATOS"), 0);
    // Changing C:'s directory does not make C: the current drive, which the next check confirms.
    // getdisk counts from 0 for A:, so 4 is E:, while getcurdir counts from 1, so cur_dir(3) is C:
    // and cur_dir(5) is E:.
    ASSERT_EQ(dos::chdir("C:\\OTRO"), 0);
    ASSERT_EQ(getdisk(), 4);
  }
};

// Success leaves C: at its root, whatever its directory was before. A target refused on its form
// leaves C: in OTRO with nothing made: ABCDEFGHI.TXT has 9 + 1 + 3 = 13 characters, one over the
// limit, and even JUEGOS is not created. A name that only DOS refuses, such as A+B, is met during
// the walk, so JUEGOS stays and C: is left inside it.
TEST_F(MakeDir, Targets) {
  struct Case {
    const char* what;
    const char* target;
    std::vector<std::string> before;  // made under C: first, besides OTRO
    int want;
    std::vector<std::string> after;  // every directory of C: afterwards
    const char* c_dir;               // C:'s current directory afterwards
  } cases[] = {
      {"both missing, typed in lower case",
       "c:\\juegos\\nuevo",
       {},
       1,
       {"JUEGOS", "JUEGOS/NUEVO", "OTRO"},
       ""},
      {"the first exists in its own spelling",
       "C:\\JUEGOS\\NUEVO",
       {"juegos"},
       1,
       {"OTRO", "juegos", "juegos/NUEVO"},
       ""},
      {"all there already", "C:\\OTRO", {}, 1, {"OTRO"}, ""},
      {"a name of 8 + dot + 3",
       "C:\\JUEGOS\\ABCDEFGH.TXT",
       {},
       1,
       {"JUEGOS", "JUEGOS/ABCDEFGH.TXT", "OTRO"},
       ""},
      {"ends in a backslash", "C:\\JUEGOS\\NUEVO\\", {}, 0, {"OTRO"}, "OTRO"},
      {"the root alone", "C:\\", {}, 0, {"OTRO"}, "OTRO"},
      {"unknown drive", "Q:\\JUEGOS", {}, 0, {"OTRO"}, "OTRO"},
      {"no drive letter", "?:\\JUEGOS", {}, 0, {"OTRO"}, "OTRO"},
      {"a component of 13: nothing made, not even the first",
       "C:\\JUEGOS\\ABCDEFGHI.TXT",
       {},
       0,
       {"OTRO"},
       "OTRO"},
      {"a drive letter only", "C", {}, 0, {"OTRO"}, "OTRO"},
      {"drive and colon", "C:", {}, 0, {"OTRO"}, "OTRO"},
      {"empty", "", {}, 0, {"OTRO"}, "OTRO"},
      {"a name DOS refuses: what was made stays, the walk stops there",
       "C:\\JUEGOS\\A+B\\C",
       {},
       0,
       {"JUEGOS", "OTRO"},
       "JUEGOS"},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    // Rebuilds the machine for each case, so directories made by one do not show in the next.
    TearDown();
    SetUp();
    // Made through the host's file system, so the lower-case spelling is kept; the result must
    // reuse juegos and not add a second JUEGOS beside it.
    for (const auto& d : k.before) fs::create_directories(m->c / d);
    char target[100];
    std::strcpy(target, k.target);
    EXPECT_EQ(make_dir(target), k.want);
    EXPECT_EQ(dirs_c(), k.after);
    EXPECT_EQ(cur_dir(3), k.c_dir);
    EXPECT_EQ(getdisk(), 4) << "the drive at entry stays current";
    EXPECT_EQ(cur_dir(5), "DATOS");
  }
}

// Here the target is on the current drive, so returning to the drive at entry must not bring back
// the old directory: C: ends at its root instead of OTRO. The relative name at the end is found
// only because of that.
TEST_F(MakeDir, OnTheCurrentDriveItEndsAtItsRoot) {
  setdisk(2);
  char target[] = "C:\\JUEGOS\\NUEVO";
  EXPECT_EQ(make_dir(target), 1);
  EXPECT_EQ(getdisk(), 2);
  EXPECT_EQ(cur_dir(3), "");
  char relativo[] = "JUEGOS\\NUEVO";
  EXPECT_EQ(file_exists(relativo), 1);
}

TEST_F(MakeDir, TargetsOfEightyCharactersOrMoreAreRefused) {
  std::string t79 = "C:\\";
  // The length is 3 for the drive and root, 8 x 9 = 72 for the eight names with their backslashes,
  // and 4 for ABCD: 79 in all. One more letter makes 80, and each component is still a valid name,
  // so only the total length can be the reason for refusal.
  for (int n = 0; n < 8; ++n) t79 += "AAAAAAAA\\";
  t79 += "ABCD";
  ASSERT_EQ(t79.size(), 79u);
  const std::string t80 = t79 + "E";
  std::string t200 = "C:\\B";
  while (t200.size() < 200) t200 += "\\B";

  // The refused targets go first, while OTRO is still the only directory, so anything made by
  // mistake shows up.
  for (const std::string& t : {t80, t200}) {
    // A writable copy of exactly the text and its terminating zero, as make_dir takes a char
    // pointer.
    std::vector<char> target(t.begin(), t.end());
    target.push_back(0);
    EXPECT_EQ(make_dir(target.data()), 0) << t.size();
    EXPECT_EQ(dirs_c(), std::vector<std::string>{"OTRO"}) << t.size();
    EXPECT_EQ(cur_dir(3), "OTRO");
  }
  std::vector<char> target(t79.begin(), t79.end());
  target.push_back(0);
  EXPECT_EQ(make_dir(target.data()), 1);
  std::string deepest = m->c.path();
  for (int n = 0; n < 8; ++n) deepest += "/AAAAAAAA";
  EXPECT_TRUE(fs::is_directory(deepest + "/ABCD"));
  EXPECT_EQ(cur_dir(3), "");
}

// --- file_exists ------------------------------------------------------------------------------

TEST_F(Utilidades, FileExists) {
  write_file(m->c / "LEEME.TXT", "hola");
  write_file(m->c / "JUEGOS/DENTRO.DAT", "x");
  write_file(m->cd / "DATOS/CD_D01.DAT", "x");
  // Gives C: a directory of its own while E: stays current. C:DENTRO.DAT is then looked up in
  // C:\JUEGOS, although a bare LEEME.TXT from E: is looked up in E:'s root and not found.
  ASSERT_EQ(dos::chdir("C:\\JUEGOS"), 0);
  struct Case {
    const char* name;
    bool on_c;  // C: is the current drive (else E: at its root)
    int want;
  } cases[] = {
      {"C:\\LEEME.TXT", false, 1},
      {"c:\\leeme.txt", false, 1},
      {"C:\\JUEGOS", false, 1},
      {"C:\\NADA.TXT", false, 0},
      {"C:\\NO\\LEEME.TXT", false, 0},
      {"Q:\\LEEME.TXT", false, 0},
      {"DATOS\\CD_D01.DAT", false, 1},
      {"LEEME.TXT", false, 0},
      {"C:DENTRO.DAT", false, 1},
      {"DENTRO.DAT", true, 1},
      {"LEEME.TXT", true, 0},
      {"..\\LEEME.TXT", true, 1},
      {"\\LEEME.TXT", true, 1},
      {"DATOS\\CD_D01.DAT", true, 0},
      {"", false, 0},
      {"C:", false, 0},  // they name no file
  };
  for (const auto& k : cases) {
    // The drive is set anew for each case, so the result does not depend on the order of the
    // table. Each drive keeps its own current directory across the switch.
    setdisk(k.on_c ? 2 : 4);
    char name[40];
    std::strcpy(name, k.name);
    EXPECT_EQ(file_exists(name), k.want) << k.name << (k.on_c ? " from C:\\JUEGOS" : " from E:\\");
  }
}

// --- InputCadenaG_T4 --------------------------------------------------------------------------

// Keys as typed: \b Backspace, \r Enter, \x1b Esc, \x01 the Left arrow (an extended key).
void teclea(const std::string& keys) {
  // ch is unsigned so that \xA4 arrives as 164 and not as a negative value. The arrow is pushed as
  // a scan code with character 0, which marks an extended key.
  for (unsigned char ch : keys)
    ASSERT_TRUE(pc::kbd_push(ch == 1 ? pc::key_word(pc::kScanLeft, 0) : pc::key_for_char(ch)));
}

// Both edges are inclusive, so the field is 213 pixels wide and 12 high, the height of one text
// row.
constexpr int X0 = 215, Y0 = 243, X1 = 427, Y1 = 254;

// The result is the length before trailing blanks are dropped: "ab" and two blanks return 4 while
// the string becomes "ab", and three blanks return 3 with an empty string. A rejected key costs
// one beep and editing goes on: in "1a2 -3" the letter, the blank and the minus beep three times
// and 123 remains.
TEST_F(Utilidades, InputFieldKeys) {
  struct Case {
    const char* what;
    const char* given;
    int numalp, lmax;
    const char* keys;
    const char* want;
    int result;
    int beeps;
  } cases[] = {
      {"Esc ends it silently", "", 0, 35, "abc\x1b", "abc", 3, 0},
      {"Enter ends it with a beep", "", 0, 35, "abc\r", "abc", 3, 1},
      {"an extended key ends it with a beep", "", 0, 35, "ab\x01", "ab", 2, 1},
      {"editing goes on at the end of the text given", "C:\\", 0, 35, "JUEGOS\x1b", "C:\\JUEGOS", 9,
       0},
      {"Backspace takes the last character", "", 0, 35, "abx\bc\x1b", "abc", 3, 0},
      {"Backspace into the text given", "C:\\J", 0, 35, "\b\b\x1b", "C:", 2, 0},
      {"Backspace on an empty text beeps", "", 0, 35, "\ba\x1b", "a", 1, 1},
      {"digits only: the rest beeps", "", 1, 35, "1a2 -3\x1b", "123", 3, 3},
      {"the text full: a character only beeps", "", 0, 3, "abcd\x1b", "abc", 3, 1},
      {"given full: a key beeps, Backspace works", "abc", 0, 3, "d\bx\x1b", "abx", 3, 1},
      {"trailing blanks dropped, counted in the result", "", 0, 35, "ab  \x1b", "ab", 4, 0},
      {"inner blanks stay", "", 0, 35, "a b \x1b", "a b", 4, 0},
      {"blanks only become empty", "", 0, 35, "   \r", "", 3, 1},
      {"code page 850 up to 254; 255 and control codes beep", "", 0, 35, "\xA4\xFE\xFF\t\x1b",
       "\xA4\xFE", 2, 2},
      {"keys typed after the end are dropped", "", 0, 35, "ab\rcd\x1b", "ab", 2, 1},
  };
  for (const auto& k : cases) {
    SCOPED_TRACE(k.what);
    g_ms_tono = 0;
    char s[40];
    std::strcpy(s, k.given);
    // All keys are queued before the call. Each sequence therefore has to contain one that ends
    // the input, or the field would go on waiting.
    teclea(k.keys);
    EXPECT_EQ(InputCadenaG_T4(s, k.numalp, k.lmax, 241, 240, X0, Y0, X1, Y1, 0), k.result);
    EXPECT_STREQ(s, k.want);
    // The counter gains one per millisecond of tone, so three beeps must give 150; a beep cut
    // short or drawn out fails as well as a missing one.
    EXPECT_EQ(g_ms_tono, 50 * k.beeps) << "beeps of 50 ms at 440 Hz";
    EXPECT_FALSE(pc::speaker_on());
    EXPECT_EQ(kbhit(), 0) << "nothing left for the caller";
  }
}

// Where the cursor colours and the text stand inside the field; everything else there is cf
// and the screen around the field is untouched.
struct Campo {
  // Pixel counts: n250 and n4 for the two cursor colours, texto for the text colour 241, ajenos
  // for any other colour inside the field except its background 240, and fuera for pixels of the
  // border around it that are no longer 7.
  int n250 = 0, n4 = 0, texto = 0, ajenos = 0, fuera = 0;
  int l = 640, t = 480, r = -1, b = -1;  // the cursor's pixels
};
// Looks two pixels beyond the field on each side, enough to notice drawing that runs over its
// edge. The cursor's bounding box starts inside out and stays so when no cursor is seen.
Campo mira(int x0, int y0, int x1, int y1) {
  Campo c;
  for (int y = y0 - 2; y <= y1 + 2; ++y)
    for (int x = x0 - 2; x <= x1 + 2; ++x) {
      const uint8_t v = px(x, y);
      if (x < x0 || x > x1 || y < y0 || y > y1) {
        c.fuera += v != 7;
        continue;
      }
      if (v == 250 || v == 4) {
        (v == 250 ? c.n250 : c.n4)++;
        c.l = std::min(c.l, x), c.t = std::min(c.t, y);
        c.r = std::max(c.r, x), c.b = std::max(c.b, y);
      } else if (v == 241) {
        ++c.texto;
      } else if (v != 240) {
        ++c.ajenos;
      }
    }
  return c;
}

// The limit is 4 characters. The cursor has colour 250 with room for two more, colour 4 with room
// for one, and is absent when the text is full; Backspace from "abcd" to "abc" brings it back in
// colour 4.
TEST_F(Utilidades, InputFieldDrawsTheCursorWhileThereIsRoom) {
  // Row 1 of a taller box: the text's top 12 pixels below the box's, the block cursor's rows 4
  // to 8 of the font's cell.
  const int y1 = 270, ytxt = Y0 + 12;
  char s[8] = "ab";
  struct Paso {
    const char* key;
    const char* text;  // the text on screen before the key
    int colour;        // the cursor's colour, 0 for none
  } pasos[] = {{"c", "ab", 250}, {"d", "abc", 4}, {"\b", "abcd", 0}, {"\x1b", "abc", 4}};
  Campo vistos[4];
  uint64_t t = now_ms();
  for (int i = 0; i < 4; ++i) {
    t += 5;
    // These callbacks run later, while InputCadenaG_T4 waits for keys. Each looks first and types
    // afterwards, so picture i shows the effect of the key before it. i is captured by value
    // because the loop has ended by then; the arrays captured by reference are still alive.
    m->backend->at_ms(t, [&, i] {
      vistos[i] = mira(X0, Y0, X1, y1);
      teclea(pasos[i].key);
    });
  }
  InputCadenaG_T4(s, 0, 4, 241, 240, X0, Y0, X1, y1, 1);
  EXPECT_STREQ(s, "abc");
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(pasos[i].text);
    const Campo& c = vistos[i];
    EXPECT_EQ(c.fuera, 0);
    EXPECT_EQ(c.ajenos, 0);
    EXPECT_GT(c.texto, 10);
    // The block is 5 x 5 = 25 pixels: columns x to x + 4 and rows 4 to 8 of the text cell, here
    // 259 to 263.
    EXPECT_EQ(c.n250, pasos[i].colour == 250 ? 25 : 0);
    EXPECT_EQ(c.n4, pasos[i].colour == 4 ? 25 : 0);
    if (pasos[i].colour) {
      // The cursor stands just after the text, so its left edge is the field's edge plus the
      // text's width in the current font.
      const int x = X0 + textwidth(pasos[i].text);
      EXPECT_EQ(c.l, x);
      EXPECT_EQ(c.r, x + 4);
      EXPECT_EQ(c.t, ytxt + 4);
      EXPECT_EQ(c.b, ytxt + 8);
    }
  }
  // At the end: the text alone, from the field's left edge and its row down.
  const Campo fin = mira(X0, Y0, X1, y1);
  EXPECT_EQ(fin.n250 + fin.n4 + fin.ajenos + fin.fuera, 0);
  int l = 640, top = 480;
  for (int y = Y0; y <= y1; ++y)
    for (int x = X0; x <= X1; ++x)
      if (px(x, y) == 241) l = std::min(l, x), top = std::min(top, y);
  // The text may begin one pixel in from the edge and a few rows below the top of its cell, since
  // the glyphs need not fill it.
  EXPECT_LE(l, X0 + 1);
  EXPECT_GE(top, ytxt);
  EXPECT_LE(top, ytxt + 4);
}

TEST_F(Utilidades, InputFieldGivenFullShowsNoCursor) {
  char s[8] = "1234";
  Campo al_entrar;
  // Taken before any key is typed, so the picture shows what the field draws on entry. The Esc
  // that follows lets the call return.
  m->backend->at_ms(now_ms() + 5, [&] {
    al_entrar = mira(X0, Y0, X1, Y1);
    teclea("\x1b");
  });
  InputCadenaG_T4(s, 1, 4, 241, 240, X0, Y0, X1, Y1, 0);
  EXPECT_EQ(al_entrar.n250 + al_entrar.n4, 0);
  EXPECT_GT(al_entrar.texto, 10);
}

// --- Muestra_Mensaje --------------------------------------------------------------------------

// A picture over and around the box's rectangle, so that a piece put back out of place shows.
void dibujo() {
  // Colours run from 0 to 239 and so differ from the box's outline, 240: (200, 240) gives 2120 %
  // 240 = 200. Neighbours differ by 7 across and 3 down, modulo 240, so a piece put back one pixel
  // off in either direction does not match.
  for (int y = 190; y < 290; ++y)
    for (int x = 180; x < 460; ++x) putpixel(x, y, (x * 7 + y * 3) % 240);
}

bool solo_dentro_de_la_caja(const std::vector<uint8_t>& antes, const std::vector<uint8_t>& ahora,
                            int& cambiados) {
  // True when each changed pixel lies in the box's rectangle, 200 to 440 by 212 to 267. On false
  // the count is incomplete, as the scan stops at the first pixel outside.
  cambiados = 0;
  for (int y = 0; y < 480; ++y)
    for (int x = 0; x < 640; ++x)
      if (antes[y * 640 + x] != ahora[y * 640 + x]) {
        if (x < 200 || x > 440 || y < 212 || y > 267) return false;
        ++cambiados;
      }
  return true;
}

TEST_F(Utilidades, MessageClosedByAKeyPutsTheScreenBackAndLeavesTheKey) {
  for (int id : {113, 114, 115}) {
    SCOPED_TRACE(id);
    dibujo();
    const auto antes = screen();
    std::vector<uint8_t> durante;
    m->backend->at_ms(now_ms() + 5, [&] {
      // The picture has to be taken before the key is pushed, because the key closes the box.
      durante = screen();
      pc::kbd_push(pc::key_for_char('x'));
    });
    char file[] = "ZUMBEL.IMG";
    EXPECT_EQ(Muestra_Mensaje(id, file), 1);
    int cambiados = 0;
    // An empty vector would mean that the callback never ran; the comparisons and the index below
    // need a full screen.
    ASSERT_FALSE(durante.empty());
    EXPECT_TRUE(solo_dentro_de_la_caja(antes, durante, cambiados));
    // The rectangle has 241 x 56 = 13496 pixels, so most of them must have changed.
    EXPECT_GT(cambiados, 10000) << "the box stood over the rectangle";
    EXPECT_EQ(durante[240 * 640 + 200], 240) << "its outline";
    EXPECT_EQ(screen(), antes);
    ASSERT_EQ(pc::kbd_count(), 1);
    // Reading the key also empties the buffer for the next id, whose box would otherwise find it
    // waiting.
    EXPECT_EQ(getch(), 'x');
  }
}

TEST_F(Utilidades, MessageClosedByAClickWaitsForTheRelease) {
  PunteroRaton = 100;
  inicializa_raton_grafico(0, 0, 618, 460);
  // Gives the four pointer frames a solid colour, so a pointer left on the screen shows in the
  // final comparison.
  for (uint8_t* f : {P_Raton1, P_Raton2, P_Raton3, P_Raton4}) std::memset(f, 12, kFrameRaton);
  dibujo();
  const auto antes = screen();
  const uint64_t t0 = now_ms();
  // The press comes at 5 ms inside the box and the release at 200 ms. Returning no earlier than
  // the release shows that the press alone does not end the call, so the caller does not see a
  // button still held down.
  m->backend->at_ms(t0 + 5, [] {
    pc::mouse_host_move(300, 240);
    pc::mouse_host_buttons(pc::kMouseLeft);
  });
  m->backend->at_ms(t0 + 200, [] { pc::mouse_host_buttons(0); });
  char file[] = "ZUMBEL.IMG";
  EXPECT_EQ(Muestra_Mensaje(115, file), 1);
  EXPECT_GE(now_ms(), t0 + 200);
  EXPECT_EQ(screen(), antes) << "box and pointer gone";
  EXPECT_EQ(kbhit(), 0);
}

// Without memory for the picture under the box nothing can be put back, so nothing is drawn and
// the result is -1 instead of 1. The wait for a key and the key left in the buffer are the same as
// with the box.
TEST_F(Utilidades, MessageWithoutMemoryWaitsAndDrawsNothing) {
  dibujo();
  const auto antes = screen();
  std::vector<uint8_t> durante;
  const uint64_t t0 = now_ms();
  m->backend->at_ms(t0 + 30, [&] {
    durante = screen();
    pc::kbd_push(pc::key_for_char('x'));
  });
  // The argument is how many allocations still succeed, so 0 makes the very first one fail.
  pc::alloc_fail_after(0);
  char file[] = "ZUMBEL.IMG";
  EXPECT_EQ(Muestra_Mensaje(113, file), -1);
  EXPECT_GE(now_ms(), t0 + 30) << "the same wait for a key";
  // If the callback had not run, durante would be empty and this would fail too.
  EXPECT_EQ(durante, antes);
  EXPECT_EQ(screen(), antes);
  ASSERT_EQ(pc::kbd_count(), 1);
  EXPECT_EQ(getch(), 'x');
}

// --- Init_Install ------------------------------------------------------------------------------

using InstalarDeathTest = CatalogScreen;

TEST_F(InstalarDeathTest, NoHeapForTheDialogsPiecesEndsWithExit5) {
  open_screen(catalog(numbered(1)));
  fs::create_directories(m->cd / "D");
  std::strcpy(CD_in2.Dir_P, "E:\\D");
  CD_in2.Alt_Install.Usar_XCopy = 1;
  // EXPECT_EXIT matches its pattern against the child's error output, so the program's messages
  // have to be echoed for the text to be found.
  m->backend->echo = true;
  // The statement runs in a child process. Setting the failure inside it keeps both the failing
  // heap and the exit away from the test program itself. Two allocations succeed and the third
  // fails, so the dialog gives up when it already holds some of its pieces.
  EXPECT_EXIT(
      {
        pc::alloc_fail_after(2);  // the third piece
        Init_Install(1);
      },
      ::testing::ExitedWithCode(5), "\n\rSALIENDO\n\rImposible encontrar 18Kbytes en el Heap");
}

}  // namespace
