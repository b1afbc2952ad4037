// The names of the settings file: its path relative to the executable's folder (the current
// directory once start-up has set it), its sections and its keys.
#pragma once

#include "base/types.h"

namespace settings {

// "Bin" + the platform separator + "config.ini".
inline constexpr wchar_t kConfigFilePath[] = {
    L'B', L'i', L'n', fw::kPathSeparator, L'c', L'o', L'n', L'f', L'i', L'g', L'.', L'i',
    L'n', L'i', L'\0'};

// The two rings of video slots, five keys each, and the program's settings.
inline constexpr wchar_t kSectionWaitList[] = L"WaitList";
inline constexpr wchar_t kSectionPlayList[] = L"PlayList";
inline constexpr wchar_t kSectionConfig[] = L"config";

inline constexpr int kSlotCount = 5;
// Slot 1 to 5 of a ring.
inline constexpr const wchar_t* kSlotKeys[kSlotCount] = {L"one", L"two", L"three", L"four",
                                                         L"five"};

inline constexpr wchar_t kKeyWaitTime[] = L"WaitTime";
inline constexpr wchar_t kKeyStartPlay[] = L"StartPlay";
inline constexpr wchar_t kKeyResetComSecond[] = L"ResetComSecond";
inline constexpr wchar_t kKeyDelayPlay[] = L"DelayPlay";
inline constexpr wchar_t kKeySocket[] = L"socket";
inline constexpr wchar_t kKeyControlMode[] = L"ControlMode";
inline constexpr wchar_t kKeyPowerOffHour[] = L"PowerOffHour";
inline constexpr wchar_t kKeyPlayVolume[] = L"PlayVolume";
// Remote control: the UDP port (absent: 9004) and the senders allowed (absent or empty: all).
inline constexpr wchar_t kKeyRemotePort[] = L"RemotePort";
inline constexpr wchar_t kKeyRemoteAllowFrom[] = L"RemoteAllowFrom";

// The fleet's broker (absent or without Broker: the kiosk stays off the broker). The dialogs
// leave this section alone.
inline constexpr wchar_t kSectionMqtt[] = L"mqtt";
inline constexpr wchar_t kKeyMqttBroker[] = L"Broker";
inline constexpr wchar_t kKeyMqttKioskId[] = L"KioskId";
inline constexpr wchar_t kKeyMqttGroup[] = L"Group";
inline constexpr wchar_t kKeyMqttCaFile[] = L"CaFile";
inline constexpr wchar_t kKeyMqttUser[] = L"User";
inline constexpr wchar_t kKeyMqttPasswordFile[] = L"PasswordFile";

}  // namespace settings
