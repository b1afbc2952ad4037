/*
 * Drives the main dialog through the null backend: a test writes a config, opens the dialog, then
 * sends it clicks, keys, timer expiries and remote commands. What the dialog did is read back from
 * the player log, which is cleared with the backend each time a dialog is made. The helpers that
 * act on the dialog dereference dlg, so one must be open.
 */
#include "presentation_fixture.h"

#include "framework/messages.h"
#include "framework/null/null_backend.h"
#include "platform/utf8.h"
#include "playback/testing/player_log.h"
#include "remote/remote_command.h"
#include "resources/resource.h"

namespace producttest {

// The dialog goes first, while the backend, the current folder and the message box hook it may use
// are still in place.
void PresentationTest::TearDown() {
  CloseDialog();
  ProductTest::TearDown();
}

// Both arguments are pasted in as they are, so each line in them must end with a newline. With
// "WaitTime=9\n" the section holds WaitTime=9 and then WaitTime=5.
std::string PresentationTest::StandardConfig(const std::string& configLines,
                                             const std::string& waitListLines) {
  auto utf8 = [](const std::wstring& w) { return platform::ToUtf8(w); };
  return "[config]\n" + configLines + "WaitTime=5\nResetComSecond=3\n[WaitList]\n" + waitListLines +
         "one=" + utf8(MakeClip("W1.mp4")) + "\nthree=" + utf8(MakeClip("W3.mp4")) +
         "\n[PlayList]\none=" + utf8(MakeClip("S1.mp4")) + "\ntwo=" + utf8(MakeClip("S2.mp4")) +
         "\n";
}

void PresentationTest::OpenDialog(const std::string& config) {
  // A dialog saves its settings as it ends, so closing it after the write would overwrite the new
  // config.
  CloseDialog();
  WriteConfig(config);
  ReopenDialog();
}

void PresentationTest::ReopenDialog() {
  CloseDialog();
  fw::null::Reset();
  playback::testing::ClearPlayerLog();
  dlg = MakeDialog();
  // Set before Create, so code run during the dialog's initialisation already finds the main
  // window.
  app.m_pMainWnd = dlg.get();
  ASSERT_TRUE(dlg->Create(IDD_ORVANTA_DIALOG));
}

std::unique_ptr<COrvantaDlg> PresentationTest::MakeDialog() {
  return std::make_unique<COrvantaDlg>();
}

void PresentationTest::CloseDialog() {
  if (!dlg) return;
  dlg->DestroyWindow();
  dlg.reset();
  app.m_pMainWnd = nullptr;
}

void PresentationTest::Start() { fw::null::ClickButton(dlg->GetSafeHwnd(), IDC_START); }

void PresentationTest::Trigger() { fw::null::PressHotKey(0, VK_RETURN); }

void PresentationTest::Esc() { fw::null::KeyDown(dlg->m_dlgPlay.GetSafeHwnd(), VK_ESCAPE); }

void PresentationTest::EndClip() {
  ASSERT_TRUE(playback::testing::EndCurrentClip());
  fw::null::PumpMessages();
}

void PresentationTest::FireTimer(UINT_PTR id) {
  // The timer must be running: without a due time there is nothing to advance to, and the test
  // fails here.
  const auto due = fw::null::TimerDueIn(dlg->GetSafeHwnd(), id);
  ASSERT_TRUE(due.has_value()) << "timer " << id << " is not running";
  fw::null::AdvanceTime(*due);
}

bool PresentationTest::TimerRunning(UINT_PTR id) const {
  return fw::null::IsTimerRunning(dlg->GetSafeHwnd(), id);
}

void PresentationTest::RemoteCommand(int code, int value) {
  fw::SendMessageTo(dlg->m_dlgPlay.GetSafeHwnd(), WM_REMOTE_COMMAND, static_cast<WPARAM>(code),
                    static_cast<LPARAM>(value));
}

// A clip opened twice is listed twice; a new dialog starts the list afresh.
std::vector<std::wstring> PresentationTest::OpenedClips() const {
  std::vector<std::wstring> paths;
  for (const auto& call : playback::testing::PlayerLog()) {
    if (call.name == "OpenFile") paths.push_back(call.path);
  }
  return paths;
}

std::wstring PresentationTest::ClipName(const std::wstring& path) {
  std::wstring name = path;
  const auto slash = name.find_last_of(L"/\\");
  if (slash != std::wstring::npos) name = name.substr(slash + 1);
  // Searched after the folder is cut off, so a dot in a folder name does not count. A name without
  // a dot is returned whole.
  const auto dot = name.rfind(L'.');
  return dot == std::wstring::npos ? name : name.substr(0, dot);
}

}  // namespace producttest
