#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "framework/message_box.h"
#include "framework/null/null_backend.h"
#include "framework/wnd.h"
#include "remote/allow_list.h"
#include "remote/remote_command.h"
#include "remote/status_report.h"
#include "remote/udp_control.h"
#include "support/blocking_window.h"
#include "support/loopback_sender.h"

namespace {

using namespace std::chrono_literals;

struct Handled {
  UINT code;
  std::int32_t value;
  std::thread::id thread;
  friend bool operator==(const Handled&, const Handled&) = default;
};

// Stands in for the playback window: records every remote command it handles.
class RecordingWindow : public fw::CWnd {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_REMOTE_STATUS) {
      auto* status = reinterpret_cast<remote::KioskStatus*>(lParam);
      status->state = L"sensor";
      status->clip = L"blue.mpg";
      status->slot = 2;
      status->volume = 40;
      statusThread = std::this_thread::get_id();
      return 0;
    }
    if (message != WM_REMOTE_COMMAND) return fw::CWnd::WindowProc(message, wParam, lParam);
    handled.push_back(
        {static_cast<UINT>(wParam), static_cast<std::int32_t>(lParam), std::this_thread::get_id()});
    return 0;
  }
  std::vector<Handled> handled;  // touched on the UI thread only
  std::thread::id statusThread;
};

struct ShownBox {
  HWND owner;
  std::wstring text;
  std::wstring caption;
  UINT type;
};

class UdpListener : public ::testing::Test {
 protected:
  void SetUp() override {
    fw::null::Reset();
    previousHook_ = fw::SetMessageBoxHook(
        [this](HWND owner, std::wstring_view text, std::wstring_view caption, UINT type) {
          boxes_.push_back({owner, std::wstring(text), std::wstring(caption), type});
          return IDOK;
        });
    // Each test starts from the record as a fresh process has it (set-up marks it ready
    // for good, so an earlier test leaves bReady at 1).
    g_udpControl.bReady = 0;
    ASSERT_EQ(g_udpControl.bRunning, 0);
    ASSERT_EQ(g_udpControl.hThread, nullptr);
    ASSERT_FALSE(g_udpControl.sock.IsOpen());
    ASSERT_TRUE(window_.Create(nullptr, L"playback", 0, RECT{}, nullptr, 0));
  }

  void TearDown() override {
    // The program's exit order: the playback window and the UI loop are gone first.
    g_udpControl.hTargetWnd = nullptr;
    window_.DestroyWindow();
    fw::null::EndMessageLoop();
    StopUdpControl();
    fw::SetMessageBoxHook(previousHook_);
  }

  std::uint16_t StartListener() {
    SetRemoteAllowList({});
    EXPECT_TRUE(InitUdpSocket(0));
    EXPECT_TRUE(StartUdpThread());
    return g_udpControl.sock.LocalPort();
  }

  bool PumpUntilHandled(std::size_t count) {
    return fw::null::PumpUntil([&] { return window_.handled.size() >= count; }, 10s);
  }

  Handled OnUi(UINT code, std::int32_t value) const { return {code, value, uiThread_}; }

  RecordingWindow window_;
  remote::testing::LoopbackSender sender_;
  std::vector<ShownBox> boxes_;
  const std::thread::id uiThread_ = std::this_thread::get_id();

 private:
  fw::MessageBoxHook previousHook_;
};

TEST_F(UdpListener, CommandsReachTheTargetWindowInOrderOnTheUiThread) {
  const std::uint16_t port = StartListener();
  g_udpControl.hTargetWnd = window_.GetSafeHwnd();
  for (const char* datagram : {"play|3", "PAUSE", "volumnset||-50", "stop|9", "hello", ""})
    ASSERT_TRUE(sender_.Send(port, datagram));

  ASSERT_TRUE(PumpUntilHandled(6));
  const std::vector<Handled> expected{OnUi(RC_PLAY, 3), OnUi(RC_PAUSE, 0), OnUi(RC_VOLUME_SET, -50),
                                      OnUi(RC_STOP, 0), OnUi(RC_OTHER, 0), OnUi(RC_OTHER, 0)};
  EXPECT_EQ(window_.handled, expected);
  EXPECT_TRUE(boxes_.empty());
}

