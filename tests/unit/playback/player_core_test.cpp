// The player core's own policy, over the null driver with surfaces bound to one file each
// (as DirectShow's graphs are): a clip is rewound to play again rather than opened anew, at
// most the driver's number of surfaces is kept (the least recently used kept one goes, never
// the current or a cued one), and a cue that fails is tried again with growing pauses rather
// than at every tick.
#include "player_core.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/null/null_backend.h"
#include "null_driver.h"
#include "support/notify_sink.h"

namespace {

using playback::detail::NullDriver;
using playback::detail::PlayerCore;

class PlayerCoreTest : public ::testing::Test {
 protected:
  static constexpr std::size_t kMax = 4;

  PlayerCoreTest() {
    fw::null::Reset();
    auto owned = std::make_unique<NullDriver>(false, kMax);
    driver = owned.get();
    core = std::make_unique<PlayerCore>(std::move(owned));
    core->Init();
    core->SetHWND(nullptr, sink.GetSafeHwnd());
  }

  void Open(const std::wstring& path) {
    core->BeginClip();
    core->OpenFile(path.c_str(), 1);
  }
  // Runs the simulated clock in small steps, as a running program's loop would.
  void Run(double seconds) {
    for (double t = 0; t < seconds; t += 0.05) driver->Advance(0.05);
  }

  playback::testing::NotifySink sink;
  NullDriver* driver = nullptr;
  std::unique_ptr<PlayerCore> core;
};

TEST_F(PlayerCoreTest, BoundSurfacesAreRewoundToPlayAgainAndTheLeastRecentlyUsedKeptOneGoes) {
  Open(L"a.mpg");
  Open(L"b.mpg");
  Open(L"a.mpg");
  EXPECT_EQ(driver->made(), 2) << "a's surface is rewound, not made again";
  EXPECT_EQ(core->GetPlayState(), PS_PLAYING);

  core->Cue({L"c.mpg", L"d.mpg"});
  EXPECT_EQ(driver->alive(), kMax);
  // A fifth clip: b (kept, used longest ago) goes; a (current) and the cues stay.
  Open(L"e.mpg");
  EXPECT_EQ(core->CuesReady(), 2);
  Open(L"a.mpg");
  EXPECT_EQ(driver->alive(), kMax);
  Open(L"c.mpg");
  EXPECT_EQ(driver->made(), 5) << "only e was new";
  Open(L"b.mpg");
  EXPECT_EQ(driver->made(), 6) << "b had gone";
  EXPECT_EQ(core->GetPlayState(), PS_PLAYING);
}

TEST_F(PlayerCoreTest, ACueThatFailsIsTriedAgainAfterGrowingPausesNotAtEveryTick) {
  Open(L"long.mpg");
  driver->MarkUnplayable(L"gone.mpg");
  core->Cue({L"gone.mpg"});
  const int first = driver->made();
  // 1 s, then 2 s, then 4 s between the tries: three more within the next 7.5 s.
  Run(7.5);
  EXPECT_EQ(driver->made() - first, 3);
  Run(7.5);
  EXPECT_EQ(driver->made() - first, 4) << "8 s after the last";
  EXPECT_TRUE(sink.received.empty()) << "a cue that fails tells nothing";
  EXPECT_EQ(core->GetPlayState(), PS_PLAYING);
}

}  // namespace
