// The scan's pool: results come back in the order their jobs went in, however the workers and
// batches finish, and a job that throws stops the deliveries just where it stands.
#include "tools/scan_pool.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

using cdtools::ScanPool;

TEST(ScanPool, DeliversInTheOrderOfSubmissionForAnyWorkersAndBatch) {
  const struct { int jobs, batch; } cases[] = {{1, 1}, {1, 4}, {3, 1}, {8, 4}, {8, 7}};
  for (const auto& c : cases) {
    std::vector<int> got;
    {
      ScanPool pool(c.jobs, c.batch);
      for (int i = 0; i < 203; ++i)
        pool.submit(
            [i] {  // later jobs finish first now and then
              if (i % 5 == 0) std::this_thread::sleep_for(std::chrono::microseconds(300));
            },
            [i, &got] { got.push_back(i); });
      pool.finish();
    }
    ASSERT_EQ(got.size(), 203u) << c.jobs << " workers, batches of " << c.batch;
    for (int i = 0; i < 203; ++i) EXPECT_EQ(got[static_cast<size_t>(i)], i) << c.jobs;
  }
}

TEST(ScanPool, AJobThatThrowsIsRethrownAfterTheDeliveriesBeforeIt) {
  for (int jobs : {1, 4}) {
    std::vector<int> got;
    auto run = [&] {
      ScanPool pool(jobs, 4);
      for (int i = 0; i < 40; ++i)
        pool.submit(
            [i] {
              if (i == 13) throw std::runtime_error("job 13");
            },
            [i, &got] { got.push_back(i); });
      pool.finish();
    };
    EXPECT_THROW(run(), std::runtime_error) << jobs;
    ASSERT_EQ(got.size(), 13u) << jobs << " workers: exactly the jobs before the one that threw";
    for (int i = 0; i < 13; ++i) EXPECT_EQ(got[static_cast<size_t>(i)], i);
  }
}

}  // namespace