// A status query is answered to the sender's own port with what the UI thread filled in; it
// never reaches the playback window as a command.
TEST_F(UdpListener, StatusIsAnsweredToTheSenderFromTheUiThread) {
  const std::uint16_t port = StartListener();
  g_udpControl.hTargetWnd = window_.GetSafeHwnd();
  ASSERT_TRUE(sender_.Send(port, "Status"));
  std::optional<std::string> reply;
  ASSERT_TRUE(fw::null::PumpUntil([&] { return (reply = sender_.Receive(0)).has_value(); }, 10s));
  EXPECT_EQ(
      reply->rfind("orvanta=1;state=sensor;clip=blue.mpg;slot=2;paused=0;volume=40;presence=0;"
                   "last_trigger_s=-1;uptime_s=",
                   0),
      0u)
      << *reply;
  EXPECT_NE(reply->find(";playing_s=0;failed_clips=0"), std::string::npos) << *reply;
  EXPECT_EQ(window_.statusThread, uiThread_);
  EXPECT_TRUE(window_.handled.empty());

  // Sent to the loopback broadcast address, as a controller asks a whole subnet.
  ASSERT_TRUE(sender_.SendTo(0x7FFFFFFF, port, "status"));
  ASSERT_TRUE(fw::null::PumpUntil([&] { return (reply = sender_.Receive(0)).has_value(); }, 10s));
  EXPECT_EQ(reply->rfind("orvanta=1;", 0), 0u);
}

// However many queries come, at most 20 replies leave in any second.
TEST_F(UdpListener, StatusRepliesAreRateLimited) {
  const std::uint16_t port = StartListener();
  g_udpControl.hTargetWnd = window_.GetSafeHwnd();
  const auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 60; ++i) ASSERT_TRUE(sender_.Send(port, "status"));
  ASSERT_TRUE(sender_.Send(port, "stop"));  // handled after every query before it
  ASSERT_TRUE(PumpUntilHandled(1));
  const auto elapsed = std::chrono::steady_clock::now() - start;
  int replies = 0;
  while (sender_.Receive(50)) ++replies;
  EXPECT_GE(replies, 1);
  // Each started second of the burst may carry up to 20.
  const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(elapsed).count() + 1;
  EXPECT_LE(replies, 20 * seconds);
  EXPECT_LT(replies, 60);
}

// Senders outside the allow-list are dropped before parsing; those inside get through.
TEST_F(UdpListener, TheAllowListDropsOtherSenders) {
  struct Case {
    const wchar_t* setting;
    bool handled;
  };
  for (const Case& c :
       {Case{L"10.0.0.0/8, 192.168.0.9", false}, Case{L"127.0.0.1", true},
        Case{L"10.0.0.1,127.0.0.0/8", true}, Case{L"", true}, Case{L"nonsense", false}}) {
    SCOPED_TRACE(testing::PrintToString(std::wstring(c.setting)));
    window_.handled.clear();
    const std::uint16_t port = StartListener();
    SetRemoteAllowList(remote::AllowList::Parse(c.setting));
    g_udpControl.hTargetWnd = window_.GetSafeHwnd();
    ASSERT_TRUE(sender_.Send(port, "pause"));
    ASSERT_TRUE(sender_.Send(port, "status"));
    if (c.handled) {
      ASSERT_TRUE(PumpUntilHandled(1));
      EXPECT_TRUE(fw::null::PumpUntil([&] { return sender_.Receive(0).has_value(); }, 10s));
    } else {
      fw::null::PumpUntil([] { return false; }, 200ms);
      EXPECT_TRUE(window_.handled.empty());
      EXPECT_FALSE(sender_.Receive(0).has_value());
    }
    g_udpControl.hTargetWnd = nullptr;
    StopUdpControl();
    g_udpControl.bReady = 0;
  }
}

