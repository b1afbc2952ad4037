// The application run on the win32 backend: the entry library in a real program (icon, GUI
// subsystem, the application loop ending with its main window, the running-instance lookup
// across processes), and RunApplication's end of the UI loop for senders on other threads.
#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "framework/app.h"
#include "framework/messages.h"
#include "framework/system.h"
#include "win32_test_dialog.h"

namespace fwtest {
namespace {

using namespace std::chrono_literals;

std::filesystem::path ProbePath() {
  wchar_t self[MAX_PATH] = {};
  ::GetModuleFileNameW(nullptr, self, MAX_PATH);
  return std::filesystem::path(self).parent_path() / L"fw_win32_probe_app.exe";
}

// The PE header's subsystem field: 2 is a GUI program, 3 a console one.
int Subsystem(const std::filesystem::path& exe) {
  std::ifstream file(exe, std::ios::binary);
  char header[1024] = {};
  file.read(header, sizeof(header));
  const auto peOffset = *reinterpret_cast<const std::uint32_t*>(header + 0x3C);
  if (peOffset + 24 + 70 > sizeof(header)) return -1;
  return *reinterpret_cast<const std::uint16_t*>(header + peOffset + 24 + 68);
}

template <typename Condition>
bool WaitFor(Condition condition) {
  const auto deadline = std::chrono::steady_clock::now() + 10s;
  while (!condition()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    std::this_thread::sleep_for(10ms);
  }
  return true;
}

TEST(Win32Application, ProgramOnTheEntryLibraryIsFoundAndShownByAnotherProcess) {
  const std::filesystem::path probe = ProbePath();
  ASSERT_TRUE(std::filesystem::exists(probe));
  EXPECT_EQ(Subsystem(probe), IMAGE_SUBSYSTEM_WINDOWS_GUI);

  const std::wstring title = L"播放器设置 探针 " + std::to_wstring(::GetCurrentProcessId());
  std::wstring commandLine = L"\"" + probe.wstring() + L"\" window \"" + title + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  PROCESS_INFORMATION process{};
  ASSERT_TRUE(::CreateProcessW(probe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0,
                               nullptr, nullptr, &startup, &process));
  ::CloseHandle(process.hThread);

  HWND other = nullptr;
  ASSERT_TRUE(WaitFor([&] { return (other = ::FindWindowW(nullptr, title.c_str())) != nullptr; }));
  EXPECT_FALSE(::IsWindowVisible(other));
  // Our own window of the same title is not the one looked for.
  WinTestDialog own;
  RegisterWinTemplates();
  ASSERT_TRUE(own.Create(kWinDialogId));
  own.SetWindowText(title.c_str());
  EXPECT_TRUE(fw::ShowRunningInstanceWindow(title.c_str()));
  EXPECT_TRUE(WaitFor([&] { return ::IsWindowVisible(other) != FALSE; }));
  EXPECT_FALSE(own.IsWindowVisible());
  own.DestroyWindow();
  EXPECT_FALSE(fw::ShowRunningInstanceWindow(L"没有这个窗口的标题"));

  // Closing its main window ends its application loop; the exit code says the icon was there.
  ::PostMessageW(other, WM_CLOSE, 0, 0);
  ASSERT_EQ(::WaitForSingleObject(process.hProcess, 10000), WAIT_OBJECT_0);
  DWORD exitCode = 99;
  ::GetExitCodeProcess(process.hProcess, &exitCode);
  ::CloseHandle(process.hProcess);
  EXPECT_EQ(exitCode, 0u);
}

// Runs a modal main dialog that a worker thread talks to, then leaves a second sender
// waiting on a window that outlives the run.
class LoopApp : public fw::CWinApp {
 public:
  BOOL InitInstance() override {
    RegisterWinTemplates();
    lingering.Create(kWinDialogId);
    WinTestDialog main;
    m_pMainWnd = &main;
    main.onInit = [](WinTestDialog& d) {
      d.SetTimer(1, 10);
      d.SetTimer(9, 5000);
    };
    main.onTimer = [this](WinTestDialog& d, UINT_PTR id) {
      if (id == 1 && !worker.joinable()) {
        worker = std::thread([this, hwnd = d.GetSafeHwnd()] {
          duringRun = fw::SendMessageTo(hwnd, kMsgCustom, 4, 0);
        });
      }
      if (id == 9) d.EndDialog(-9);
    };
    main.endTimer = 1;
    main.endResult = 5;
    main.endWhen = [this] { return duringRun.load() != -1; };
    modalResult = main.DoModal();
    m_pMainWnd = nullptr;
    worker.join();

    late = std::thread(
        [this] { waitingResult = fw::SendMessageTo(lingering.GetSafeHwnd(), kMsgCustom, 8, 0); });
    sawWaitingSender = WaitFor([] { return HIWORD(::GetQueueStatus(QS_SENDMESSAGE)) != 0; });
    return FALSE;
  }
  int ExitInstance() override {
    ++exitCalls;
    late.join();
    return 17;
  }

  WinTestDialog lingering;
  std::thread worker;
  std::thread late;
  std::atomic<LRESULT> duringRun{-1};
  std::atomic<LRESULT> waitingResult{-1};
  INT_PTR modalResult = 0;
  bool sawWaitingSender = false;
  int exitCalls = 0;
};

// Last in this executable: once RunApplication returns, the UI loop stays ended.
TEST(Win32Application, RunApplicationEndsTheUiLoopForOtherThreads) {
  LoopApp app;
  EXPECT_EQ(fw::AfxGetApp(), &app);
  EXPECT_EQ(fw::RunApplication(app), 17);
  EXPECT_EQ(app.exitCalls, 1);
  EXPECT_EQ(app.modalResult, 5);
  EXPECT_EQ(app.duringRun.load(), 5);
  // The sender that was waiting when the loop ended got 0, and its handler never ran.
  EXPECT_TRUE(app.sawWaitingSender);
  EXPECT_EQ(app.waitingResult.load(), 0);
  EXPECT_EQ(std::count(app.lingering.events.begin(), app.lingering.events.end(), L"custom8:0"), 0);

  // Later senders on other threads get 0 at once, posts are refused; the UI thread itself
  // still reaches its own window directly.
  const HWND hwnd = app.lingering.GetSafeHwnd();
  std::atomic<LRESULT> later{-1};
  std::thread sender([&] { later = fw::SendMessageTo(hwnd, kMsgCustom, 1, 0); });
  EXPECT_TRUE(WaitFor([&] { return later.load() != -1; }));
  sender.join();
  EXPECT_EQ(later.load(), 0);
  EXPECT_FALSE(fw::PostMessageTo(hwnd, kMsgCustom, 2, 0));
  EXPECT_EQ(fw::SendMessageTo(hwnd, kMsgCustom, 3, 0), 4);
  EXPECT_EQ(app.lingering.events.back(), L"custom3:0");
}

}  // namespace
}  // namespace fwtest
