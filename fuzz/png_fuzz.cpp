// zumbel-cd's PNG reader (tools/png_io.h) on a file, and a small picture it reads on through the
// colour reduction and both PCX encoders as "zumbel-cd pcx" does.
#include "fuzz/harness.h"
#include "tools/atomic_file.h"
#include "tools/pcx.h"
#include "tools/png_io.h"
#include "tools/quantize.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzz::boot();
  fuzz::put_file("IN.PNG", data, size);
  try {
    const cdtools::Image img = cdtools::read_png(fuzz::dir() + "/IN.PNG");
    if (img.rgba.size() != 4 * static_cast<size_t>(img.w) * img.h) __builtin_trap();
    if (static_cast<long>(img.w) * img.h <= 64 * 64) {
      cdtools::encode_pcx256(cdtools::to_indexed(img, 256));
      cdtools::encode_pcx16(cdtools::to_indexed(img, 16));
    }
  } catch (const cdtools::Error&) {
  }
  fuzz::clear_dir();
  return 0;
}
