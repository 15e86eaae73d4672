// The window's size on common screens, under a virtual X server without a window manager: the
// largest with the picture's shape up to twice it (fractional where twice does not fit), and its
// picture scaled sharply (each pixel copied at a whole scale; at a fractional one copied to the
// next whole multiple, then blended down, so only the pixel where two meet is a mix), also
// after a resize. What the X server shows is compared with the program's own screenshot.
// ZUMBEL_KEEP_SCREENS=DIR keeps the X screens there as PNG files, to be looked at.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <sstream>

#include "../unit/test_machine.h"
#include "png_read.h"
#include "run_zumbel.h"

using namespace testing_support;

namespace {

const std::string kDemo = std::string(ZUMBEL_BUILD_DIR) + "/demo-cd";

bool have(const char* tool) {
  return std::system((std::string("command -v ") + tool + " > /dev/null 2>&1").c_str()) == 0;
}

struct Geometry {
  int x = -1, y = -1, w = 0, h = 0;
};

// xdotool's --shell lines: X=.. Y=.. WIDTH=.. HEIGHT=..
Geometry read_geometry(const std::string& text) {
  Geometry g;
  std::istringstream in(text);
  std::string line;
  while (std::getline(in, line)) {
    auto eq = line.find('=');
    if (eq == std::string::npos) continue;
    const std::string k = line.substr(0, eq);
    const int v = std::atoi(line.c_str() + eq + 1);
    if (k == "X") g.x = v;
    if (k == "Y") g.y = v;
    if (k == "WIDTH") g.w = v;
    if (k == "HEIGHT") g.h = v;
  }
  return g;
}

// The colour of the picture's pixel (x, y), channel c, clamped to the picture.
int picture_at(const e2e::Screenshot& p, int x, int y, int c) {
  x = std::clamp(x, 0, p.width - 1);
  y = std::clamp(y, 0, p.height - 1);
  return p.palette[p.at(x, y)][static_cast<size_t>(c)];
}

// One axis of sharp scaling: the output pixel i's place in the picture scaled by k (a whole
// number), sampled between the two nearest of its pixels: the picture's pixels a and b, b's
// weight f.
struct Tap {
  int a, b;
  double f;
};
Tap tap(int i, double scale, int k) {
  const double t = (i + 0.5) / scale * k - 0.5;
  const int lo = static_cast<int>(std::floor(t));
  return {static_cast<int>(std::floor(static_cast<double>(lo) / k)),
          static_cast<int>(std::floor(static_cast<double>(lo + 1) / k)), t - lo};
}

// How many of the window's pixels lie off what sharp scaling of the program's picture gives, by
// more than the renderer's fixed-point weights account for (a few hundredths of the contrast
// between the pixels blended, and 3 for rounding); the picture fills the window (both have its
// shape). Plain blending or copying the nearest pixel is off by a third of the contrast or more.
int pixels_off(const std::string& rgb, int screen_w, const Geometry& g, const e2e::Screenshot& p) {
  const double scale = static_cast<double>(g.w) / p.width;
  const int k = std::abs(scale - std::round(scale)) < 1e-6 ? static_cast<int>(std::round(scale))
                                                           : static_cast<int>(std::ceil(scale));
  int off = 0;
  for (int y = 0; y < g.h; ++y) {
    const Tap ty = tap(y, scale, k);
    for (int x = 0; x < g.w; ++x) {
      const Tap tx = tap(x, scale, k);
      for (int c = 0; c < 3; ++c) {
        const int q[4] = {picture_at(p, tx.a, ty.a, c), picture_at(p, tx.b, ty.a, c),
                          picture_at(p, tx.a, ty.b, c), picture_at(p, tx.b, ty.b, c)};
        const double want = (1 - ty.f) * ((1 - tx.f) * q[0] + tx.f * q[1]) +
                            ty.f * ((1 - tx.f) * q[2] + tx.f * q[3]);
        const double contrast = *std::max_element(q, q + 4) - *std::min_element(q, q + 4);
        const size_t at = (static_cast<size_t>(g.y + y) * screen_w + g.x + x) * 3 + c;
        if (std::abs(static_cast<uint8_t>(rgb[at]) - want) > 3 + 0.08 * contrast) {
          ++off;
          break;
        }
      }
    }
  }
  return off;
}

struct Case {
  const char* name;
  int screen_w, screen_h;
  int window_w, window_h;
  int resized_w;  // then resized by hand to this width, the picture's shape kept
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

class WindowScale : public ::testing::TestWithParam<Case> {};

// The program's screenshot once the main screen is up; then the X screen and the window's
// geometry, the window resized to 1.75 times the picture, the screen and geometry again.
TEST_P(WindowScale, Case) {
  const Case& k = GetParam();
  if (!have("xvfb-run") || !have("xdotool") || !have("import")) GTEST_SKIP() << "no X tools";
  TempDir c, work;
  write_file(work / "s.script", "wait 2500\nscreenshot " + (work / "picture.png") + "\n");
  const std::string screen = std::to_string(k.screen_w) + "x" + std::to_string(k.screen_h);
  std::string script =
      "cd " + work.path() + "\nASAN_OPTIONS=detect_leaks=0 " + ZUMBEL_BINARY + " --cd " + kDemo +
      " --drive C=" + c.path() + " --no-mouse --script s.script -3 -NO_SND > out 2> err &\n" +
      "PID=$!\n"
      "for i in $(seq 150); do [ -s picture.png ] && break; sleep 0.1; done\n"
      "sleep 1\n"
      "WID=$(xdotool search --onlyvisible --name '^zumbel$' | tail -1)\n"
      "xdotool getwindowgeometry --shell $WID > geometry\n"
      "import -window root -depth 8 rgb:screen.rgb; import -window root screen.png\n"
      "xdotool windowsize $WID " +
      std::to_string(k.resized_w) + " " + std::to_string(k.resized_w * 3 / 4) +
      "\n"
      "for i in $(seq 50); do xdotool getwindowgeometry --shell $WID | grep -q WIDTH=" +
      std::to_string(k.resized_w) +
      " && "
      "break; sleep 0.1; done\n"
      "sleep 1\n"
      "xdotool getwindowgeometry --shell $WID > resized\n"
      "import -window root -depth 8 rgb:resized.rgb; import -window root resized.png\n"
      "kill -TERM $PID; wait $PID; echo $? > status\n";
  write_file(work / "case.sh", script);
  const std::string cmd = e2e::xvfb_run(screen + "x24") + "bash " + (work / "case.sh") + " > " +
                          (work / "log") + " 2>&1";
  ASSERT_EQ(std::system(cmd.c_str()), 0) << read_file(work / "log");
  EXPECT_EQ(read_file(work / "status"), "0\n") << read_file(work / "err");
  e2e::Screenshot picture;
  ASSERT_TRUE(e2e::read_screenshot(work / "picture.png", picture)) << read_file(work / "log");

  const Geometry g = read_geometry(read_file(work / "geometry"));
  EXPECT_EQ(g.w, k.window_w);
  EXPECT_EQ(g.h, k.window_h);
  // In the middle of the screen.
  EXPECT_EQ(g.x, (k.screen_w - k.window_w) / 2);
  EXPECT_EQ(g.y, (k.screen_h - k.window_h) / 2);
  const std::string rgb = read_file(work / "screen.rgb");
  ASSERT_EQ(rgb.size(), static_cast<size_t>(k.screen_w) * k.screen_h * 3);
  EXPECT_EQ(pixels_off(rgb, k.screen_w, g, picture), 0) << work.path();

  const Geometry r = read_geometry(read_file(work / "resized"));
  ASSERT_EQ(r.w, k.resized_w);
  ASSERT_EQ(r.h, k.resized_w * 3 / 4);
  EXPECT_EQ(pixels_off(read_file(work / "resized.rgb"), k.screen_w, r, picture), 0) << work.path();
  if (const char* keep = std::getenv("ZUMBEL_KEEP_SCREENS")) {
    std::system(("cp " + (work / "screen.png") + " " + keep + "/" + k.name + ".png; cp " +
                 (work / "resized.png") + " " + keep + "/" + k.name + "-resized.png")
                    .c_str());
  }
}

const Case kCases[] = {
    // 1.5 times: twice would run off the bottom; then 1.25 times.
    {"Screen1366x768", 1366, 768, 960, 720, 800},
    // Twice, each pixel copied; then 1.75 times.
    {"Screen1920x1080", 1920, 1080, 1280, 960, 1120},
};

INSTANTIATE_TEST_SUITE_P(Window, WindowScale, ::testing::ValuesIn(kCases),
                         [](const auto& param_info) { return std::string(param_info.param.name); });

}  // namespace
