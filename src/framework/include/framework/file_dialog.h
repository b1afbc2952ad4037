// The open-file dialog.
#pragma once

#include <string>

#include "framework/wnd.h"

namespace fw {

class CFileDialog {
 public:
  // filter: Windows style, "Name|*.a;*.b|...||"; matched without regard to case.
  CFileDialog(BOOL openFileDialog, const wchar_t* defaultExt = nullptr,
              const wchar_t* fileName = nullptr, DWORD flags = 0, const wchar_t* filter = nullptr,
              CWnd* parent = nullptr);

  INT_PTR DoModal();  // IDOK or IDCANCEL
  std::wstring GetPathName() const { return m_pathName; }
  std::wstring GetFileName() const;  // the chosen path's name after the last separator

  std::wstring m_initialDir;  // the folder the dialog opens in (empty: the platform's choice)

  BOOL IsOpenDialog() const { return m_open; }
  const std::wstring& DefaultExt() const { return m_defaultExt; }
  const std::wstring& InitialFileName() const { return m_fileName; }
  DWORD Flags() const { return m_flags; }
  const std::wstring& Filter() const { return m_filter; }
  CWnd* Parent() const { return m_parent; }

 private:
  friend struct FileDialogAccess;
  BOOL m_open;
  std::wstring m_defaultExt;
  std::wstring m_fileName;
  DWORD m_flags;
  std::wstring m_filter;
  CWnd* m_parent;
  std::wstring m_pathName;
};

}  // namespace fw
