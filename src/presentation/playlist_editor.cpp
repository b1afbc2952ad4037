// COrvantaDlg: the playlist editor — choosing and clearing the clips of the ten slots.
// Slots change in memory at once and take part in the rings at once; they are written to
// the settings file when the dialog ends.
#include "framework/file_dialog.h"
#include "platform/process_paths.h"
#include "presentation/orvanta_dlg.h"
#include "slot_buttons.h"

const std::wstring g_strVideoFilter =
    L"视频文件(*.avi;*.mp4;*.mov;*.mkv;*.mpg) |*.avi;*.mp4;*.mov;*.mkv;*.mpg;||";

std::wstring GetFileNameFromPath(const std::wstring& path) {
  const auto cut = path.rfind(fw::kPathSeparator);
  return cut == std::wstring::npos ? path : path.substr(cut + 1);
}

void COrvantaDlg::OnBrowseSlot(UINT buttonId) {
  const auto slot = presentation::FindBrowseButton(static_cast<int>(buttonId));
  if (!slot) return;
  fw::CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY | OFN_ENABLESIZING,
                         g_strVideoFilter.c_str(), this);
  // The file dialog may move the current directory; the settings file is found relative to
  // it, so it is put back in every case, whole whatever its length (cut short, it would send
  // every later settings access to another folder).
  const std::wstring saved = platform::GetCurrentDir();
  dialog.m_initialDir = saved + fw::kPathSeparator + presentation::RingFolderName(slot->ring);
  if (dialog.DoModal() == IDOK) {
    std::wstring* ring = slot->ring == presentation::Ring::Standby ? m_strWaitList : m_strPlayList;
    std::wstring* read =
        slot->ring == presentation::Ring::Standby ? m_strWaitListRead : m_strPlayListRead;
    SetDlgItemText(slot->editId, dialog.GetFileName().c_str());
    ring[slot->row] = dialog.GetPathName();
    read[slot->row].clear();  // the operator's choice replaces a path kept from the start
    m_controller.Handle(presentation::SlotsChanged{});
  }
  platform::SetCurrentDir(saved);
}

void COrvantaDlg::OnDeleteSlot(UINT buttonId) {
  const auto slot = presentation::FindDeleteButton(static_cast<int>(buttonId));
  if (!slot) return;
  std::wstring* ring = slot->ring == presentation::Ring::Standby ? m_strWaitList : m_strPlayList;
  std::wstring* read =
      slot->ring == presentation::Ring::Standby ? m_strWaitListRead : m_strPlayListRead;
  SetDlgItemText(slot->editId, L"");
  ring[slot->row].clear();
  read[slot->row].clear();
  m_controller.Handle(presentation::SlotsChanged{});
}
