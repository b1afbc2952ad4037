// Messages between threads while the GLib loop runs: a send from another thread runs on
// the UI thread and waits; posts are queued in order and skip windows that went away.
#include <atomic>
#include <thread>

#include "framework/gtk/gtk_backend.h"
#include "framework/messages.h"
#include "gtk_fixture.h"

namespace gtktest {
namespace {

using namespace std::chrono_literals;

class Messages : public GtkBackendTest {
 protected:
  void SetUp() override {
    GtkBackendTest::SetUp();
    ASSERT_TRUE(dlg.Create(kTestDialogId));
    h = dlg.GetSafeHwnd();
  }
  TestDialog dlg;
  HWND h = nullptr;
};

TEST_F(Messages, SendFromAnotherThreadRunsOnTheUiThreadAndWaitsForTheResult) {
  constexpr int kCount = 300;
  std::vector<LRESULT> results(kCount, -1);
  std::atomic<bool> done{false};
  std::thread worker([&] {
    for (int i = 0; i < kCount; ++i) results[i] = fw::SendMessageTo(h, kMsgCustom, i, -i);
    done = true;
  });
  EXPECT_TRUE(PumpUntil([&] { return done.load(); }));
  worker.join();
  for (int i = 0; i < kCount; ++i) EXPECT_EQ(results[i], i + 1) << i;
  ASSERT_EQ(dlg.events.size(), static_cast<std::size_t>(kCount));
  EXPECT_EQ(dlg.events[10], L"custom10:-10");
  for (const std::thread::id id : dlg.handlerThreads) EXPECT_EQ(id, std::this_thread::get_id());
  // On the UI thread the handler runs at once.
  EXPECT_EQ(dlg.SendMessage(kMsgCustom, 41, -2), 42);
  EXPECT_EQ(dlg.events.back(), L"custom41:-2");
}

TEST_F(Messages, ASenderWaitingForAWindowThatGoesAwayGetsZero) {
  std::atomic<LRESULT> result{-1};
  std::thread worker([&] { result = fw::SendMessageTo(h, kMsgCustom, 1, 1); });
  // The UI thread does not run its loop until the sender waits.
  const auto deadline = std::chrono::steady_clock::now() + 5s;
  while (fw::gtk::WaitingSenders() == 0 && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(1ms);
  }
  ASSERT_EQ(fw::gtk::WaitingSenders(), 1u);
  dlg.DestroyWindow();
  EXPECT_TRUE(PumpUntil([&] { return result.load() != -1; }));
  worker.join();
  EXPECT_EQ(result.load(), 0);
  EXPECT_TRUE(dlg.events.empty());
}

TEST_F(Messages, PostsAreQueuedInOrderAndSkipAWindowThatWentAway) {
  std::thread worker([&] {
    for (int i = 0; i < 3; ++i) EXPECT_TRUE(fw::PostMessageTo(h, kMsgCustom, i, 0));
  });
  worker.join();
  EXPECT_TRUE(dlg.events.empty());  // nothing runs before the loop does
  ASSERT_TRUE(PumpUntil([&] { return dlg.events.size() == 3; }));
  EXPECT_EQ(dlg.events, (std::vector<std::wstring>{L"custom0:0", L"custom1:0", L"custom2:0"}));

  TestDialog other;
  ASSERT_TRUE(other.Create(kTestDialogId));
  EXPECT_TRUE(other.PostMessage(kMsgCustom, 9, 9));
  EXPECT_TRUE(dlg.PostMessage(kMsgCustom, 4, 0));
  other.DestroyWindow();
  ASSERT_TRUE(PumpUntil([&] { return dlg.events.size() == 4; }));
  EXPECT_TRUE(other.events.empty());
}

}  // namespace
}  // namespace gtktest
