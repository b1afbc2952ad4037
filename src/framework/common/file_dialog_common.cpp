/*
 * Stores the options of a file dialog, turning null strings into empty ones, and cuts the file
 * name from the chosen path.
 */
#include "framework/file_dialog.h"

namespace fw {

CFileDialog::CFileDialog(BOOL openFileDialog, const wchar_t* defaultExt, const wchar_t* fileName,
                         DWORD flags, const wchar_t* filter, CWnd* parent)
    : m_open(openFileDialog),
      m_defaultExt(defaultExt ? defaultExt : L""),
      m_fileName(fileName ? fileName : L""),
      m_flags(flags),
      m_filter(filter ? filter : L""),
      m_parent(parent) {}

std::wstring CFileDialog::GetFileName() const {
  // Without a separator the whole path is the name.
  const auto cut = m_pathName.rfind(kPathSeparator);
  return cut == std::wstring::npos ? m_pathName : m_pathName.substr(cut + 1);
}

}  // namespace fw
