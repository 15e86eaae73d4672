// The background picture decoded through the emulated window (file to frame buffer) against
// SDL2_image's IMG_Load of the same file, for a noisy and a smooth 640 x 480 picture made with
// ImageMagick at set-up; and the CPU cost of one palette fade, whose retrace waits take no host
// time on the headless clock.
//
// The picture viewer: the main screen parked in extended memory and brought back (5 x 64 KB
// through the XMS driver each way) against a plain memcpy of the same bytes, and a 16-colour
// picture decoded to the mode 12h planes against IMG_Load of the same file (made by ppmtopcx).
//
// Anchors beside each decode: IMG_Load, ImageMagick's own decode of the file (its -bench, one
// thread, counter "Magick_ms") and a memcpy of the 307,200-byte frame (BM_FrameMemcpy).
//
// Targets: the background decode <= 0.18 x IMG_Load (counter "vs_IMG_Load"), the 16-colour
// decode <= 0.30 x; a fade <= 10 ms of CPU. bench/table.sh runs this several times and takes
// each ratio within one run.
#include <SDL_image.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/bios/dos.h"
#include "platform/devices/vga/vga.h"
#include "platform/host/headless/headless.h"
#include "platform/machine/machine.h"
#include "video/CD_PCX.h"
#include "video/PCX16C.h"
#include "video/SUPERVGA.h"
#include "xms/XMSSUPP.h"

namespace {

using Clock = std::chrono::steady_clock;

struct Bench {
  std::string dir;
  Bench() {
    char tmpl[] = "/tmp/zumbel-bench-XXXXXX";
    dir = ::mkdtemp(tmpl);
    // Noisy: plasma quantised with dithering; smooth: blurred plasma without, so long runs.
    make("NOISY.PCX", "plasma:fractal -colors 240");
    make("SMOOTH.PCX", "plasma:fractal -blur 0x12 +dither -colors 240");
    // Sixteen colours, four bit planes, as ppmtopcx writes them.
    std::string cmd = std::string(ZUMBEL_CONVERT) + " -seed 5 -size 640x480 plasma:fractal " +
                      "-colors 16 ppm:- | ppmtopcx > " + dir + "/COLOR16.PCX 2>/dev/null";
    if (std::system(cmd.c_str()) != 0) {
      std::fprintf(stderr, "cannot make COLOR16.PCX (ImageMagick and netpbm's ppmtopcx)\n");
      std::exit(1);
    }
    pc::MachineConfig config;
    config.cd_dir = dir;
    config.start_dir = dir;
    config.drives.emplace_back('C', dir);
    config.headless = false;  // no script: the machine never ends the run on its own
    pc::machine_boot(config, host::make_headless_backend());
    SUPERVGA_init();
    CD_PCX_init();
    InicializaSVGA();
    for (XmsSupp* b : banks) {
      InitXms(b);
      AllocXms(64, b);
    }
  }
  XmsSupp* const banks[5] = {&Xms_Image_Bank1, &Xms_Image_Bank2, &Xms_Image_Bank3, &Xms_Image_Bank4,
                             &Xms_Image_Bank5};
  ~Bench() {
    pc::machine_shutdown();
    std::filesystem::remove_all(dir);
  }
  void make(const char* name, const std::string& how) {
    std::string cmd = std::string(ZUMBEL_CONVERT) + " -seed 5 -size 640x480 " + how +
                      " -type Palette PCX:" + dir + "/" + name;
    if (std::system(cmd.c_str()) != 0) {
      std::fprintf(stderr, "cannot make %s with ImageMagick\n", name);
      std::exit(1);
    }
  }
};

Bench& bench() {
  static Bench b;
  return b;
}

double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

// ImageMagick reading the file and throwing the picture away, on one thread: milliseconds per
// read, from the rate its -bench reports (0 when it cannot be run).
double magick_ms(const std::string& path) {
  const std::string cmd =
      std::string(ZUMBEL_CONVERT) + " -limit thread 1 -bench 40 '" + path + "' null: 2>&1";
  std::FILE* p = ::popen(cmd.c_str(), "r");
  if (!p) return 0;
  char line[256];
  double ips = 0;
  while (std::fgets(line, sizeof line, p))
    if (const char* at = std::strstr(line, "i "); at && std::strstr(line, "Performance"))
      ips = std::atof(at + 2);
  ::pclose(p);
  return ips > 0 ? 1000.0 / ips : 0;
}

// Each iteration decodes the file and then loads it with IMG_Load, so both see the same cache;
// the iteration's time is the decode's.
void BM_Background(benchmark::State& state, const char* name) {
  Bench& b = bench();
  std::string path = b.dir + "/" + name;
  double decode = 0, img = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    Inicializa_Dibujo(-2, name);
    auto t1 = Clock::now();
    SDL_Surface* s = IMG_Load(path.c_str());
    auto t2 = Clock::now();
    if (!s) {
      state.SkipWithError(IMG_GetError());
      break;
    }
    SDL_FreeSurface(s);
    benchmark::DoNotOptimize(pc::vga_framebuffer()[307199]);
    state.SetIterationTime(seconds(t1 - t0));
    decode += seconds(t1 - t0);
    img += seconds(t2 - t1);
  }
  state.counters["IMG_Load_ms"] =
      benchmark::Counter(img * 1e3 / static_cast<double>(state.iterations()));
  state.counters["vs_IMG_Load"] = benchmark::Counter(img > 0 ? decode / img : 0);
  state.counters["Magick_ms"] = benchmark::Counter(magick_ms(path));
  state.counters["file_KB"] =
      benchmark::Counter(static_cast<double>(std::filesystem::file_size(path)) / 1024.0);
}
BENCHMARK_CAPTURE(BM_Background, noisy, "NOISY.PCX")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Background, smooth, "SMOOTH.PCX")
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond);

