// CIni: a short-lived accessor for one initialization file. Open checks and resolves the
// name; the reads and writes go through the profile functions. Every failure shows its
// message and yields 0 or an empty string.
#pragma once

#include "config/file_base.h"
#include "config/tstring.h"

class CIni : public _FILE::CFileBase {
 public:
  // A value longer than this buffer, less its terminator, comes back cut.
  static constexpr std::size_t kValueBufferSize = 260;

  explicit CIni(tstring fileName);
  ~CIni() override;

  // 1 when the name is accepted and the file found (m_strFileName then holds the name to
  // use), 0 otherwise.
  int Open(tstring fileName);

  tstring GetString(tstring AppName, tstring KeyName);
  int GetInt(tstring AppName, tstring KeyName);
  // Nonzero on success. The value is written as given; an empty one leaves "KeyName=".
  int WriteString(tstring AppName, tstring KeyName, tstring value);
  int WriteInt(int value, tstring AppName, tstring KeyName);

 private:
  // The common start of every read and write: open, and both names given once trimmed.
  bool CheckAccess(tstring& AppName, tstring& KeyName) const;
};