TEST_F(UdpListener, OversizedDatagramIsDroppedAndTheNextOneStillWorks) {
  const std::uint16_t port = StartListener();
  g_udpControl.hTargetWnd = window_.GetSafeHwnd();
  std::string fullSize = "volumnset|" + std::string(89, '0') + "6";  // exactly 100 bytes
  ASSERT_EQ(fullSize.size(), kRemoteDatagramMax);
  ASSERT_TRUE(sender_.Send(port, "play|" + std::string(96, '1')));  // 101 bytes
  ASSERT_TRUE(sender_.Send(port, fullSize));
  ASSERT_TRUE(sender_.Send(port, std::string(150, 'x')));
  ASSERT_TRUE(sender_.Send(port, "stop"));

  ASSERT_TRUE(PumpUntilHandled(2));
  fw::null::PumpUntil([] { return false; }, 100ms);  // nothing else may follow
  EXPECT_EQ(window_.handled, (std::vector<Handled>{OnUi(RC_VOLUME_SET, 6), OnUi(RC_STOP, 0)}));
}

TEST_F(UdpListener, ShutdownEndsAPendingReceiveWithoutForcingTheThread) {
  const std::uint16_t port = StartListener();
  g_udpControl.hTargetWnd = window_.GetSafeHwnd();
  ASSERT_TRUE(sender_.Send(port, "play"));
  ASSERT_TRUE(PumpUntilHandled(1));  // the listener is back in its receive

  const auto start = std::chrono::steady_clock::now();
  StopUdpControl();
  const auto elapsed = std::chrono::steady_clock::now() - start;
  // The forced end would come only after 500 ms + 5000 ms.
  EXPECT_LT(elapsed, 5000ms);
  EXPECT_EQ(g_udpControl.bRunning, 0);
  EXPECT_EQ(g_udpControl.hThread, nullptr);
  EXPECT_FALSE(g_udpControl.sock.IsOpen());
  EXPECT_TRUE(remote::UdpSocket::Bind(port).IsOpen()) << "the port is released";
}

// A listener stuck in a send that the UI thread does not handle is given up after the
// 500 ms pause and the 5000 ms wait: exit does not hang on it. Here the UI thread is a
// helper whose handler blocks. Giving up may mean TerminateThread, which can leave locks
// of the message queue taken, so the scenario runs in a process of its own that ends right
// after the shutdown, as the program does.
void StopWhileTheListenerIsStuck(std::uint16_t port) {
  remote::testing::BlockingWindow blocking;
  if (!blocking.Create(nullptr, L"stuck", 0, RECT{}, nullptr, 0)) std::_Exit(10);
  g_udpControl.hTargetWnd = blocking.GetSafeHwnd();
  remote::testing::LoopbackSender sender;
  if (!sender.Send(port, "play") || !sender.Send(port, "pause")) std::_Exit(11);
  std::thread ui([&] {
    fw::null::BindUiThread();
    fw::null::PumpUntil([&] { return blocking.Released(); }, 60s);
  });
  ui.detach();
  if (!blocking.WaitUntilEntered(10s)) std::_Exit(12);

  const auto start = std::chrono::steady_clock::now();
  StopUdpControl();
  const auto elapsed = std::chrono::steady_clock::now() - start;
  std::fprintf(stderr, "shutdown took %lld ms\n",
               static_cast<long long>(
                   std::chrono::duration_cast<std::chrono::milliseconds>(elapsed).count()));
  if (elapsed < 5000ms) std::_Exit(15);  // the listener was not stuck: nothing was shown
  if (elapsed >= 5500ms + 1500ms) std::_Exit(13);
  // What becomes of the socket is the platform's: Windows ends the thread and closes it,
  // Linux leaves it to the listener (tests/linux/remote).
  if (g_udpControl.hThread != nullptr) std::_Exit(14);
  std::_Exit(0);
}

