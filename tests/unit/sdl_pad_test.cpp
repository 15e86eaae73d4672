// Game controllers through SDL: SDL's virtual pads plugged in and out, their buttons and sticks
// reaching the map as the events SDL makes of them (only where the window backend is built).
#ifdef ZUMBEL_HAVE_SDL
#include "platform/host/sdl/sdl_pad.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class Recorder final : public host::PadOutput {
 public:
  std::vector<std::string> log;
  int x = 320, y = 240;
  uint8_t held = 0;
  void key_down(uint16_t w) override { log.push_back("down " + std::to_string(w)); }
  void key_repeat(uint16_t w) override { log.push_back("repeat " + std::to_string(w)); }
  void key_up(uint16_t w) override { log.push_back("up " + std::to_string(w)); }
  void pointer_position(int& px, int& py) override { px = x, py = y; }
  void pointer_move(int px, int py) override { x = px, y = py, log.push_back("move"); }
  uint8_t pointer_buttons_held() override { return held; }
  void pointer_buttons(uint8_t h) override {
    held = h, log.push_back("buttons " + std::to_string(h));
  }
  std::vector<host::PadRect> screen_buttons() override { return {}; }
  std::vector<std::string> take() { return std::exchange(log, {}); }
};

constexpr uint16_t kEsc = 0x011B;

class SdlPad : public ::testing::Test {
 protected:
  void SetUp() override {
    // No window here to have the focus.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    ASSERT_TRUE(pads.open()) << SDL_GetError();
  }
  void TearDown() override {
    for (SDL_Joystick* j : handles) SDL_JoystickClose(j);
    pads.close();
  }

  // A virtual pad with the standard controller layout; its instance id.
  SDL_JoystickID plug_in() {
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    int index = SDL_JoystickAttachVirtualEx(&desc);
    EXPECT_GE(index, 0) << SDL_GetError();
    char guid[64];
    SDL_JoystickGetGUIDString(SDL_JoystickGetDeviceGUID(index), guid, sizeof guid);
    // Buttons and axes in SDL's own order of controller buttons and axes.
    std::string mapping = std::string(guid) +
                          ",Virtual pad,a:b0,b:b1,x:b2,y:b3,back:b4,guide:b5,start:b6,"
                          "leftstick:b7,rightstick:b8,leftshoulder:b9,rightshoulder:b10,"
                          "dpup:b11,dpdown:b12,dpleft:b13,dpright:b14,leftx:a0,lefty:a1,"
                          "rightx:a2,righty:a3,lefttrigger:a4,righttrigger:a5,";
    EXPECT_GE(SDL_GameControllerAddMapping(mapping.c_str()), 0) << SDL_GetError();
    SDL_Joystick* j = SDL_JoystickOpen(index);
    handles.push_back(j);
    return SDL_JoystickInstanceID(j);
  }

  void pull_out(SDL_JoystickID id) {
    for (size_t i = 0; i < handles.size(); ++i)
      if (SDL_JoystickInstanceID(handles[i]) == id) {
        SDL_JoystickClose(handles[i]);
        handles.erase(handles.begin() + static_cast<long>(i));
        break;
      }
    for (int i = 0; i < SDL_NumJoysticks(); ++i)
      if (SDL_JoystickGetDeviceInstanceID(i) == id) SDL_JoystickDetachVirtual(i);
  }

  SDL_Joystick* handle(SDL_JoystickID id) {
    for (SDL_Joystick* j : handles)
      if (SDL_JoystickInstanceID(j) == id) return j;
    return nullptr;
  }

  // SDL's events so far, into the pads; how many were the pads'.
  int deliver(uint64_t now_us) {
    int taken = 0;
    SDL_Event ev;
    pads.poll();  // as the backend reads the pads after each wait
    while (SDL_PollEvent(&ev)) taken += pads.handle(ev, now_us) ? 1 : 0;
    return taken;
  }

  Recorder out;
  host::SdlPads pads{out};
  std::vector<SDL_Joystick*> handles;
};

TEST_F(SdlPad, PadsPluggedInAndOutWhileRunningAnyOfThemDriving) {
  SDL_JoystickID first = plug_in();
  deliver(0);
  EXPECT_EQ(pads.count(), 1u);
  SDL_JoystickID second = plug_in();
  deliver(0);
  EXPECT_EQ(pads.count(), 2u);

  SDL_JoystickSetVirtualButton(handle(first), SDL_CONTROLLER_BUTTON_B, 1);
  deliver(1000);
  EXPECT_EQ(out.take(), (std::vector<std::string>{"down " + std::to_string(kEsc)}));
  SDL_JoystickSetVirtualButton(handle(second), SDL_CONTROLLER_BUTTON_A, 1);
  deliver(2000);
  EXPECT_EQ(out.take(), (std::vector<std::string>{"buttons 1"}));

  // The first pad pulled out with B held: Esc is let go, the second pad still holds A.
  pull_out(first);
  deliver(100000);
  EXPECT_EQ(pads.count(), 1u);
  EXPECT_EQ(out.take(), (std::vector<std::string>{"up " + std::to_string(kEsc)}));
  EXPECT_EQ(out.held, 1);

  SDL_JoystickSetVirtualButton(handle(second), SDL_CONTROLLER_BUTTON_A, 0);
  deliver(200000);
  EXPECT_EQ(out.take(), (std::vector<std::string>{"buttons 0"}));
}

TEST_F(SdlPad, AStickPushedAsksForFramesAndMovesThePointerATriggerIsAKey) {
  SDL_JoystickID id = plug_in();
  deliver(0);
  EXPECT_EQ(pads.next_due_us(), host::Gamepad::kNever);
  SDL_JoystickSetVirtualAxis(handle(id), SDL_CONTROLLER_AXIS_LEFTX, 32767);
  deliver(0);
  ASSERT_NE(pads.next_due_us(), host::Gamepad::kNever);
  pads.tick(pads.next_due_us());
  pads.tick(pads.next_due_us());
  EXPECT_GT(out.x, 320);
  SDL_JoystickSetVirtualAxis(handle(id), SDL_CONTROLLER_AXIS_LEFTX, 0);
  deliver(100000);
  EXPECT_EQ(pads.next_due_us(), host::Gamepad::kNever);
  out.take();
  SDL_JoystickSetVirtualAxis(handle(id), SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
  deliver(200000);
  EXPECT_EQ(out.take(), (std::vector<std::string>{"down " + std::to_string(0x4F00)}));  // End
}

}  // namespace
#endif
