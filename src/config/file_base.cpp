/*
 * Holds a file name and tests its extension without regard to the case stored in the name;
 * existence checks go to the platform layer.
 */
#include "config/file_base.h"

#include <utility>

#include "platform/path_checks.h"

namespace _FILE {

CFileBase::~CFileBase() = default;

tstring CFileBase::SetFileName(const wchar_t* name) {
  tstring previous = std::move(m_strFileName);
  m_strFileName = name != nullptr ? tstring(name) : tstring();
  return previous;
}

tstring CFileBase::GetFileExt() const {
  const std::size_t dot = m_strFileName.rfind(L'.');
  if (dot == tstring::npos || dot == 0) return {};
  return m_strFileName.Mid(static_cast<int>(dot + 1));
}

bool CFileBase::IsFileExt(const wchar_t* ext) const {
  if (ext == nullptr) return false;
  tstring extension = GetFileExt();
  // ToUpper changes the local copy, not m_strFileName. For "a.Ini", ext "INI" or "ini" matches but
  // "Ini" does not.
  if (extension.ToUpper() == ext) return true;
  return extension.ToLower() == ext;
}

bool CFileBase::FileExists() const { return platform::IsReadableFile(m_strFileName); }

}  // namespace _FILE
