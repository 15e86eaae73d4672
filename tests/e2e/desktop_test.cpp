// The window on desktops as users have them, under a virtual X server: screens smaller than the
// default window, full screen without a window manager, a window resized by hand, the ways a
// desktop ends a program. Each case starts the program in a window, acts on it with xdotool as
// a user would, and looks at how it ended.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>

#include "../unit/test_machine.h"
#include "cd_tree.h"
#include "png_read.h"
#include "run_zumbel.h"

using namespace testing_support;

namespace {

bool have(const char* tool) {
  return std::system((std::string("command -v ") + tool + " > /dev/null 2>&1").c_str()) == 0;
}

// Shell helpers for the actions, run once the window is up. $WID is the window, $PID the program.
// click_picture X Y: a click at the picture's pixel (X, Y), wherever the picture sits in the
// window (scaled to fit, with bars on the rest). click_window X Y: a click at the window's pixel.
const char* kHelpers = R"SH(
wait_window() {
  for i in $(seq 100); do
    WID=$(xdotool search --onlyvisible --name '^zumbel$' 2>/dev/null | tail -1)
    [ -n "$WID" ] && return 0
    sleep 0.1
  done
  return 1
}
geometry() { eval "$(xdotool getwindowgeometry --shell "$WID")"; }
click_window() {
  xdotool mousemove --window "$WID" "$1" "$2"; sleep 0.2
  xdotool mousedown 1; sleep 0.2; xdotool mouseup 1; sleep 0.2
}
click_picture() {
  geometry
  set -- $(awk -v w="$WIDTH" -v h="$HEIGHT" -v x="$1" -v y="$2" 'BEGIN {
    s = w / 640; if (h / 480 < s) s = h / 480
    printf "%d %d", (w - 640 * s) / 2 + (x + 0.5) * s, (h - 480 * s) / 2 + (y + 0.5) * s }')
  click_window "$1" "$2"
}
fail() { echo "$*" >> "$WORK/failed"; }
# leave_by_salir: Salir clicked until the program is gone. On a loaded machine the main screen
# may still be fading in when the first click comes, and the program reads no button before it.
gone() { [ ! -e /proc/$PID ] || [ "$(cut -d' ' -f3 /proc/$PID/stat 2> /dev/null)" = Z ]; }
leave_by_salir() {
  for i in $(seq 8); do
    click_picture 570 462
    for j in $(seq 40); do gone && return 0; sleep 0.1; done
  done
}
)SH";