TEST_F(UdpListener, ShutdownGivesUpOnAStuckListenerWithinTheBound) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(StopWhileTheListenerIsStuck(StartListener()), ::testing::ExitedWithCode(0),
              "shutdown took");
}

TEST_F(UdpListener, ListenerThatEndedByItselfClearsItsHandle) {
  StartListener();
  g_udpControl.sock.Shutdown();  // as if the socket had failed for good
  EXPECT_TRUE(fw::null::PumpUntil([] { return g_udpControl.hThread == nullptr; }, 10s));
  StopUdpControl();
  EXPECT_FALSE(g_udpControl.sock.IsOpen());
}

TEST_F(UdpListener, BusyPortLeavesNoListenerSilently) {
  ASSERT_TRUE(remote::StartSocketLibrary().started);
  remote::UdpSocket occupant = remote::UdpSocket::Bind(0);
  ASSERT_TRUE(occupant.IsOpen());

  EXPECT_FALSE(InitUdpSocket(occupant.LocalPort()));
  EXPECT_FALSE(StartUdpThread());
  EXPECT_EQ(g_udpControl.bReady, 0);
  EXPECT_EQ(g_udpControl.bRunning, 0);
  EXPECT_EQ(g_udpControl.hThread, nullptr);
  EXPECT_FALSE(g_udpControl.sock.IsOpen());
  StopUdpControl();
  EXPECT_TRUE(boxes_.empty());
  occupant.Close();
  remote::ReleaseSocketLibrary();
}

// Without set-up the shutdown touches nothing, not even the socket library that others
// in the process hold: the sender, which holds its own start of it, still works.
TEST_F(UdpListener, ShutdownWithoutSetUpDoesNothing) {
  StopUdpControl();
  EXPECT_EQ(g_udpControl.bRunning, 0);
  EXPECT_EQ(g_udpControl.hThread, nullptr);
  EXPECT_FALSE(g_udpControl.sock.IsOpen());
  EXPECT_TRUE(boxes_.empty());

  const std::uint16_t port = StartListener();
  g_udpControl.hTargetWnd = window_.GetSafeHwnd();
  ASSERT_TRUE(sender_.Send(port, "resume"));
  ASSERT_TRUE(PumpUntilHandled(1));
  EXPECT_EQ(window_.handled.front(), OnUi(RC_RESUME, 0));
}

TEST_F(UdpListener, SocketLibraryStartFailureIsReportedUnlessVersionTwoIsReported) {
  struct Case {
    SocketLibraryStarter starter;
    std::size_t boxes;
  } cases[] = {
      {[] {
         return remote::SocketLibraryStart{false, 0x0101};
       },
       1},
      {[] {
         return remote::SocketLibraryStart{false, 0};
       },
       1},
      {[] {
         return remote::SocketLibraryStart{false, remote::kSocketLibraryVersion};
       },
       0},
  };
  for (const Case& c : cases) {
    boxes_.clear();
    std::wstring failure;
    EXPECT_FALSE(InitUdpSocket(0, c.starter, &failure));
    EXPECT_EQ(g_udpControl.bReady, 0);
    EXPECT_FALSE(g_udpControl.sock.IsOpen());
    // Reported to the caller, which shows it (caption kUdpSetupFailureCaption); the listener
    // shows nothing itself.
    EXPECT_TRUE(boxes_.empty());
    if (c.boxes == 1) {
      EXPECT_EQ(failure, L"Incorrect version of Winsock.dll found");
      EXPECT_STREQ(kUdpSetupFailureCaption, L"Error");
    } else {
      EXPECT_TRUE(failure.empty());
    }
  }
}

}  // namespace
