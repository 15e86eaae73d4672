// The windows a child opens on the X display (DOSBox's, Wine's) put in the middle of ours and
// raised, so that they come up over it rather than wherever the child or the desktop puts them.
// A window is the child's when the process its _NET_WM_PID names is in the child's session.
// It talks to the display on a connection of its own, so that a window gone in the meantime is
// an error of that connection alone.
#pragma once

#include <sys/types.h>

#include <memory>
#include <set>
#include <string>

namespace host {

// A rectangle in the desktop's coordinates.
struct ScreenArea {
  int x = 0, y = 0, w = 0, h = 0;
};

class ChildWindows {
 public:
  // display: the X display's name ("": DISPLAY's).
  explicit ChildWindows(std::string display = "");
  ~ChildWindows();
  ChildWindows(const ChildWindows&) = delete;
  ChildWindows& operator=(const ChildWindows&) = delete;

  // One look at the display's top-level windows: each one shown that a process of `session`
  // owns and that is not the child's passing one (a menu, a tooltip, a dialog of a window of its
  // own), seen for the first time, is moved so that its frame stands in the middle of `over`
  // (on the screen) and raised: activated through the window manager where one runs, else
  // raised and given the keyboard. The display is opened at the first look. How many it placed.
  int look(pid_t session, const ScreenArea& over);
  // The child has ended: the next one's windows are all new.
  void forget();

  struct Connection;  // the display, and the atoms asked of it

 private:
  bool open();

  std::string name_;
  std::unique_ptr<Connection> x_;
  bool failed_ = false;
  pid_t session_ = 0;
  std::set<unsigned long> seen_;  // windows decided on: placed, or not the child's
};

}  // namespace host
