#include "config/ini.h"

#include <utility>

#include "base/types.h"
#include "config/profile.h"
#include "config_message.h"
#include "platform/process_paths.h"

namespace {

using config_detail::ShowConfigMessage;

// Only U+0020 counts as a blank for names given to CIni.
tstring TrimSpaces(const tstring& text) {
  const std::size_t first = text.find_first_not_of(L' ');
  if (first == tstring::npos) return {};
  const std::size_t last = text.find_last_not_of(L' ');
  return tstring(text.substr(first, last - first + 1));
}

}  // namespace

CIni::CIni(tstring fileName) { Open(std::move(fileName)); }

CIni::~CIni() = default;

int CIni::Open(tstring fileName) {
  const tstring name = TrimSpaces(fileName);
  if (name.empty()) {
    ShowConfigMessage(L"文件名不能为空");
    return 0;
  }
  if (name.find(L'.') == tstring::npos) {
    ShowConfigMessage(L"请指定文件名的扩展名");
    return 0;
  }
  SetFileName(name.c_str());

  // A separator anywhere but right after a leading character (".\x.ini") makes the name
  // folder-qualified; it is then used exactly as given.
  const std::size_t firstSeparator = name.find(fw::kPathSeparator);
  const bool folderQualified = firstSeparator != tstring::npos && firstSeparator != 1;

  if (!IsFileExt(L"INF") && !IsFileExt(L"INI")) {
    ShowConfigMessage(L"后缀名必须为INF或者INI");
    SetFileName(L"");
    return 0;
  }

  if (folderQualified) {
    if (!FileExists()) {
      const tstring message = L"文件不存在:" + name;
      ShowConfigMessage(message.c_str());
      SetFileName(L"");
      return 0;
    }
    SetFileName(name.c_str());
    return 1;
  }

  // A plain name: the profile functions would look a name without a folder part up in the
  // system's folder, so a file found in the current directory is named with the "." prefix.
  tstring working = name;
  if (working.front() != L'.') working = tstring(std::wstring{L'.', fw::kPathSeparator}) + working;
  const std::size_t separator = working.find(fw::kPathSeparator);
  const tstring tail =
      separator == tstring::npos ? working : working.Mid(static_cast<int>(separator + 1));

  SetFileName(tail.c_str());
  if (FileExists()) {
    SetFileName(working.c_str());
    return 1;
  }

  const std::wstring folder = platform::ExecutableFolder();
  const tstring besideExecutable =
      folder.empty() ? tail : tstring(folder + fw::kPathSeparator + tail);
  SetFileName(besideExecutable.c_str());
  if (FileExists()) return 1;

  const tstring message = tail + L"文件不存在";
  ShowConfigMessage(message.c_str());
  SetFileName(L"");
  return 0;
}

bool CIni::CheckAccess(tstring& AppName, tstring& KeyName) const {
  if (m_strFileName.empty()) {
    ShowConfigMessage(L"请先执行Open操作");
    return false;
  }
  AppName = TrimSpaces(AppName);
  KeyName = TrimSpaces(KeyName);
  if (AppName.empty() || KeyName.empty()) {
    ShowConfigMessage(L"必须指定AppName和KeyName");
    return false;
  }
  return true;
}

tstring CIni::GetString(tstring AppName, tstring KeyName) {
  if (!CheckAccess(AppName, KeyName)) return {};
  return profile::GetString(AppName, KeyName, L"", m_strFileName, kValueBufferSize);
}

int CIni::GetInt(tstring AppName, tstring KeyName) {
  if (!CheckAccess(AppName, KeyName)) return 0;
  return profile::GetInt(AppName, KeyName, 0, m_strFileName);
}

int CIni::WriteString(tstring AppName, tstring KeyName, tstring value) {
  if (!CheckAccess(AppName, KeyName)) return 0;
  return profile::WriteString(AppName, KeyName, value, m_strFileName) ? 1 : 0;
}

int CIni::WriteInt(int value, tstring AppName, tstring KeyName) {
  tstring text;
  text.Format(L"%d", value);
  return WriteString(std::move(AppName), std::move(KeyName), std::move(text));
}
