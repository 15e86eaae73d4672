// Choosing a button by hot key or click, the waits, and the animated pointer they draw.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "platform/dos/alloc.h"
#include "platform/dos/conio.h"
#include "platform/host/pc_keys.h"
#include "ui_machine.h"
#include "video/SUPERVGA.h"

using namespace testing_support;

namespace {

// All 307200 bytes of video memory must match, so a single pixel left by the pointer makes this
// false.
bool pantalla_toda(uint8_t c) {
  const uint8_t* fb = pc::vga_framebuffer();
  return std::all_of(fb, fb + 640 * 480, [c](uint8_t v) { return v == c; });
}

// The tests call boot themselves instead of using SetUp, because some restart the machine for each
// case and one needs it without a mouse. The members are public because the case tables reach them
// through a Sequence reference, which protected access would not allow from a derived test.
class Sequence : public ::testing::Test {
 public:
  std::unique_ptr<UiMachine> m;
  void boot(bool mouse = true) {
    // The old machine has to be gone before the new one is built; the assignment alone would
    // construct the second while the first still lived and then tear the first down after it.
    m.reset();
    m = std::make_unique<UiMachine>(mouse);
    graphics_on();
    fondo(7);
    // 100 selects the animated pointer and must be set before the initialisation. The frames are
    // painted only afterwards, and a frame pointer may be null.
    PunteroRaton = 100;
    inicializa_raton_grafico(0, 0, 618, 460);
    uint8_t* marcos[4] = {P_Raton1, P_Raton2, P_Raton3, P_Raton4};
    for (int n = 0; n < 4; ++n)
      if (marcos[n]) {
        std::memset(marcos[n], 10 + n + 1, kFrameRaton);  // frame n + 1 is colour 11 + n
        marcos[n][0] = 253;                               // its top-left pixel transparent
      }
    True_Push = 1;
  }
  // Sequence 1 of its own: overlapping buttons, two with the same hot key, one without any.
  void set_de_prueba() {
    // Rows come before columns. Button 1 covers columns 100 to 150 and rows 100 to 130, button 2
    // columns 140 to 200 and rows 120 to 160, so a click at (145, 125) falls in both.
    const Make_Boton b[] = {
        {100, 100, 130, 150, 253, 255, 254, 2, 1, 'A', 0},   // 1: hot key A
        {120, 140, 160, 200, 253, 255, 254, 2, 1, 0, 0x20},  // 2: Alt+D, overlaps 1
        {100, 300, 130, 350, 253, 255, 254, 2, 2, 0, 0x20},  // 3: Alt+D again
        {400, 400, 430, 450, 253, 255, 254, 2, 1, 0, 0},     // 4: no hot key
        {200, 100, 230, 150, 253, 255, 254, 2, 1, 0xA0, 0},  // 5: a code above 127
    };
    // The set in use is released before the globals are pointed at the new blocks.
    Libera_Memoria();
    n_Botones_Secuencia = static_cast<int16_t*>(farmalloc(sizeof(int16_t)));
    Botones = static_cast<Make_Boton*>(farmalloc(sizeof b));
    n_Botones_Secuencia[0] = 5;
    std::memcpy(Botones, b, sizeof b);
    Secuencias = 0;
    memoria_asignada = 1;
    Imprime_Secuencia(1);
  }
  uint64_t now_ms() const { return m->backend->now_us() / 1000; }
  // Presses at once and schedules the release on the machine's own clock, so the button comes up
  // only while the code under test lets that time pass.
  void click(int x, int y, uint8_t buttons, uint64_t hold_ms) {
    pc::mouse_host_move(x, y);
    pc::mouse_host_buttons(buttons);
    m->backend->at_ms(now_ms() + hold_ms, [] { pc::mouse_host_buttons(0); });
  }
};

// A positive result is the number of the chosen button, 0 a click outside them all, -1 an extended
// key without a button, and -2 an ordinary key left in the buffer.
TEST_F(Sequence, ResultsOfKeysAndClicks) {
  struct Case {
    const char* what;
    std::function<void(Sequence&)> input;
    int want;
    int next_key;     // what the caller's next getch gives, -1 for nothing waiting
    bool still_held;  // the result came while a mouse button is still down
  } cases[] = {
      {"hot key, lower case typed", [](Sequence&) { pc::kbd_push(pc::key_word(pc::kScanA, 'a')); },
       1, -1, false},
      {"first of two equal hot keys", [](Sequence&) { pc::kbd_push(pc::key_word(0x20, 0)); }, 2, -1,
       false},
      {"unmatched extended key", [](Sequence&) { pc::kbd_push(pc::key_word(0x2D, 0)); }, -1, 0x2D,
       false},
      {"ordinary key", [](Sequence&) { pc::kbd_push(pc::key_word(pc::kScanZ, 'z')); }, -2, 'z',
       false},
      {"code above 127 never matches", [](Sequence&) { pc::kbd_push(pc::key_word(0, 0xA0)); }, -2,
       0xA0, false},
      {"click inside", [](Sequence& s) { s.click(420, 410, pc::kMouseLeft, 40); }, 4, -1, false},
      {"click on overlap: first in order",
       [](Sequence& s) { s.click(145, 125, pc::kMouseLeft, 40); }, 1, -1, false},
      {"right click", [](Sequence& s) { s.click(320, 110, pc::kMouseRight, 40); }, 3, -1, false},
      {"click outside", [](Sequence& s) { s.click(600, 20, pc::kMouseLeft, 500); }, 0, -1, true},
      {"key and click together: mouse",
       [](Sequence& s) {
         pc::kbd_push(pc::key_word(pc::kScanZ, 'z'));
         s.click(420, 410, pc::kMouseLeft, 40);
       },
       4, 'z', false},
  };
  // Without memory for the pressed face the look falls back to the bevel: the results stay.
  for (bool face_memory : {true, false})
    for (const auto& k : cases) {
      SCOPED_TRACE(std::string(k.what) + (face_memory ? "" : ", no memory for the face"));
      boot();
      set_de_prueba();
      k.input(*this);
      const uint64_t start = now_ms();
      // Armed only after set_de_prueba, whose own allocations must succeed, and ended before the
      // checks.
      if (!face_memory) pc::alloc_fail_after(0, 1000);
      EXPECT_EQ(Comprueba_Secuencia(1), k.want);
      pc::alloc_fail_after(0, 0);
      EXPECT_EQ(pc::mouse_host_buttons_held() != 0, k.still_held);
      // The outside click is held for 500 ms, so a return within 20 ms shows that the release was
      // not waited for.
      if (k.still_held) {
        EXPECT_LT(now_ms() - start, 20u) << "no wait for the release";
      }
      // For the extended key, getch gives 0x2D straight away: its leading 0 has already been read
      // by Comprueba_Secuencia.
      if (k.next_key >= 0) {
        ASSERT_EQ(pc::kbd_count(), 1);
        EXPECT_EQ(getch(), k.next_key);
      }
      EXPECT_EQ(pc::kbd_count(), 0);
      EXPECT_EQ(Push, 0);
      EXPECT_EQ(arrow, nullptr);
    }
}

TEST_F(Sequence, ChosenButtonIsShownPressedUntilReleased) {
  boot();
  set_de_prueba();
  // Button 4: (400, 400)-(450, 430), bevel 2, style 1: its face at 403, 403 at rest.
  putpixel(403, 403, 30);
  click(420, 410, pc::kMouseLeft, 60);
  uint8_t while_held = 0, rest_while_held = 0;
  // Sampled at 50 ms, before the release at 60, because by the time Comprueba_Secuencia returns
  // the button is back at rest.
  m->backend->at_ms(now_ms() + 50, [&] {
    while_held = px(404, 404);       // the face moved by one down and right
    rest_while_held = px(401, 415);  // the lit strip shaded
  });
  EXPECT_EQ(Comprueba_Secuencia(1), 4);
  EXPECT_EQ(while_held, 30);
  EXPECT_EQ(rest_while_held, 254);
  EXPECT_EQ(px(403, 403), 30);
  EXPECT_EQ(px(401, 415), 255);
}

TEST_F(Sequence, HotKeyPressesForFiftyMilliseconds) {
  boot();
  set_de_prueba();
  pc::kbd_push(pc::key_word(pc::kScanA, 'A'));
  const uint64_t start = now_ms();
  EXPECT_EQ(Comprueba_Secuencia(1), 1);
  // The upper bound matters too: with no mouse button to wait for, the press lasts its 50 ms and
  // little more.
  EXPECT_GE(now_ms() - start, 50u);
  EXPECT_LT(now_ms() - start, 60u);
}

TEST_F(Sequence, WithoutMouseOnlyKeysCount) {
  boot(false);
  EXPECT_EQ(raton, 0);
  set_de_prueba();
  // The left button goes down over button 4 and stays down. Without a mouse this must count for
  // nothing, so the result is 2, from the key that comes 30 ms later, and not 4.
  pc::mouse_host_move(420, 410);
  pc::mouse_host_buttons(pc::kMouseLeft);
  m->backend->at_ms(now_ms() + 30, [] { pc::kbd_push(pc::key_word(0x20, 0)); });
  EXPECT_EQ(Comprueba_Secuencia(1), 2);
}

TEST_F(Sequence, WaitResultNamesTheButtonsDown) {
  struct Case {
    uint8_t buttons;
    int want;
  } cases[] = {{pc::kMouseRight, 1}, {pc::kMouseLeft, 2}, {pc::kMouseLeft | pc::kMouseRight, 3}};
  // Right counts 1 and left 2, so both together give 3. The buttons stay down through both waits,
  // so the second function must give the same answer with the arrow pointer selected.
  for (const auto& k : cases) {
    boot();
    pc::mouse_host_buttons(k.buttons);
    EXPECT_EQ(Espera_Tecla_o_Raton(), k.want);
    PunteroRaton = 1;
    EXPECT_EQ(Espera_TeclaRaton(), k.want);
    pc::mouse_host_buttons(0);
  }
}

TEST_F(Sequence, AnimatedPointerStepsOnEachMoveAndLeavesNoTrace) {
  boot();
  // The start-up leaves the stored x at half the driver's, so the wait draws at once.
  EXPECT_EQ(x_raton, 25);
  std::vector<int> frames;
  std::vector<uint8_t> corners;
  const uint64_t t0 = now_ms();
  auto sample = [&](int x, int y) {
    // Frame n was filled with colour 10 + n, so taking 10 away gives the frame number. The corner
    // is sampled apart because it is the transparent pixel.
    frames.push_back(px(x + 5, y + 5) - 10);
    corners.push_back(px(x, y));
  };
  m->backend->at_ms(t0 + 5, [&] { sample(50, 50); });
  // One move every 10 ms, each sampled 5 ms later when the wait has had time to draw it. x is
  // captured by value because the calls run after the loop has ended.
  for (int i = 1; i <= 14; ++i) {
    const int x = 50 + 30 * i;
    m->backend->at_ms(t0 + 10 * i, [x] { pc::mouse_host_move(x, 50); });
    m->backend->at_ms(t0 + 10 * i + 5, [&, x] { sample(x, 50); });
  }
  m->backend->at_ms(t0 + 200, [] { pc::kbd_push(pc::key_word(pc::kScanZ, 'z')); });
  EXPECT_EQ(Espera_Tecla_o_Raton(), 0);
  // Fifteen samples: the first drawing and 14 moves. The frames run up to 4 and back down to 1,
  // two samples each, with three at the turn.
  const std::vector<int> want = {1, 1, 2, 2, 3, 3, 4, 4, 4, 3, 3, 2, 2, 1, 1};
  EXPECT_EQ(frames, want);
  for (uint8_t c : corners) EXPECT_EQ(c, 7) << "the transparent pixel shows the screen";
  EXPECT_TRUE(pantalla_toda(7)) << "the pointer is removed when the wait ends";
  EXPECT_EQ(x_raton, 50 + 30 * 14);
  EXPECT_EQ(pc::kbd_count(), 1) << "the key is left for the caller";
  // The key must be taken out, or the next wait would end at once.
  getch();

  // A wait that sees no movement draws no pointer.
  bool clean_during_wait = false;
  // Looked at 10 ms before the key arrives, while the wait is still running; the screen afterwards
  // would not tell a pointer drawn and removed from none at all.
  m->backend->at_ms(now_ms() + 30, [&] { clean_during_wait = pantalla_toda(7); });
  m->backend->at_ms(now_ms() + 40, [] { pc::kbd_push(pc::key_word(pc::kScanZ, 'z')); });
  EXPECT_EQ(Espera_Tecla_o_Raton(), 0);
  EXPECT_TRUE(clean_during_wait);
  getch();
}

TEST_F(Sequence, PointerAtTheLowestRowIsSavedAndRestoredWithinTheScreen) {
  boot();
  // Neighbouring pixels differ in this pattern, so a background restored one row or column out of
  // place would show, which a plain fill would hide.
  for (int y = 440; y < 480; ++y)
    for (int x = 0; x < 640; ++x) putpixel(x, y, (x + y) % 200);
  const std::vector<uint8_t> before(pc::vga_framebuffer(), pc::vga_framebuffer() + 640 * 480);
  pc::mouse_host_move(618, 479);  // the range stops it at 618, 460
  uint8_t drawn = 0;
  // The pointer's row 19 at y 460 is screen row 479, the last one. The pattern there is (628 +
  // 479) % 200 = 107, so reading 11 can only be frame 1.
  m->backend->at_ms(now_ms() + 10, [&] { drawn = px(618 + 10, 460 + 19); });
  m->backend->at_ms(now_ms() + 20, [] { pc::kbd_push(pc::key_word(pc::kScanZ, 'z')); });
  EXPECT_EQ(Espera_Tecla_o_Raton(), 0);
  EXPECT_EQ(y_raton, 460);
  EXPECT_EQ(drawn, 11);
  EXPECT_TRUE(std::equal(before.begin(), before.end(), pc::vga_framebuffer()));
  getch();
}

TEST_F(Sequence, ArrowCursorWaitShowsTheDriversPointerMeanwhile) {
  boot();
  // The animated frames are released before PunteroRaton changes to the arrow and the mouse is
  // initialised again.
  Libera_Raton_Animado();
  PunteroRaton = 1;
  inicializa_raton_grafico(0, 0, 618, 460);
  EXPECT_FALSE(pc::mouse_cursor_visible());
  pc::mouse_host_move(200, 100);
  bool shown = false;
  pc::Snapshot snap;
  // The driver's pointer exists only in the picture composed by mouse_overlay, so it is looked for
  // in a snapshot taken during the wait, while video memory must stay at 7.
  m->backend->at_ms(now_ms() + 10, [&] {
    shown = pc::mouse_cursor_visible();
    pc::vga_snapshot(snap);
    pc::mouse_overlay(snap);
  });
  m->backend->at_ms(now_ms() + 20, [] { pc::kbd_push(pc::key_word(pc::kScanZ, 'z')); });
  EXPECT_EQ(Espera_Tecla_o_Raton(), 0);
  EXPECT_TRUE(shown);
  EXPECT_FALSE(pc::mouse_cursor_visible());
  EXPECT_EQ(x_raton, 200);
  EXPECT_EQ(y_raton, 100);
  auto at = [&](int x, int y) { return snap.index[static_cast<size_t>(y) * 640 + x]; };
  EXPECT_EQ(at(200, 100), 0) << "row 0: black";
  EXPECT_EQ(at(201, 101), 255) << "row 1: white";
  EXPECT_EQ(at(212, 100), 7) << "outside the masks: the screen";
  EXPECT_TRUE(pantalla_toda(7)) << "the driver's pointer is never drawn into video memory";
  getch();
}

TEST_F(Sequence, AnchorWaitsForEveryButtonToBeReleased) {
  boot();
  pc::mouse_host_buttons(pc::kMouseLeft | pc::kMouseRight);
  // At 30 ms only the left button comes up. A wait that ended on the first release would return
  // here, well short of the 60 ms at which the right one follows.
  m->backend->at_ms(now_ms() + 30, [] { pc::mouse_host_buttons(pc::kMouseRight); });
  m->backend->at_ms(now_ms() + 60, [] { pc::mouse_host_buttons(0); });
  const uint64_t start = now_ms();
  Anclar_Raton();
  EXPECT_GE(now_ms() - start, 60u);
}

}  // namespace