// The screen to the five banks and back, as the viewer moves it around a picture.
void BM_ParkAndRestore(benchmark::State& state) {
  Bench& b = bench();
  auto move = [&](void (*op)(XmsSupp*)) {
    for (int n = 0; n < 5; ++n) {
      CHANGE_BANK(n);
      SetConPntr(MK_FP(0xA000, 0), b.banks[n]);
      op(b.banks[n]);
    }
  };
  for (auto _ : state) {
    move(Move2Xms);
    move(Move2Con);
    benchmark::DoNotOptimize(pc::vga_framebuffer()[0]);
  }
  for (XmsSupp* x : b.banks)
    if (x->lError) state.SkipWithError(x->cError);
}
BENCHMARK(BM_ParkAndRestore)->Unit(benchmark::kMicrosecond);

// The baseline: the same 5 x 64 KB copied away and back with memcpy.
void BM_ParkAndRestoreMemcpy(benchmark::State& state) {
  bench();
  static std::vector<uint8_t> store(5 * 0x10000);
  uint8_t* screen = pc::vga_framebuffer();
  for (auto _ : state) {
    std::memcpy(store.data(), screen, store.size());
    benchmark::ClobberMemory();
    std::memcpy(screen, store.data(), store.size());
    benchmark::DoNotOptimize(screen[0]);
  }
}
BENCHMARK(BM_ParkAndRestoreMemcpy)->Unit(benchmark::kMicrosecond);

void BM_Picture16(benchmark::State& state) {
  Bench& b = bench();
  const std::string path = b.dir + "/COLOR16.PCX";
  asigna_modo_video(0x12);
  double decode = 0, img = 0;
  for (auto _ : state) {
    auto t0 = Clock::now();
    const int r = lee_dibujo("COLOR16.PCX");
    auto t1 = Clock::now();
    SDL_Surface* s = IMG_Load(path.c_str());
    auto t2 = Clock::now();
    if (r != 0 || !s) {
      state.SkipWithError(r != 0 ? "lee_dibujo failed" : IMG_GetError());
      break;
    }
    SDL_FreeSurface(s);
    state.SetIterationTime(seconds(t1 - t0));
    decode += seconds(t1 - t0);
    img += seconds(t2 - t1);
  }
  InicializaSVGA();
  state.counters["IMG_Load_ms"] =
      benchmark::Counter(img * 1e3 / static_cast<double>(state.iterations()));
  state.counters["vs_IMG_Load"] = benchmark::Counter(img > 0 ? decode / img : 0);
  state.counters["Magick_ms"] = benchmark::Counter(magick_ms(path));
}
BENCHMARK(BM_Picture16)->UseManualTime()->Unit(benchmark::kMillisecond);

void BM_FrameMemcpy(benchmark::State& state) {
  bench();
  std::vector<uint8_t> to(307200);
  for (auto _ : state) {
    std::memcpy(to.data(), pc::vga_framebuffer(), to.size());
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FrameMemcpy)->Unit(benchmark::kMicrosecond);

void BM_FadeIn(benchmark::State& state) {
  bench();
  for (int i = 0; i < 768; ++i) dac[i] = static_cast<char>(i % 64);
  for (auto _ : state) ENCIENDE_PANTALLA(dac);
}
BENCHMARK(BM_FadeIn)->Unit(benchmark::kMillisecond);

void BM_FadeOut(benchmark::State& state) {
  bench();
  for (int i = 0; i < 768; ++i) dac[i] = static_cast<char>(i % 64);
  for (auto _ : state) APAGA_PANTALLA(dac);
}
BENCHMARK(BM_FadeOut)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
