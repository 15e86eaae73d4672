// A child's windows put over zumbel's, on a virtual X server of the test's own, with and without
// a window manager: small X clients made here stand in for the child (in a session of their own,
// as zumbel starts it) and for a program of the desktop that is not the child.
#include "platform/host/sdl/child_windows.h"

// gtest before Xlib, whose macros (None, Bool) would rename gtest's own types.
// clang-format off
#include <gtest/gtest.h>
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <algorithm>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>
// clang-format on

namespace {

using Clock = std::chrono::steady_clock;

bool have(const char* tool) {
  return std::system((std::string("command -v ") + tool + " > /dev/null 2>&1").c_str()) == 0;
}

void stop(pid_t pid) {
  if (pid <= 0) return;
  ::kill(pid, SIGTERM);
  ::waitpid(pid, nullptr, 0);
}

// An Xvfb of 1366 x 768 on a display it finds free itself.
struct Server {
  pid_t pid = -1;
  std::string name;
  Server() {
    int fds[2];
    if (::pipe(fds) != 0) return;
    pid = ::fork();
    if (pid == 0) {
      ::close(fds[0]);
      ::execlp("Xvfb", "Xvfb", "-displayfd", std::to_string(fds[1]).c_str(), "-screen", "0",
               "1366x768x24", "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fds[1]);
    std::string number;
    pollfd p{fds[0], POLLIN, 0};
    char c = 0;
    while (::poll(&p, 1, 10000) == 1 && ::read(fds[0], &c, 1) == 1 && c != '\n') number += c;
    ::close(fds[0]);
    if (!number.empty()) name = ":" + number;
  }
  ~Server() { stop(pid); }
};

// Waits up to 5 s for what is asked.
bool soon(const std::function<bool()>& what) {
  const auto until = Clock::now() + std::chrono::seconds(5);
  while (!what()) {
    if (Clock::now() > until) return false;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return true;
}

// What a stand-in shows: a named window of a size, mapped after `after_ms`; a dialog of the
// first window, or a menu (override-redirect), where said; its owner's pid set before it is
// mapped, or `pid_after_ms` after.
struct Shown {
  const char* name;
  int w, h;
  bool dialog = false, menu = false;
  int after_ms = 0;
  int pid_after_ms = -1;
};

// An X client in a new process, in a session of its own (as zumbel's child) or not, that shows
// its windows and waits to be ended.
pid_t stand_in(const std::string& display, bool own_session, const std::vector<Shown>& shown) {
  const pid_t pid = ::fork();
  if (pid != 0) return pid;
  if (own_session) ::setsid();
  Display* d = XOpenDisplay(display.c_str());
  if (!d) ::_exit(1);
  const long me = ::getpid();
  const Atom pid_atom = XInternAtom(d, "_NET_WM_PID", False);
  Window first = 0;
  for (const Shown& s : shown) {
    std::this_thread::sleep_for(std::chrono::milliseconds(s.after_ms));
    XSetWindowAttributes a{};
    a.override_redirect = s.menu ? True : False;
    Window w = XCreateWindow(d, DefaultRootWindow(d), 0, 0, static_cast<unsigned>(s.w),
                             static_cast<unsigned>(s.h), 0, CopyFromParent, InputOutput,
                             CopyFromParent, CWOverrideRedirect, &a);
    XStoreName(d, w, s.name);
    const auto set_pid = [&] {
      XChangeProperty(d, w, pid_atom, XA_CARDINAL, 32, PropModeReplace,
                      reinterpret_cast<const unsigned char*>(&me), 1);
    };
    if (s.pid_after_ms < 0) set_pid();
    if (s.dialog) XSetTransientForHint(d, w, first);
    if (!first) first = w;
    XMapWindow(d, w);
    if (s.pid_after_ms >= 0) {
      XFlush(d);
      std::this_thread::sleep_for(std::chrono::milliseconds(s.pid_after_ms));
      set_pid();
    }
    XFlush(d);
  }
  for (;;) ::pause();
}

// The test's own look at the display.
struct Look {
  Display* d;
  explicit Look(const std::string& name) : d(XOpenDisplay(name.c_str())) {}
  ~Look() {
    if (d) XCloseDisplay(d);
  }
  std::vector<Window> kids(Window w) const {
    Window root = 0, parent = 0, *k = nullptr;
    unsigned n = 0;
    std::vector<Window> out;
    if (XQueryTree(d, w, &root, &parent, &k, &n) && k) out.assign(k, k + n);
    if (k) XFree(k);
    return out;
  }
  Window parent(Window w) const {
    Window root = 0, parent = 0, *k = nullptr;
    unsigned n = 0;
    if (!XQueryTree(d, w, &root, &parent, &k, &n)) return 0;
    if (k) XFree(k);
    return parent;
  }
  // The window of that name, anywhere in the tree (0: none yet).
  Window named(const char* name, Window from = 0) const {
    if (!from) from = DefaultRootWindow(d);
    for (Window w : kids(from)) {
      char* n = nullptr;
      const bool match = XFetchName(d, w, &n) && n && std::string(n) == name;
      if (n) XFree(n);
      if (match) return w;
      if (Window in = named(name, w)) return in;
    }
    return 0;
  }
  // Shown on the screen (under a window manager: framed, which is when it is placed).
  bool shown(const char* name) const {
    const Window w = named(name);
    return w && at(w).map_state == IsViewable && (!managed() || top(w) != w);
  }
  // The root's child that holds the window: its frame under a window manager, else itself.
  Window top(Window w) const {
    for (Window p = parent(w); p && p != DefaultRootWindow(d); p = parent(w)) w = p;
    return w;
  }
  XWindowAttributes at(Window w) const {
    XWindowAttributes a{};
    XGetWindowAttributes(d, w, &a);
    return a;
  }
  // a stands above b (their frames, under a window manager).
  bool above(Window a, Window b) const {
    const std::vector<Window> order = kids(DefaultRootWindow(d));  // bottom to top
    const auto at_a = std::find(order.begin(), order.end(), top(a));
    const auto at_b = std::find(order.begin(), order.end(), top(b));
    return at_a != order.end() && at_b != order.end() && at_a > at_b;
  }
  Window active() const {
    Atom type = 0;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    Window w = 0;
    if (XGetWindowProperty(d, DefaultRootWindow(d), XInternAtom(d, "_NET_ACTIVE_WINDOW", False), 0,
                           1, False, XA_WINDOW, &type, &format, &n, &after, &data) == Success &&
        data && n == 1)
      w = static_cast<Window>(*reinterpret_cast<long*>(data));
    if (data) XFree(data);
    return w;
  }
  bool managed() const {
    Atom type = 0;
    int format = 0;
    unsigned long n = 0, after = 0;
    unsigned char* data = nullptr;
    const bool yes = XGetWindowProperty(
                         d, DefaultRootWindow(d), XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False),
                         0, 1, False, XA_WINDOW, &type, &format, &n, &after, &data) == Success &&
                     n == 1;
    if (data) XFree(data);
    return yes;
  }
  // Where the window's frame (or the window) stands on the screen, and its size.
  host::ScreenArea outer(Window w) const {
    const Window t = top(w);
    XWindowAttributes a = at(t);
    return {a.x, a.y, a.width + 2 * a.border_width, a.height + 2 * a.border_width};
  }
};

class ChildWindows : public ::testing::TestWithParam<bool> {
 protected:
  void SetUp() override {
    if (!have("Xvfb")) GTEST_SKIP() << "no Xvfb";
    if (GetParam() && !have("openbox")) GTEST_SKIP() << "no openbox";
    ASSERT_FALSE(server.name.empty()) << "Xvfb did not start";
    // The tree is read as windows come and go: a window gone is no failure of the test.
    XSetErrorHandler([](Display*, XErrorEvent*) { return 0; });
    // As the window's backend has it (x11_errors.h): a broken connection prints nothing.
    XSetIOErrorHandler([](Display*) { return 0; });
    look = std::make_unique<Look>(server.name);
    ASSERT_TRUE(look->d);
    if (GetParam()) {
      wm = ::fork();
      if (wm == 0) {
        ::setenv("DISPLAY", server.name.c_str(), 1);
        std::freopen("/dev/null", "w", stdout);
        std::freopen("/dev/null", "w", stderr);
        ::execlp("openbox", "openbox", static_cast<char*>(nullptr));
        ::_exit(127);
      }
      ASSERT_TRUE(soon([&] { return look->managed(); })) << "openbox did not start";
      // Ready once it frames a new window: one mapped while it starts may be missed for good.
      bool framed = false;
      for (int i = 0; i < 20 && !framed; ++i) {
        const Window probe =
            XCreateSimpleWindow(look->d, DefaultRootWindow(look->d), 0, 0, 10, 10, 0, 0, 0);
        XMapWindow(look->d, probe);
        XSync(look->d, False);
        for (int j = 0; j < 25 && !framed; ++j) {
          framed = look->top(probe) != probe;
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        XDestroyWindow(look->d, probe);
        XSync(look->d, False);
      }
      ASSERT_TRUE(framed) << "openbox frames no window";
    }
  }
  void TearDown() override {
    for (pid_t p : clients) stop(p);
    stop(wm);
  }
  // Looks as the window does while a child runs, until `placed` windows were placed or 5 s.
  int look_until(host::ChildWindows& cw, pid_t session, const host::ScreenArea& over, int placed) {
    int n = 0;
    soon([&] { return (n += cw.look(session, over)) >= placed; });
    return n;
  }

  Server server;
  std::unique_ptr<Look> look;
  pid_t wm = -1;
  std::vector<pid_t> clients;
};

// The child's window comes to the middle of zumbel's and on top, over a window of the desktop
// that opened after it and stays where it is; under a window manager it is the active one.
TEST_P(ChildWindows, TheChildsWindowComesToTheMiddleOfOursAndOnTop) {
  const pid_t child = stand_in(server.name, true, {{"child", 320, 200}});
  clients.push_back(child);
  ASSERT_TRUE(soon([&] { return look->shown("child"); }));
  const pid_t other = stand_in(server.name, false, {{"other", 200, 100}});
  clients.push_back(other);
  ASSERT_TRUE(soon([&] { return look->shown("other"); }));
  ASSERT_TRUE(look->above(look->named("other"), look->named("child")));
  const host::ScreenArea other_was = look->outer(look->named("other"));

  host::ChildWindows cw(server.name);
  const host::ScreenArea over{100, 40, 960, 720};
  EXPECT_EQ(look_until(cw, child, over, 1), 1);
  const Window w = look->named("child");
  host::ScreenArea got;
  const auto centred = [&] {
    got = look->outer(w);
    return std::abs(got.x + got.w / 2 - (over.x + over.w / 2)) <= 1 &&
           std::abs(got.y + got.h / 2 - (over.y + over.h / 2)) <= 1;
  };
  EXPECT_TRUE(soon(centred)) << "at " << got.x << "," << got.y << " size " << got.w << "x" << got.h;
  EXPECT_TRUE(soon([&] { return look->above(w, look->named("other")); }));
  if (GetParam()) {
    EXPECT_TRUE(soon([&] { return look->active() == w; }));
  }
  const host::ScreenArea other_is = look->outer(look->named("other"));
  EXPECT_EQ(other_is.x, other_was.x);
  EXPECT_EQ(other_is.y, other_was.y);

  // Once placed it is the user's: moved away, it stays there at the next looks.
  XMoveWindow(look->d, look->top(w), 5, 30);
  XSync(look->d, False);
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  EXPECT_EQ(cw.look(child, over), 0);
  EXPECT_EQ(look->outer(w).x, 5);
}

// A window the child shows later is placed too, and one whose owner's pid comes after it is
// shown; its dialogs and menus, which it places by its own windows, are left alone; another
// process's window is never placed.
TEST_P(ChildWindows, OnlyTheChildsOwnWindowsEachOnce) {
  const pid_t child = stand_in(server.name, true,
                               {{"main", 300, 200},
                                {"menu", 80, 120, false, true},
                                {"dialog", 200, 80, true},
                                {"later", 160, 90, false, false, 600},
                                {"late pid", 120, 60, false, false, 0, 400}});
  clients.push_back(child);
  const pid_t other = stand_in(server.name, false, {{"other", 200, 100}});
  clients.push_back(other);
  ASSERT_TRUE(soon([&] { return look->shown("dialog") && look->shown("other"); }));
  const host::ScreenArea menu_was = look->outer(look->named("menu"));
  const host::ScreenArea other_was = look->outer(look->named("other"));

  host::ChildWindows cw(server.name);
  const host::ScreenArea over{300, 100, 640, 480};
  EXPECT_EQ(look_until(cw, child, over, 3), 3) << "main, later and late pid";
  const Window later = look->named("later");
  ASSERT_TRUE(later);
  EXPECT_TRUE(soon([&] {
    host::ScreenArea a = look->outer(later);
    return std::abs(a.x + a.w / 2 - 620) <= 1 && std::abs(a.y + a.h / 2 - 340) <= 1;
  }));
  const Window late = look->named("late pid");
  EXPECT_TRUE(soon([&] {
    host::ScreenArea a = look->outer(late);
    return std::abs(a.x + a.w / 2 - 620) <= 1 && std::abs(a.y + a.h / 2 - 340) <= 1;
  }));
  EXPECT_EQ(look->outer(look->named("menu")).x, menu_was.x);
  EXPECT_EQ(look->outer(look->named("other")).x, other_was.x);
  EXPECT_EQ(look->outer(look->named("other")).y, other_was.y);
  for (int i = 0; i < 3; ++i) EXPECT_EQ(cw.look(child, over), 0);
}

// Over a window at the screen's corner the child's window is kept on the screen.
TEST_P(ChildWindows, KeptOnTheScreen) {
  const pid_t child = stand_in(server.name, true, {{"child", 400, 300}});
  clients.push_back(child);
  ASSERT_TRUE(soon([&] { return look->shown("child"); }));
  host::ChildWindows cw(server.name);
  EXPECT_EQ(look_until(cw, child, {1100, 600, 640, 480}, 1), 1);
  const Window w = look->named("child");
  host::ScreenArea got;
  EXPECT_TRUE(soon([&] {
    got = look->outer(w);
    return got.x + got.w == 1366 && got.y + got.h == 768;
  })) << "at "
      << got.x << "," << got.y << " size " << got.w << "x" << got.h;
}

// The X server going away while a child runs: nothing more is placed, and the process lives on.
TEST_P(ChildWindows, TheDisplayGoneIsNoFault) {
  const pid_t child = stand_in(server.name, true, {{"child", 200, 100}});
  clients.push_back(child);
  ASSERT_TRUE(soon([&] { return look->shown("child"); }));
  host::ChildWindows cw(server.name);
  EXPECT_EQ(look_until(cw, child, {0, 0, 640, 480}, 1), 1);
  look.reset();  // the test's own connection would end the test with the server
  stop(server.pid);
  server.pid = -1;
  for (int i = 0; i < 3; ++i) EXPECT_EQ(cw.look(child, {0, 0, 640, 480}), 0);
}

INSTANTIATE_TEST_SUITE_P(Desktop, ChildWindows, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& p) {
                           return p.param ? "UnderAWindowManager" : "WithoutAWindowManager";
                         });

// No display to talk to: nothing is placed, and nothing fails.
TEST(ChildWindowsWithoutADisplay, PlacesNothing) {
  host::ChildWindows cw(":9999");
  EXPECT_EQ(cw.look(::getpid(), {0, 0, 640, 480}), 0);
  EXPECT_EQ(cw.look(::getpid(), {0, 0, 640, 480}), 0);
}

}  // namespace