struct Case {
  const char* name;
  const char* screen;  // WxH of the virtual screen
  bool window_manager;
  std::string args;     // host options after the CD and C:
  std::string actions;  // shell, once the window is up
  int status;           // the program's exit status
  bool farewell;        // the farewell lines on standard output
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class Desktop : public ::testing::TestWithParam<Case> {};

TEST_P(Desktop, Case) {
  const Case& k = GetParam();
  if (!have("xvfb-run") || !have("xdotool")) GTEST_SKIP() << "no xvfb-run or xdotool";
  if (k.window_manager && !have("openbox")) GTEST_SKIP() << "no openbox";
  TempDir cd, c, work;
  e2e::make_cd_tree(cd.path());
  // The X client libraries keep memory to the end of the process; leak checks of the program's
  // own code are the headless runs'.
  std::string script =
      std::string(kHelpers) + "WORK=" + work.path() + "\n" +
      (k.window_manager ? "openbox > /dev/null 2>&1 & sleep 1\n" : "") + "cd " + cd.path() +
      "\nASAN_OPTIONS=detect_leaks=0 " + ZUMBEL_BINARY + " --drive C=" + c.path() + " " + k.args +
      " -3 > $WORK/out 2> $WORK/err &\n"
      "PID=$!\n"
      "wait_window || fail 'no window'\n"
      "sleep 3; wait_window\n" +  // the main screen faded in, on a busy machine too
      k.actions +
      "\n( sleep 40; kill -9 $PID 2> /dev/null ) & WATCH=$!\n"
      "wait $PID; echo $? > $WORK/status; kill $WATCH 2> /dev/null\n";
  write_file(work / "case.sh", script);
  std::string cmd = e2e::xvfb_run(std::string(k.screen) + "x24") + "bash " + (work / "case.sh") +
                    " > " + (work / "log") + " 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << read_file(work / "log") << read_file(work / "err");
  EXPECT_EQ(read_file(work / "failed"), "") << read_file(work / "err");
  EXPECT_EQ(read_file(work / "status"), std::to_string(k.status) + "\n") << read_file(work / "err");
  EXPECT_EQ(read_file(work / "out").find("Gracias por utilizar mi Software") != std::string::npos,
            k.farewell);
  EXPECT_EQ(read_file(work / "err").find("X Error"), std::string::npos) << read_file(work / "err");
}

// "    Salir" is at (510, 449)-(630, 475) on the picture; the black bars of a 1280 x 720 screen
// in full screen are 160 pixels wide on either side.
const Case kCases[] = {
    // 1.5 times, under the window manager's title bar. xdotool counts the frame's offset twice
    // under a window manager: the place on the screen is xwininfo's.
    {"FitsA1366x768Screen", "1366x768", true, "",
     "geometry; eval \"$(xwininfo -id $WID | awk '/Absolute upper-left X/ {print \"X=\" $4}\n"
     "  /Absolute upper-left Y/ {print \"Y=\" $4}')\"\n"
     "[ $X -ge 0 ] && [ $Y -ge 20 ] && [ $((X + WIDTH)) -le 1366 ] && "
     "[ $((Y + HEIGHT)) -le 768 ] && [ $WIDTH -eq 960 ] && [ $HEIGHT -eq 720 ] || "
     "fail \"window at $X,$Y size $WIDTH x $HEIGHT\"\n"
     "leave_by_salir",
     0, true},
    {"ScaleTooLargeIsReduced", "1920x1200", false, "--scale 3",
     "geometry; [ $HEIGHT -le 1200 ] || fail \"height $HEIGHT\"\n"
     "grep -q -- '--scale 3 does not fit the screen (1920 x 1200); using 2.375' $WORK/err || "
     "fail 'no word of the smaller scale'\nleave_by_salir",
     0, true},
    {"FullScreenWithoutAWindowManager", "1280x720", false, "--fullscreen",
     "geometry; [ $WIDTH -eq 1280 ] && [ $HEIGHT -eq 720 ] || fail \"$WIDTH x $HEIGHT\"\n"
     // The bar beside Salir: nothing happens, the program waits on.
     "click_window 1250 693; click_window 20 10; sleep 3\n"
     "grep -q Gracias $WORK/out && fail 'a click on the bar ended the program'\n"
     "leave_by_salir",
     0, true},
    {"ResizedWindowMapsClicks", "1366x768", false, "",
     "xdotool windowmove $WID 0 0 windowsize $WID 1300 700\n"
     "for i in $(seq 50); do geometry; [ $WIDTH -eq 1300 ] && break; sleep 0.1; done\n"
     "sleep 0.5; geometry; [ $WIDTH -eq 1300 ] || fail \"width $WIDTH\"\n"
     "leave_by_salir",
     0, true},
    {"NeverSmallerThanThePicture", "1366x768", false, "",
     "xdotool windowsize $WID 300 200; sleep 1.5\n"
     "geometry; [ $WIDTH -ge 640 ] && [ $HEIGHT -ge 480 ] || fail \"$WIDTH x $HEIGHT\"\n"
     "leave_by_salir",
     0, true},
    {"FullScreenKeepsAltF4ForTheList", "1280x720", true, "--fullscreen",
     "xdotool windowactivate --sync $WID; xdotool key alt+F4; sleep 3\n"
     "grep -q Gracias $WORK/out && fail 'the desktop took Alt+F4 and closed the program'\n"
     "leave_by_salir",
     0, true},
    {"HangUpLeavesWithTheFarewell", "1366x768", false, "", "kill -HUP $PID", 0, true},
    {"InterruptLeavesWithTheFarewell", "1366x768", false, "", "kill -INT $PID", 0, true},
    {"WindowManagerCloseLeavesWithTheFarewell", "1366x768", true, "",
     "xdotool windowactivate --sync $WID; xdotool key alt+F4", 0, true},
    {"WindowDestroyedFromOutside", "1366x768", false, "", "xdotool windowclose $WID", 0, true},
    {"ConnectionLost", "1366x768", false, "", "xdotool windowkill $WID", 0, true},
};

INSTANTIATE_TEST_SUITE_P(Window, Desktop, ::testing::ValuesIn(kCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

// A DISPLAY naming no server: one clear line, quickly, instead of a window nobody sees.
TEST(Window, ADeadDisplayIsSaidAtOnce) {
  TempDir cd, c;
  e2e::make_cd_tree(cd.path());
  for (const char* display : {":97", ""}) {
    std::string cmd = std::string("env -u WAYLAND_DISPLAY ASAN_OPTIONS=detect_leaks=0 DISPLAY='") +
                      display + "' " + ZUMBEL_BINARY + " --cd " + cd.path() +
                      " --drive C=" + c.path() + " > " + (cd / "out") + " 2> " + (cd / "err");
    auto start = std::chrono::steady_clock::now();
    int rc = std::system(cmd.c_str());
    double seconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    ASSERT_TRUE(WIFEXITED(rc));
    EXPECT_EQ(WEXITSTATUS(rc), 3) << display;
    std::string err = read_file(cd / "err");
    EXPECT_EQ(std::count(err.begin(), err.end(), '\n'), 1) << err;
    EXPECT_NE(err.find("--headless"), std::string::npos) << err;
    EXPECT_LT(seconds, 1.0) << display;
  }
}

}  // namespace
