// A child's windows found by their owner's session and put over ours: the top-level windows
// (the window manager's client list, else the root's children and the clients in their frames),
// their _NET_WM_PID, and a move and raise as a pager would ask them of the window manager.
#include "platform/host/sdl/child_windows.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace host {

struct ChildWindows::Connection {
  Display* display = nullptr;
  Window root = 0;
  Atom client_list = 0, wm_check = 0, active = 0, pid = 0, frame = 0;
  bool lost = false;  // the server went away: Xlib refuses every further request
  // Closed also once lost: Xlib sends nothing on a connection its exit handler gave up, and
  // frees the display's memory and its descriptor.
  ~Connection() {
    if (display) XCloseDisplay(display);
  }
};

namespace {

// A window may go between two requests: its errors are no one's concern (the handler is ours
// only while a look runs, and the look's requests are all answered before it is given back).
int ignore_errors(Display*, XErrorEvent*) { return 0; }

// The 32-bit items of a window's property (as longs, Xlib's way), none when it has none.
std::vector<long> property(Display* d, Window w, Atom name, Atom type) {
  Atom got_type = 0;
  int format = 0;
  unsigned long n = 0, after = 0;
  unsigned char* data = nullptr;
  std::vector<long> out;
  if (XGetWindowProperty(d, w, name, 0, 4096, False, type, &got_type, &format, &n, &after, &data) ==
          Success &&
      data && format == 32 && got_type == type) {
    const long* items = reinterpret_cast<const long*>(data);
    out.assign(items, items + n);
  }
  if (data) XFree(data);
  return out;
}

std::vector<Window> children(Display* d, Window w) {
  Window root = 0, parent = 0, *kids = nullptr;
  unsigned n = 0;
  std::vector<Window> out;
  if (XQueryTree(d, w, &root, &parent, &kids, &n) && kids) out.assign(kids, kids + n);
  if (kids) XFree(kids);
  return out;
}

// The windows that stand for programs: the window manager's list where it keeps one; else the
// root's children, or the clients one level down in the frames of a window manager without one.
std::vector<Window> top_levels(const ChildWindows::Connection& x) {
  std::vector<Window> out;
  for (long w : property(x.display, x.root, x.client_list, XA_WINDOW))
    out.push_back(static_cast<Window>(w));
  if (!out.empty()) return out;
  for (Window w : children(x.display, x.root)) {
    if (!property(x.display, w, x.pid, XA_CARDINAL).empty()) {
      out.push_back(w);
      continue;
    }
    for (Window c : children(x.display, w)) out.push_back(c);
  }
  return out;
}

// The window the window manager has framed this client in (the root's child above it), or the
// client itself where it is the root's child.
Window outer(const ChildWindows::Connection& x, Window w) {
  for (;;) {
    Window root = 0, parent = 0, *kids = nullptr;
    unsigned n = 0;
    if (!XQueryTree(x.display, w, &root, &parent, &kids, &n)) return w;
    if (kids) XFree(kids);
    if (parent == root || parent == 0) return w;
    w = parent;
  }
}

}  // namespace

ChildWindows::ChildWindows(std::string display) : name_(std::move(display)) {}
ChildWindows::~ChildWindows() = default;

bool ChildWindows::open() {
  if (x_) return true;
  if (failed_) return false;
  Display* d = XOpenDisplay(name_.empty() ? nullptr : name_.c_str());
  if (!d) {
    failed_ = true;
    return false;
  }
  x_ = std::make_unique<Connection>();
  x_->display = d;
  // Xlib would end the process when the connection breaks; the window's own connection breaks
  // too, and the program leaves through its shutdown (x11_errors.h).
  XSetIOErrorExitHandler(
      d, [](Display*, void* c) { static_cast<Connection*>(c)->lost = true; }, x_.get());
  x_->root = DefaultRootWindow(d);
  x_->client_list = XInternAtom(d, "_NET_CLIENT_LIST", False);
  x_->wm_check = XInternAtom(d, "_NET_SUPPORTING_WM_CHECK", False);
  x_->active = XInternAtom(d, "_NET_ACTIVE_WINDOW", False);
  x_->pid = XInternAtom(d, "_NET_WM_PID", False);
  x_->frame = XInternAtom(d, "_NET_FRAME_EXTENTS", False);
  return true;
}

void ChildWindows::forget() {
  seen_.clear();
  session_ = 0;
}

int ChildWindows::look(pid_t session, const ScreenArea& over) {
  if (session <= 0 || !open() || x_->lost) return 0;
  if (session != session_) forget(), session_ = session;
  Connection& x = *x_;
  Display* d = x.display;
  XErrorHandler before = XSetErrorHandler(ignore_errors);
  const bool managed = !property(d, x.root, x.wm_check, XA_WINDOW).empty();
  int placed = 0;
  for (Window w : top_levels(x)) {
    if (seen_.count(w)) continue;
    XWindowAttributes a;
    // Not shown yet: looked at again next time, when it may be.
    if (!XGetWindowAttributes(d, w, &a) || a.map_state != IsViewable) continue;
    const std::vector<long> pid = property(d, w, x.pid, XA_CARDINAL);
    // Without its owner's pid yet (a client may set it after mapping): looked at again.
    if (pid.empty() && !a.override_redirect) continue;
    seen_.insert(w);
    Window owner = 0;
    if (a.override_redirect || static_cast<pid_t>(pid[0]) == ::getpid() ||
        ::getsid(static_cast<pid_t>(pid[0])) != session || XGetTransientForHint(d, w, &owner))
      continue;
    // The frame's size, where the window manager says it (else the window and its border).
    long left = a.border_width, right = a.border_width, top = a.border_width,
         bottom = a.border_width;
    const std::vector<long> extents = property(d, w, x.frame, XA_CARDINAL);
    if (extents.size() == 4)
      left = extents[0], right = extents[1], top = extents[2], bottom = extents[3];
    const long fw = a.width + left + right, fh = a.height + top + bottom;
    const Screen* screen = a.screen;
    long fx = over.x + (over.w - fw) / 2, fy = over.y + (over.h - fh) / 2;
    fx = std::max(0L, std::min(fx, static_cast<long>(WidthOfScreen(screen)) - fw));
    fy = std::max(0L, std::min(fy, static_cast<long>(HeightOfScreen(screen)) - fh));
    if (managed) {
      // The window manager takes the place as the frame's top left corner (the window's
      // gravity, north-west unless it asked otherwise).
      XMoveWindow(d, w, static_cast<int>(fx), static_cast<int>(fy));
      XEvent e{};
      e.xclient.type = ClientMessage;
      e.xclient.window = w;
      e.xclient.message_type = x.active;
      e.xclient.format = 32;
      e.xclient.data.l[0] = 2;  // asked by a pager: the user's own wish, not a program's
      e.xclient.data.l[1] = CurrentTime;
      XSendEvent(d, x.root, False, SubstructureRedirectMask | SubstructureNotifyMask, &e);
      XRaiseWindow(d, w);
    } else {
      const Window frame = outer(x, w);
      XMoveWindow(d, frame, static_cast<int>(fx), static_cast<int>(fy));
      XRaiseWindow(d, frame);
      XSetInputFocus(d, w, RevertToPointerRoot, CurrentTime);
    }
    ++placed;
  }
  XSync(d, False);
  XSetErrorHandler(before);
  return placed;
}

}  // namespace host
