// The system's own modal windows and process-wide services under Wine: the open-file
// dialog, the message box, atoms, screen metrics, cursor counter, common controls.
// clang-format off
#include <windows.h>  // first: the headers below build on it
#include <commctrl.h>
#include <commdlg.h>
#include <dlgs.h>
// clang-format on

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "framework/file_dialog.h"
#include "framework/message_box.h"
#include "framework/system.h"
#include "win32_fixture.h"
#include "win32_test_dialog.h"

namespace fwtest {
namespace {

using namespace std::chrono_literals;

// Runs `act` on the system dialog the UI thread opens next (found from another thread,
// since the UI thread is inside the dialog's own loop meanwhile).
class DialogResponder {
 public:
  explicit DialogResponder(std::function<void(HWND)> act, HWND except = nullptr) {
    m_thread = std::thread([this, act = std::move(act), except, ui = ::GetCurrentThreadId()] {
      const auto deadline = std::chrono::steady_clock::now() + 10s;
      while (std::chrono::steady_clock::now() < deadline) {
        const std::vector<HWND> found = VisibleDialogsOfThread(ui, except);
        if (!found.empty()) {
          act(found.front());
          m_acted = true;
          return;
        }
        std::this_thread::sleep_for(20ms);
      }
    });
  }
  ~DialogResponder() {
    if (m_thread.joinable()) m_thread.join();
  }
  DialogResponder(const DialogResponder&) = delete;
  DialogResponder& operator=(const DialogResponder&) = delete;
  bool Acted() {
    if (m_thread.joinable()) m_thread.join();
    return m_acted;
  }

 private:
  std::atomic<bool> m_acted{false};
  std::thread m_thread;
};

class Win32SystemDialogs : public Win32Framework {
 protected:
  void SetUp() override {
    Win32Framework::SetUp();
    // The real boxes, not the recorder.
    saved_ = fw::SetMessageBoxHook({});
    folder_ = std::filesystem::temp_directory_path() / L"orvanta 文件对话框";
    std::filesystem::create_directories(folder_);
    for (const wchar_t* name : {L"待机.mp4", L"notes.txt"}) {
      std::ofstream(folder_ / name) << "x";
    }
  }
  void TearDown() override {
    fw::SetMessageBoxHook(std::move(saved_));
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
    Win32Framework::TearDown();
  }
  std::filesystem::path folder_;

 private:
  fw::MessageBoxHook saved_;
};

// The file-name box of the system's open dialog (explorer style: a combo box with an edit).
HWND FileNameBox(HWND dialog) {
  for (const int id : {cmb13, edt1}) {
    if (const HWND box = ::GetDlgItem(dialog, id); box != nullptr && ::IsWindowVisible(box)) {
      return box;
    }
  }
  return nullptr;
}

TEST_F(Win32SystemDialogs, OpenFileDialogReturnsTheChosenPathOrCancel) {
  WinTestDialog owner;
  ASSERT_TRUE(owner.Create(kWinDialogId));
  owner.ShowWindow(SW_SHOW);
  const wchar_t* filter = L"视频文件(*.avi;*.mp4) |*.avi;*.mp4;|文本|*.txt||";
  {
    fw::CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_ENABLESIZING, filter,
                           &owner);
    dialog.m_initialDir = folder_.wstring();
    std::vector<std::wstring> types;
    BOOL ownerEnabled = TRUE;
    DialogResponder responder(
        [&](HWND box) {
          ownerEnabled = ::IsWindowEnabled(owner.GetSafeHwnd());
          const HWND typeBox = ::GetDlgItem(box, cmb1);
          const int count = static_cast<int>(::SendMessageW(typeBox, CB_GETCOUNT, 0, 0));
          for (int i = 0; i < count; ++i) {
            wchar_t text[256] = {};
            ::SendMessageW(typeBox, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
            types.emplace_back(text);
          }
          // A bare name: the dialog resolves it in the initial folder.
          ::SetWindowTextW(FileNameBox(box), L"待机.mp4");
          ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
        },
        owner.GetSafeHwnd());
    EXPECT_EQ(dialog.DoModal(), IDOK);
    EXPECT_TRUE(responder.Acted());
    EXPECT_FALSE(ownerEnabled);
    EXPECT_EQ(types, (std::vector<std::wstring>{L"视频文件(*.avi;*.mp4) ", L"文本"}));
    EXPECT_EQ(std::filesystem::path(dialog.GetPathName()), folder_ / L"待机.mp4");
    EXPECT_EQ(dialog.GetFileName(), L"待机.mp4");
    EXPECT_TRUE(::IsWindowEnabled(owner.GetSafeHwnd()));
  }
  {
    fw::CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY, filter, &owner);
    DialogResponder responder(
        [](HWND box) { ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0); },
        owner.GetSafeHwnd());
    EXPECT_EQ(dialog.DoModal(), IDCANCEL);
    EXPECT_TRUE(responder.Acted());
    EXPECT_EQ(dialog.GetPathName(), L"");
  }
}

