// COrvantaDlg: construction, the message map, start-up, the key filter and the end.
#include "presentation/orvanta_dlg.h"

#include <string>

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

COrvantaDlg::COrvantaDlg(settings::SettingsStore* store, fw::CWnd* parent)
    : CDialog(IDD_ORVANTA_DIALOG, parent),
      m_ownSettings(store == nullptr ? std::make_unique<settings::SettingsStore>() : nullptr),
      m_settings(store != nullptr ? *store : *m_ownSettings),
      m_controller(*this, *this),
      m_hIcon(fw::LoadAppIcon()),
      m_nHotKeyEnter(kHotKeyEnterId),
      m_bPresence(m_controller.State().presence),
      m_bSensorClip(m_controller.State().sensorClip),
      m_strPlayList(m_controller.State().playList),
      m_strWaitList(m_controller.State().waitList),
      m_nWaitTime(m_controller.State().timings.waitTime),
      m_nResetComSecond(m_controller.State().timings.resetComSecond),
      m_nDelayPlay(m_controller.State().timings.delayPlay),
      m_dlgPlay(*this),
      m_nPlayIndex(m_controller.State().playIndex),
      m_nWaitIndex(m_controller.State().waitIndex),
      m_nPowerOffHour(m_controller.State().powerOffHour) {}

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
  const settings::Session session = m_settings.LoadSession();
  auto takeSlots = [this](const std::wstring (&read)[settings::kSlotCount],
                          std::wstring (&ring)[settings::kSlotCount],
                          std::wstring (&missing)[settings::kSlotCount], presentation::Ring which) {
    for (int i = 0; i < settings::kSlotCount; ++i) {
      if (platform::PathExists(read[i])) {
        ring[i] = read[i];
        SetDlgItemText(presentation::SlotEditId(which, i), GetFileNameFromPath(read[i]).c_str());
      } else {
        missing[i] = read[i];
      }
    }
  };
  takeSlots(session.waitList, m_strWaitList, m_strWaitListRead, presentation::Ring::Standby);
  takeSlots(session.playList, m_strPlayList, m_strPlayListRead, presentation::Ring::Sensor);
  m_nWaitTime = session.waitTime;
  m_nResetComSecond = session.resetComSecond;
  if (m_nResetComSecond < 1) m_nResetComSecond = 10;

  m_dlgPlay.Create(IDD_PLAY, this);
  m_dlgPlay.m_hOwnerWnd = GetSafeHwnd();

  m_nDelayPlay = session.delayPlay;
  m_bSocket = session.socket;
  // The controller cues, starts at once or arms the delayed start, and arms the power-off.
  m_controller.Handle(presentation::Opened{session.startPlay != 0, m_settings.ReadPowerOffHour()});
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
  CDialog::KillTimer(TIMER_DELAYED_START);
  CDialog::KillTimer(TIMER_PRESENCE_HOLD);
  UnregisterHotKey(m_nHotKeyLeftBrace);
  UnregisterHotKey(m_nHotKeyRightBrace);
  UnregisterHotKey(m_nHotKeyEnter);
  SaveSettings();
}

void COrvantaDlg::SaveSettings(bool quiet) {
  settings::SessionSave save;
  auto slotValue = [](const std::wstring& slot, const std::wstring& read) {
    return slot.empty() ? read : slot;
  };
  for (int i = 0; i < settings::kSlotCount; ++i) {
    save.waitList[i] = slotValue(m_strWaitList[i], m_strWaitListRead[i]);
    save.playList[i] = slotValue(m_strPlayList[i], m_strPlayListRead[i]);
  }
  save.waitTime = m_nWaitTime;
  save.resetComSecond = m_nResetComSecond;
  save.delayPlay = m_nDelayPlay;
  if (m_settings.SaveSession(save)) return;
  const std::wstring file = m_settings.FilePath();
  eventlog::Write(L"settings could not be saved to " + file);
  // No owner: the dialog may be on its way out when it saves.
  if (!quiet) fw::ShowMessageBox(nullptr, (L"设置未能保存:" + file).c_str(), L"信息提示", MB_OK);
}
