// COrvantaDlg: construction, the message map, start-up, the key filter and the end.
#include "presentation/orvanta_dlg.h"

#include <string>

#include "config/ini.h"
#include "config/quiet_messages.h"
#include "config/settings_keys.h"
#include "eventlog/event_log.h"
#include "framework/message_box.h"
#include "framework/system.h"
#include "platform/path_checks.h"
#include "platform/process_paths.h"
#include "resources/resource.h"
#include "slot_buttons.h"

namespace {

// The Enter hot key's identifier: outside the range the two atom-derived ones can take
// (atom values 0xC000..0xFFFF less 0xC000), inside the range applications may use.
constexpr int kHotKeyEnterId = 0xBFFF;

}  // namespace

BEGIN_MESSAGE_MAP(COrvantaDlg, fw::CDialog)
ON_WM_PAINT()
ON_WM_QUERYDRAGICON()
ON_WM_DESTROY()
ON_WM_HOTKEY()
ON_MESSAGE(WM_PLAYBACK_EVENT, &COrvantaDlg::OnPlaybackEvent)
ON_BN_CLICKED(IDC_START, &COrvantaDlg::StartPresentation)
ON_WM_TIMER()
ON_CONTROL_RANGE(BN_CLICKED, IDC_WAIT_BROWSE_FIRST, IDC_WAIT_BROWSE_LAST,
                 &COrvantaDlg::OnBrowseSlot)
ON_CONTROL_RANGE(BN_CLICKED, IDC_PLAY_BROWSE_FIRST, IDC_PLAY_BROWSE_LAST,
                 &COrvantaDlg::OnBrowseSlot)
ON_CONTROL_RANGE(BN_CLICKED, IDC_WAIT_DELETE_FIRST, IDC_WAIT_DELETE_LAST,
                 &COrvantaDlg::OnDeleteSlot)
ON_CONTROL_RANGE(BN_CLICKED, IDC_PLAY_DELETE_FIRST, IDC_PLAY_DELETE_LAST,
                 &COrvantaDlg::OnDeleteSlot)
ON_BN_CLICKED(IDC_SETTINGS, &COrvantaDlg::OnBnClickedSettings)
END_MESSAGE_MAP()

COrvantaDlg::COrvantaDlg(fw::CWnd* parent)
    : CDialog(IDD_ORVANTA_DIALOG, parent),
      m_hIcon(fw::LoadAppIcon()),
      m_nHotKeyEnter(kHotKeyEnterId) {}

COrvantaDlg::~COrvantaDlg() {
  if (GetSafeHwnd() != nullptr) DestroyWindow();
}

void COrvantaDlg::DoDataExchange(fw::CDataExchange* dx) { CDialog::DoDataExchange(dx); }

void COrvantaDlg::RegisterHotKeys() {
  m_nHotKeyLeftBrace = fw::GlobalAddAtom(L"{") - 0xC000;
  m_nHotKeyRightBrace = fw::GlobalAddAtom(L"}") - 0xC000;
  if (!RegisterHotKey(m_nHotKeyLeftBrace, MOD_SHIFT, VK_OEM_4)) {
    MessageBox(L"{被占用", L"信息提示", MB_OK);
  }
  if (!RegisterHotKey(m_nHotKeyRightBrace, MOD_SHIFT, VK_OEM_6)) {
    MessageBox(L"}被占用", L"信息提示", MB_OK);
  }
  if (!RegisterHotKey(m_nHotKeyEnter, 0, VK_RETURN)) {
    MessageBox(L"回车被占用", L"信息提示", MB_OK);
  }
}

