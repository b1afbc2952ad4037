// Every message box of the program goes through ShowMessageBox. The backend shows a real
// modal box (MessageBoxW, GtkMessageDialog); tests install a hook that records the text,
// caption and type and answers instead.
#pragma once

#include <functional>
#include <string_view>

#include "base/types.h"

namespace fw {

using MessageBoxHook =
    std::function<int(HWND owner, std::wstring_view text, std::wstring_view caption, UINT type)>;

// Modal; returns the button pressed (IDOK for an OK box).
int ShowMessageBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type);

// Installs a hook that replaces the real box; returns the previous one. An empty hook
// restores the backend's own box.
MessageBoxHook SetMessageBoxHook(MessageBoxHook hook);

}  // namespace fw
