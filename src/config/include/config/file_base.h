// _FILE::CFileBase: a file name with its extension tests and an existence test, and an
// owned OS file handle. Base of CIni.
#pragma once

#include "config/file_handle.h"
#include "config/tstring.h"

namespace _FILE {

class CFileBase {
 public:
  CFileBase() = default;
  virtual ~CFileBase();
  CFileBase(const CFileBase&) = delete;
  CFileBase& operator=(const CFileBase&) = delete;

  // Replaces m_strFileName; returns the previous name.
  tstring SetFileName(const wchar_t* name);

  // The text after the last '.' of m_strFileName; empty when there is none or it is the
  // first character.
  tstring GetFileExt() const;

  // True when the extension upper-cased, or else lower-cased, equals ext.
  bool IsFileExt(const wchar_t* ext) const;

  // True when m_strFileName names an existing file open to reading; a relative name is taken
  // against the current directory.
  bool FileExists() const;

 protected:
  tstring m_strFileName;
  FileHandle m_hFile;
};

}  // namespace _FILE