BOOL COrvantaDlg::OnInitDialog() {
  CDialog::OnInitDialog();
  SetIcon(m_hIcon, TRUE);
  SetIcon(m_hIcon, FALSE);
  RegisterHotKeys();

  // The slots (only those whose file is still there) and the timings. A slot whose file is
  // missing is left out of the rings, but its path is kept for the save: one start with the
  // clip share not yet mounted must not erase the playlist.
  CIni ini(settings::kConfigFilePath);
  for (int i = 0; i < settings::kSlotCount; ++i) {
    const std::wstring path = ini.GetString(settings::kSectionWaitList, settings::kSlotKeys[i]);
    if (platform::PathExists(path)) {
      m_strWaitList[i] = path;
      SetDlgItemText(presentation::SlotEditId(presentation::Ring::Standby, i),
                     GetFileNameFromPath(path).c_str());
    } else {
      m_strWaitListRead[i] = path;
    }
  }
  for (int i = 0; i < settings::kSlotCount; ++i) {
    const std::wstring path = ini.GetString(settings::kSectionPlayList, settings::kSlotKeys[i]);
    if (platform::PathExists(path)) {
      m_strPlayList[i] = path;
      SetDlgItemText(presentation::SlotEditId(presentation::Ring::Sensor, i),
                     GetFileNameFromPath(path).c_str());
    } else {
      m_strPlayListRead[i] = path;
    }
  }
  m_nWaitTime = ini.GetInt(settings::kSectionConfig, settings::kKeyWaitTime);
  const int startPlay = ini.GetInt(settings::kSectionConfig, settings::kKeyStartPlay);
  m_nResetComSecond = ini.GetInt(settings::kSectionConfig, settings::kKeyResetComSecond);
  if (m_nResetComSecond < 1) m_nResetComSecond = 10;

  m_dlgPlay.Create(IDD_PLAY, this);
  m_dlgPlay.m_hOwnerWnd = GetSafeHwnd();
  CueNext();

  m_nDelayPlay = ini.GetInt(settings::kSectionConfig, settings::kKeyDelayPlay);
  if (startPlay != 0) {
    if (m_nDelayPlay == 0) {
      StartPresentation();
    } else {
      SetTimer(TIMER_DELAYED_START, SecondsToTimerMs(m_nDelayPlay));
    }
  }
  m_bSocket = ini.GetInt(settings::kSectionConfig, settings::kKeySocket);
  SetUpPowerOff();
  return TRUE;
}

BOOL COrvantaDlg::PreTranslateMessage(MSG* msg) {
  // Enter, Esc and Space would press the start button, close the dialog or press the
  // focused button; here they do nothing.
  if (msg->message == WM_KEYDOWN &&
      (msg->wParam == VK_RETURN || msg->wParam == VK_ESCAPE || msg->wParam == VK_SPACE)) {
    msg->wParam = 0;
  }
  return CDialog::PreTranslateMessage(msg);
}

void COrvantaDlg::OnPaint() { CDialog::OnPaint(); }

HICON COrvantaDlg::OnQueryDragIcon() { return m_hIcon; }

void COrvantaDlg::OnDestroy() {
  CDialog::OnDestroy();
  KillTimer(TIMER_DELAYED_START);
  KillTimer(TIMER_PRESENCE_HOLD);
  UnregisterHotKey(m_nHotKeyLeftBrace);
  UnregisterHotKey(m_nHotKeyRightBrace);
  UnregisterHotKey(m_nHotKeyEnter);
  SaveSettings();
}

void COrvantaDlg::SaveSettings(bool quiet) {
  bool saved = true;
  {
    // The toolkit's own boxes (one per key when the file is gone) give way to one report.
    const config::ScopedQuietMessages oneReport;
    CIni ini(settings::kConfigFilePath);
    auto slotValue = [](const std::wstring& slot, const std::wstring& read) {
      return slot.empty() ? read : slot;
    };
    for (int i = 0; i < settings::kSlotCount; ++i) {
      saved &= ini.WriteString(settings::kSectionWaitList, settings::kSlotKeys[i],
                               slotValue(m_strWaitList[i], m_strWaitListRead[i])) != 0;
    }
    for (int i = 0; i < settings::kSlotCount; ++i) {
      saved &= ini.WriteString(settings::kSectionPlayList, settings::kSlotKeys[i],
                               slotValue(m_strPlayList[i], m_strPlayListRead[i])) != 0;
    }
    saved &= ini.WriteInt(m_nWaitTime, settings::kSectionConfig, settings::kKeyWaitTime) != 0;
    saved &= ini.WriteInt(m_nResetComSecond, settings::kSectionConfig,
                          settings::kKeyResetComSecond) != 0;
    saved &= ini.WriteInt(m_nDelayPlay, settings::kSectionConfig, settings::kKeyDelayPlay) != 0;
  }
  if (saved) return;
  const std::wstring file =
      platform::GetCurrentDir() + fw::kPathSeparator + settings::kConfigFilePath;
  eventlog::Write(L"settings could not be saved to " + file);
  // No owner: the dialog may be on its way out when it saves.
  if (!quiet) fw::ShowMessageBox(nullptr, (L"设置未能保存:" + file).c_str(), L"信息提示", MB_OK);
}
