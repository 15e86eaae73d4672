// Start-up and shutdown of the graphics kernel: the user driver table, the registration of the
// built-in driver and font images, initgraph with detection, the error codes and their texts.
#include <cctype>
#include <cstring>
#include <string>

#include "platform/bgi/graphics.h"
#include "platform/bgi/private/kernel.h"
#include "platform/devices/vga/vga.h"

// Our own marker blobs: registering one of these images names the built-in driver or font.
const unsigned char Svga256_driver_image[] = "zumbel BGI driver SVGA256 640x480x256";
const unsigned char small_font_image[] = "zumbel BGI stroked font SMALL";

namespace bgi {
namespace {

constexpr int kFirstUserDriver = 11;  // after the ten drivers of the kernel's own table
constexpr int kMaxUserDrivers = 10;
constexpr int kSvgaMode640x480 = 2;

struct UserDriver {
  std::string name;
  detect_routine detect = nullptr;
};
UserDriver g_user[kMaxUserDrivers];
int g_user_count = 0;
int g_crt_mode_at_init = pc::kModeText80x25;

bool same_name(const std::string& a, const char* b) {
  if (a.size() != std::strlen(b)) return false;
  for (size_t i = 0; i < a.size(); ++i)
    if (std::toupper(static_cast<unsigned char>(a[i])) !=
        std::toupper(static_cast<unsigned char>(b[i])))
      return false;
  return true;
}

bool is_our_svga(int driver) {
  int i = driver - kFirstUserDriver;
  return i >= 0 && i < g_user_count && same_name(g_user[i].name, "SVGA256");
}

std::string driver_file(int driver) {
  int i = driver - kFirstUserDriver;
  std::string name = i >= 0 && i < g_user_count ? g_user[i].name : std::string("EGAVGA");
  for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return name + ".BGI";
}

int g_last_driver_for_message = 0;

// Whether an image begins with one of our markers; reads no further than the first byte that
// differs, so a short foreign image is never overrun.
bool is_image(const void* p, const unsigned char* marker, size_t size) {
  const auto* b = static_cast<const unsigned char*>(p);
  for (size_t i = 0; i < size; ++i)
    if (b[i] != marker[i]) return false;
  return true;
}

int fail(int code) {
  state().error = code;
  return code;
}

}  // namespace
}  // namespace bgi

using bgi::state;

int installuserdriver(const char* name, detect_routine detect) {
  using namespace bgi;
  if (!name) return fail(grError);
  for (int i = 0; i < g_user_count; ++i)
    if (same_name(g_user[i].name, name)) {
      if (detect) g_user[i].detect = detect;
      return kFirstUserDriver + i;
    }
  if (g_user_count == kMaxUserDrivers) return fail(grError);
  g_user[g_user_count] = {std::string(name).substr(0, 8), detect};
  return kFirstUserDriver + g_user_count++;
}

int registerfarbgidriver(const void* driver) {
  using namespace bgi;
  if (!driver || !is_image(driver, Svga256_driver_image, sizeof Svga256_driver_image))
    return fail(grInvalidDriver);
  return installuserdriver("Svga256", nullptr);
}

int registerfarbgifont(const void* font) {
  using namespace bgi;
  if (!font || !is_image(font, small_font_image, sizeof small_font_image))
    return fail(grInvalidFont);
  return SMALL_FONT;
}