TEST_F(Win32SystemDialogs, MessageBoxShowsTheTextAndReturnsTheButton) {
  std::wstring caption;
  std::vector<std::wstring> texts;
  DialogResponder responder([&](HWND box) {
    wchar_t buffer[128] = {};
    ::GetWindowTextW(box, buffer, 128);
    caption = buffer;
    texts = ChildTexts(box, L"Static");
    ::PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
  });
  EXPECT_EQ(fw::ShowMessageBox(nullptr, L"添加自启动失败\n可能是360拦截", L"友情提示",
                               MB_OKCANCEL | MB_ICONWARNING),
            IDCANCEL);
  EXPECT_TRUE(responder.Acted());
  EXPECT_EQ(caption, L"友情提示");
  EXPECT_NE(std::find(texts.begin(), texts.end(), L"添加自启动失败\n可能是360拦截"), texts.end());
}

TEST_F(Win32Framework, ProcessWideServices) {
  const ATOM atom = fw::GlobalAddAtom(L"OrvantaHotKey{");
  EXPECT_GE(atom, 0xC000);
  EXPECT_EQ(fw::GlobalAddAtom(L"OrvantaHotKey{"), atom);
  EXPECT_NE(fw::GlobalAddAtom(L"OrvantaHotKey}"), atom);
  ::GlobalDeleteAtom(atom);
  ::GlobalDeleteAtom(atom);

  EXPECT_EQ(fw::GetSystemMetrics(SM_CXSCREEN), ::GetSystemMetrics(SM_CXSCREEN));
  EXPECT_GT(fw::GetSystemMetrics(SM_CXSCREEN), 0);
  EXPECT_GT(fw::GetSystemMetrics(SM_CYSCREEN), 0);

  const int hidden = fw::ShowCursor(FALSE);
  EXPECT_EQ(fw::ShowCursor(TRUE), hidden + 1);

  fw::InitCommonControls();
  WNDCLASSEXW info{};
  info.cbSize = sizeof(info);
  EXPECT_TRUE(::GetClassInfoExW(nullptr, WC_LISTVIEWW, &info));
  EXPECT_TRUE(::GetClassInfoExW(nullptr, PROGRESS_CLASSW, &info));

  // No copy of another process has this title; our own window of that title does not count.
  WinTestDialog own;
  ASSERT_TRUE(own.Create(kWinDialogId));
  own.SetWindowText(L"播放器设置 (本进程)");
  EXPECT_FALSE(fw::ShowRunningInstanceWindow(L"播放器设置 (本进程)"));
  EXPECT_FALSE(own.IsWindowVisible());
  // No resource 128 in this test executable (only the program's entry library has it).
  EXPECT_EQ(fw::LoadAppIcon(), nullptr);
}

// The UI ticker (the guardian's proof that the UI thread turns) keeps ticking inside the
// system's own modal loop of a real message box; the box is closed from the ticker itself
// once it has turned there five times (a watchdog thread closes it after 10 s otherwise).
std::atomic<bool> g_tickerBoxUp{false};
std::atomic<int> g_ticksInBox{0};
constexpr wchar_t kTickerBoxTitle[] = L"ticker box";

void TickInBox() {
  if (!g_tickerBoxUp) return;
  if (++g_ticksInBox == 5) {
    if (const HWND box = ::FindWindowW(nullptr, kTickerBoxTitle))
      ::PostMessageW(box, WM_COMMAND, IDOK, 0);
  }
}

TEST_F(Win32Framework, TheUiTickerTurnsInsideARealMessageBox) {
  ASSERT_TRUE(fw::StartUiTicker(20, &TickInBox));
  std::atomic<bool> done{false};
  std::thread watchdog([&] {
    const auto until = std::chrono::steady_clock::now() + 10s;
    while (!done && std::chrono::steady_clock::now() < until) std::this_thread::sleep_for(50ms);
    if (!done) {
      if (const HWND box = ::FindWindowW(nullptr, kTickerBoxTitle))
        ::PostMessageW(box, WM_COMMAND, IDOK, 0);
    }
  });
  g_tickerBoxUp = true;
  const int result = ::MessageBoxW(nullptr, L"ticks", kTickerBoxTitle, MB_OK);
  g_tickerBoxUp = false;
  done = true;
  watchdog.join();
  EXPECT_EQ(result, IDOK);
  EXPECT_GE(g_ticksInBox.load(), 5);
}

}  // namespace
}  // namespace fwtest
