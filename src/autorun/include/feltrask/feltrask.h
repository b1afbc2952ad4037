// Feltrask: adds and removes the current user's start-at-logon entry of a program.
//   Windows: a REG_SZ value under HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Run.
//   Linux:   the desktop entry $XDG_CONFIG_HOME/autostart/<value name>.desktop
//            ($XDG_CONFIG_HOME defaults to ~/.config).
// The library keeps no state and needs no set-up call; the strings are null-terminated and
// only read.
#pragma once

#include <cstdint>

extern "C" {

// Writes the entry `valueName` (adding it or replacing its data) so that `data`, the full
// path of the program, is started at logon. Returns true when the entry was written.
// When the entry's place (the Run key, the autostart folder) cannot be opened or created,
// returns false without a message; when the entry itself cannot be written, shows the
// warning "添加自启动失败\n可能是360拦截" captioned "友情提示" first. A null or empty value
// name, or null data, is refused: false, nothing touched, no message.
bool AutoRunAppilaction(const wchar_t* data, const wchar_t* valueName);

// Deletes the entry `valueName`. Returns 0 when it was deleted, 2 when there is no such entry
// (or no Run key / autostart folder), otherwise the failing call's status (a registry status
// on Windows, an errno value on Linux; an unusable name gives 87 / 22). Never shows a message.
std::int32_t CancelAutoRunApplication(const wchar_t* valueName);

// Linux only: a program that wants the warning above shown as its own message box exports a
// C function of this type under the dynamic symbol name kFeltraskHostMessageBoxSymbol (link
// the CMake target orv_feltrask, which provides it on top of fw::ShowMessageBox). Without it
// the warning is printed to stderr. `type` carries the Windows message-box flags (0x30).
using FeltraskHostMessageBoxFn = int (*)(const wchar_t* text, const wchar_t* caption,
                                         unsigned int type);

}  // extern "C"

inline constexpr char kFeltraskHostMessageBoxSymbol[] = "FeltraskHostMessageBox";