void initgraph(int* graphdriver, int* graphmode, const char* /*pathtodriver*/) {
  using namespace bgi;
  int driver = graphdriver ? *graphdriver : DETECT;
  int mode = graphmode ? *graphmode : 0;
  if (driver == DETECT) {
    // The user drivers' own detection routines answer first, as on the PC.
    driver = -1;
    for (int i = 0; i < g_user_count && driver < 0; ++i) {
      if (!g_user[i].detect) continue;
      int m = g_user[i].detect();
      if (m >= 0) {
        driver = kFirstUserDriver + i;
        mode = m;
      }
    }
    if (driver < 0) {
      fail(grNotDetected);
      if (graphdriver) *graphdriver = grNotDetected;
      return;
    }
  }
  g_last_driver_for_message = driver;
  if (!is_our_svga(driver)) {
    // Any other driver would be a file in pathtodriver; only the built-in one exists here.
    fail(grFileNotFound);
    if (graphdriver) *graphdriver = grFileNotFound;
    return;
  }
  if (mode != kSvgaMode640x480) {
    fail(grInvalidMode);
    if (graphdriver) *graphdriver = grInvalidMode;
    return;
  }
  // The mode closegraph goes back to: the one before the first initgraph (a later initgraph,
  // after a picture shown in mode 12h, keeps it).
  if (!state().graphics_on && pc::vga_mode() != pc::kModeSvga640x480x256)
    g_crt_mode_at_init = pc::vga_mode();
  // INT 10h AX=4F02h: the driver sets VESA mode 101h, which clears the screen.
  pc::vga_set_mode(pc::kModeSvga640x480x256);
  State& s = state();
  s.fb = pc::vga_framebuffer();
  s.graphics_on = true;
  s.in_text_mode = false;
  s.driver = driver;
  s.mode = mode;
  s.error = grOk;
  graphdefaults();
  cleardevice();
  if (graphdriver) *graphdriver = driver;
  if (graphmode) *graphmode = mode;
}

int graphresult() {
  int e = state().error;
  state().error = grOk;
  return e;
}

const char* grapherrormsg(int errorcode) {
  static std::string text;
  switch (errorcode) {
    case grOk: return "No error";
    case grNoInitGraph: return "(BGI) graphics not installed (use initgraph)";
    case grNotDetected: return "Graphics hardware not detected";
    case grFileNotFound:
      text =
          "Device driver file not found (" + bgi::driver_file(bgi::g_last_driver_for_message) + ")";
      return text.c_str();
    case grInvalidDriver:
      text =
          "Invalid device driver file (" + bgi::driver_file(bgi::g_last_driver_for_message) + ")";
      return text.c_str();
    case grNoLoadMem: return "Not enough memory to load driver";
    case grNoScanMem: return "Out of memory in scan fill";
    case grNoFloodMem: return "Out of memory in flood fill";
    case grFontNotFound: return "Font file not found";
    case grNoFontMem: return "Not enough memory to load font";
    case grInvalidMode: return "Invalid graphics mode for selected driver";
    case grError: return "Graphics error";
    case grIOerror: return "Graphics I/O error";
    case grInvalidFont: return "Invalid font file";
    case grInvalidFontNum: return "Invalid font number";
    case grInvalidDeviceNum: return "Invalid device number";
    case grInvalidVersion: return "Invalid version number";
    default: text = "Graphics error #" + std::to_string(errorcode); return text.c_str();
  }
}

void closegraph() {
  state().graphics_on = false;
  state().in_text_mode = false;
  // INT 10h AH=00h: back to the text mode the program started in.
  pc::vga_set_mode(bgi::g_crt_mode_at_init);
}

void restorecrtmode() {
  if (state().graphics_on) state().in_text_mode = true;
  pc::vga_set_mode(bgi::g_crt_mode_at_init);
}

void setgraphmode(int mode) {
  using namespace bgi;
  if (!state().graphics_on) {
    fail(grNoInitGraph);
    return;
  }
  if (mode != kSvgaMode640x480) {
    fail(grInvalidMode);
    return;
  }
  pc::vga_set_mode(pc::kModeSvga640x480x256);
  state().in_text_mode = false;
  state().mode = mode;
  graphdefaults();
  cleardevice();
}

int getgraphmode() { return state().mode; }

void graphdefaults() {
  bgi::State& s = state();
  s.color = 255;
  s.bkcolor = 0;
  s.fill_pattern = SOLID_FILL;
  s.fill_color = 255;
  s.line_style = SOLID_LINE;
  s.line_bits = 0xFFFF;
  s.thickness = NORM_WIDTH;
  s.write_mode = COPY_PUT;
  s.cp_x = s.cp_y = 0;
  s.text = bgi::TextSettings{};
}

int getmaxx() { return bgi::kMaxX; }
int getmaxy() { return bgi::kMaxY; }
int getmaxcolor() { return 255; }
