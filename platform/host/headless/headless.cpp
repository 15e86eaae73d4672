#include "platform/host/headless/headless.h"

namespace host {
namespace {

class Headless final : public Backend {
 public:
  uint64_t now_us() override { return now_us_; }
  // An empty poll takes exactly 1 ms of virtual time.
  void idle_poll() override { now_us_ += 1000; }
  void pass_time(uint32_t ms) override { now_us_ += static_cast<uint64_t>(ms) * 1000; }
  void pass_time_us(uint64_t us) override { now_us_ += us; }

 private:
  uint64_t now_us_ = 0;
};

}  // namespace

std::unique_ptr<Backend> make_headless_backend() { return std::make_unique<Headless>(); }

}  // namespace host
