// SettingsStore: the one owner of the settings file Bin/config.ini. It is the only code of the
// program that opens the file; everything else asks it. Each method reads or writes at one of
// the moments the program has always used the file, with the access it has always used (one
// CIni, or the profile functions directly), so the file, its failures and their messages stay
// as operators know them. The toolkit (CIni) reports a missing file itself; a failed save of
// the slots and timings is reported to the caller, which shows the message.
//
// Used on the UI thread only (start-up, the dialogs, the playback window).
//
// Adding a read-only section (for example [mqtt]): a struct for its values, one Read...
// method that calls ReadSection with the section's keys, and the keys in settings_keys.h.
#pragma once

#include <initializer_list>
#include <map>
#include <string>

#include "config/settings_keys.h"

namespace settings {

// The main dialog's start-up read, through one CIni.
struct Session {
  std::wstring waitList[kSlotCount];  // as read: paths, existing or not
  std::wstring playList[kSlotCount];
  int waitTime = 0;
  int startPlay = 0;
  int resetComSecond = 0;  // as read: the caller makes 0 or less into 10
  int delayPlay = 0;
  int socket = 0;
};

// What the main dialog writes when it ends: the ten slots and three timings.
struct SessionSave {
  std::wstring waitList[kSlotCount];
  std::wstring playList[kSlotCount];
  int waitTime = 0;
  int resetComSecond = 0;
  int delayPlay = 0;
};

// The advanced settings dialog's opening read, through one CIni.
struct DialogSwitches {
  int startPlay = 0;
  int controlMode = 0;
};

// Remote control, read at start-up: whether the listener runs, its port and who may send.
struct RemoteSettings {
  int controlMode = 0;
  int port = 0;  // as read; the default when absent is the caller's
  std::wstring allowFrom;
};

class SettingsStore {
 public:
  // Start-up: ControlMode, and the listener's RemotePort and RemoteAllowFrom.
  RemoteSettings ReadRemote(int defaultPort) const;

  // The main dialog's start-up read.
  Session LoadSession() const;
  // The end of the main dialog (and the save before a scheduled power-off): false when any
  // value could not be written; the toolkit's own boxes are held back (event-log lines) and
  // the caller reports the failure once.
  bool SaveSession(const SessionSave& save) const;

  // PowerOffHour: read by the main dialog's start-up and its settings button, written when
  // the advanced dialog is closed with its close box.
  int ReadPowerOffHour() const;
  void WritePowerOffHour(int hour) const;

  // The advanced dialog: its opening read, and the values its clicks write at once.
  DialogSwitches ReadDialogSwitches() const;
  void WriteStartPlay(int value) const;
  void WriteSocket(int value) const;
  void WriteControlMode(int value) const;

  // PlayVolume: read when the playback window is created, written after remote volume steps.
  int ReadPlayVolume() const;
  bool WritePlayVolume(int volume) const;

  // The file's full path, for messages and the log.
  std::wstring FilePath() const;

  // Values of a read-only section by key (absent keys: empty), read directly.
  std::map<std::wstring, std::wstring> ReadSection(
      const wchar_t* section, std::initializer_list<const wchar_t*> keys) const;
};

}  // namespace settings
