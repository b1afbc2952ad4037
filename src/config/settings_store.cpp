// SettingsStore: the one place that opens Bin/config.ini. See settings_store.h.
#include "config/settings_store.h"

#include <string>

#include "config/ini.h"
#include "config/profile.h"
#include "config/quiet_messages.h"
#include "platform/process_paths.h"

namespace settings {

namespace {

// Nothing is cached here: each call goes back to the file through profile::GetInt, so it sees a
// value written since the last call. A missing file gives defaultValue.
int GetConfigInt(const wchar_t* key, int defaultValue) {
  return profile::GetInt(kSectionConfig, key, defaultValue, kConfigFilePath);
}

// A new CIni per click: one value written.
void WriteConfigInt(int value, const wchar_t* key) {
  CIni ini(kConfigFilePath);
  // WriteInt takes the value first, then section and key, unlike WriteString, which takes the
  // value last.
  ini.WriteInt(value, kSectionConfig, key);
}

}  // namespace

// Absent entries leave the mode at 0, the port at the caller's defaultPort and allowFrom empty.
RemoteSettings SettingsStore::ReadRemote(int defaultPort) const {
  RemoteSettings remote;
  remote.controlMode = GetConfigInt(kKeyControlMode, 0);
  remote.port = GetConfigInt(kKeyRemotePort, defaultPort);
  remote.allowFrom = profile::GetString(kSectionConfig, kKeyRemoteAllowFrom, L"", kConfigFilePath);
  return remote;
}

// Both lists use the same kSlotKeys and differ only in their section, so slot i of either list
// must keep the key kSlotKeys[i] that SaveSession writes.
Session SettingsStore::LoadSession() const {
  Session session;
  CIni ini(kConfigFilePath);
  for (int i = 0; i < kSlotCount; ++i) session.waitList[i] = ini.GetString(kSectionWaitList, kSlotKeys[i]);
  for (int i = 0; i < kSlotCount; ++i) session.playList[i] = ini.GetString(kSectionPlayList, kSlotKeys[i]);
  session.waitTime = ini.GetInt(kSectionConfig, kKeyWaitTime);
  session.startPlay = ini.GetInt(kSectionConfig, kKeyStartPlay);
  session.resetComSecond = ini.GetInt(kSectionConfig, kKeyResetComSecond);
  session.delayPlay = ini.GetInt(kSectionConfig, kKeyDelayPlay);
  session.socket = ini.GetInt(kSectionConfig, kKeySocket);
  return session;
}

// False means at least one write failed, not that the file is unchanged: entries written before or
// after the failing one may be in it.
bool SettingsStore::SaveSession(const SessionSave& save) const {
  // The toolkit's own boxes (one per key when the file is gone) give way to one report by
  // the caller.
  const config::ScopedQuietMessages oneReport;
  bool saved = true;
  CIni ini(kConfigFilePath);
  for (int i = 0; i < kSlotCount; ++i) {
    // &= does not short-circuit as && would, so a failed slot still lets the later ones be
    // written, and saved stays false from then on.
    saved &= ini.WriteString(kSectionWaitList, kSlotKeys[i], save.waitList[i]) != 0;
  }
  for (int i = 0; i < kSlotCount; ++i) {
    saved &= ini.WriteString(kSectionPlayList, kSlotKeys[i], save.playList[i]) != 0;
  }
  // startPlay and socket are loaded with the session but not saved with it; WriteStartPlay and
  // WriteSocket store them on their own.
  saved &= ini.WriteInt(save.waitTime, kSectionConfig, kKeyWaitTime) != 0;
  saved &= ini.WriteInt(save.resetComSecond, kSectionConfig, kKeyResetComSecond) != 0;
  saved &= ini.WriteInt(save.delayPlay, kSectionConfig, kKeyDelayPlay) != 0;
  return saved;
}

// A result of 0 can be a stored 0 or a missing entry.
int SettingsStore::ReadPowerOffHour() const { return GetConfigInt(kKeyPowerOffHour, 0); }

void SettingsStore::WritePowerOffHour(int hour) const {
  profile::WriteString(kSectionConfig, kKeyPowerOffHour, std::to_wstring(hour), kConfigFilePath);
}

DialogSwitches SettingsStore::ReadDialogSwitches() const {
  DialogSwitches switches;
  CIni ini(kConfigFilePath);
  switches.startPlay = ini.GetInt(kSectionConfig, kKeyStartPlay);
  switches.controlMode = ini.GetInt(kSectionConfig, kKeyControlMode);
  return switches;
}

void SettingsStore::WriteStartPlay(int value) const { WriteConfigInt(value, kKeyStartPlay); }

void SettingsStore::WriteSocket(int value) const { WriteConfigInt(value, kKeySocket); }

void SettingsStore::WriteControlMode(int value) const { WriteConfigInt(value, kKeyControlMode); }

int SettingsStore::ReadPlayVolume() const { return GetConfigInt(kKeyPlayVolume, 0); }

bool SettingsStore::WritePlayVolume(int volume) const {
  return profile::WriteString(kSectionConfig, kKeyPlayVolume, std::to_wstring(volume),
                              kConfigFilePath);
}

// The reads and writes in this class pass kConfigFilePath alone; the current folder is put before
// it only here.
std::wstring SettingsStore::FilePath() const {
  return platform::GetCurrentDir() + fw::kPathSeparator + kConfigFilePath;
}

// Each requested key gets an entry, empty when the file lacks it, so a caller can't tell a missing
// key from a blank one. The map sorts by key and merges repeats, losing the order of keys.
std::map<std::wstring, std::wstring> SettingsStore::ReadSection(
    const wchar_t* section, std::initializer_list<const wchar_t*> keys) const {
  std::map<std::wstring, std::wstring> values;
  for (const wchar_t* key : keys) {
    values[key] = profile::GetString(section, key, L"", kConfigFilePath);
  }
  return values;
}

}  // namespace settings
