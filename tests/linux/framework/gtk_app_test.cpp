// fw::RunApplication with the GTK backend, each scenario in a process of its own (the end of
// the message loop is for good): the loop runs only when InitInstance says so, ends before
// ExitInstance and releases the senders still waiting then; no display is a clear error.
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <unistd.h>

#include "framework/app.h"
#include "framework/gtk/gtk_backend.h"
#include "framework/message_map.h"
#include "framework/messages.h"
#include "gtk_test_dialog.h"

namespace {

using namespace std::chrono_literals;
using gtktest::TestDialog;

int g_failures = 0;

void Check(bool ok, const char* what) {
  if (ok) return;
  std::fprintf(stderr, "failed: %s\n", what);
  ++g_failures;
}

class NothingApp : public fw::CWinApp {
 public:
  BOOL InitInstance() override {
    initialised = true;
    return FALSE;
  }
  bool initialised = false;
};

TEST(RunApplicationDeathTest, WithoutADisplayItSaysSoAndEndsWithCodeOne) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        unsetenv("DISPLAY");
        unsetenv("WAYLAND_DISPLAY");
        NothingApp app;
        const int code = fw::RunApplication(app);
        std::exit(app.initialised ? 99 : code);
      },
      ::testing::ExitedWithCode(1), "cannot open the X display");
}

// InitInstance returns FALSE: no loop runs after it, whatever is queued.
class NoLoopApp : public fw::CWinApp {
 public:
  BOOL InitInstance() override {
    g_idle_add(
        [](gpointer self) -> gboolean {
          static_cast<NoLoopApp*>(self)->loopRan = true;
          return G_SOURCE_REMOVE;
        },
        this);
    return FALSE;
  }
  int ExitInstance() override {
    Check(!loopRan, "no loop runs when InitInstance returns FALSE");
    Check(fw::gtk::MessageLoopEnded(), "the loop has ended before ExitInstance");
    return 7;
  }
  bool loopRan = false;
};

TEST(RunApplicationDeathTest, WithoutALoopExitInstanceFollowsAtOnce) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        NoLoopApp app;
        const int code = fw::RunApplication(app);
        std::exit(g_failures == 0 ? code : 100 + g_failures);
      },
      ::testing::ExitedWithCode(7), "");
}

constexpr UINT WM_START_LATE_SENDER = WM_USER + 30;

// A main dialog as the program has it, with a thread sending to it like the UDP listener.
class MainDialog : public TestDialog {
 public:
  std::thread lateSender;
  std::atomic<LRESULT> lateResult{-1};

 protected:
  // A sender that is still waiting when the loop ends: the main window goes away while it
  // waits, which ends the loop.
  LRESULT OnStartLateSender(WPARAM, LPARAM) {
    lateSender = std::thread([this, h = GetSafeHwnd()] {
      lateResult = fw::SendMessageTo(h, gtktest::kMsgCustom, 2, 0);
    });
    const auto deadline = std::chrono::steady_clock::now() + 5s;
    while (fw::gtk::WaitingSenders() == 0 && std::chrono::steady_clock::now() < deadline) {
      std::this_thread::sleep_for(1ms);
    }
    Check(fw::gtk::WaitingSenders() == 1, "the late sender waits");
    DestroyWindow();
    return 0;
  }
  DECLARE_MESSAGE_MAP()
};

BEGIN_MESSAGE_MAP(MainDialog, TestDialog)
ON_MESSAGE(WM_START_LATE_SENDER, &MainDialog::OnStartLateSender)
END_MESSAGE_MAP()

class LoopApp : public fw::CWinApp {
 public:
  BOOL InitInstance() override {
    fw::RegisterDialogTemplate(gtktest::kTemplate);
    if (!main.Create(gtktest::kTestDialogId) || !other.Create(gtktest::kTestDialogId)) return FALSE;
    m_pMainWnd = &main;
    early = std::thread([this, h = main.GetSafeHwnd()] {
      earlyResult = fw::SendMessageTo(h, gtktest::kMsgCustom, 41, 0);
      fw::PostMessageTo(h, WM_START_LATE_SENDER, 0, 0);
    });
    return TRUE;  // gtk_main runs until the main window is destroyed
  }
  int ExitInstance() override {
    early.join();
    Check(earlyResult == 42, "a send while the loop runs returns the handler's result");
    // Joining here cannot hang: the end of the loop released the late sender.
    main.lateSender.join();
    Check(main.lateResult == 0, "a sender waiting when the loop ends gets 0");
    Check(main.events == std::vector<std::wstring>{L"custom41:0"}, "the late message never ran");
    std::atomic<LRESULT> afterEnd{-1};
    bool posted = true;
    std::thread([&] {
      afterEnd = fw::SendMessageTo(other.GetSafeHwnd(), gtktest::kMsgCustom, 3, 0);
      posted = fw::PostMessageTo(other.GetSafeHwnd(), gtktest::kMsgCustom, 4, 0);
    }).join();
    Check(afterEnd == 0, "a send after the loop has ended returns 0 at once");
    Check(!posted, "a post after the loop has ended is refused");
    Check(other.events.empty(), "nothing ran after the end");
    return 0;
  }
  MainDialog main;
  TestDialog other;
  std::thread early;
  std::atomic<LRESULT> earlyResult{-1};
};

TEST(RunApplicationDeathTest, TheLoopRunsUntilTheMainWindowGoesAndReleasesWaitingSenders) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        alarm(30);  // a sender that is never released hangs the scenario: end it as a failure
        LoopApp app;
        const int code = fw::RunApplication(app);
        std::exit(g_failures == 0 ? code : 100 + g_failures);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
