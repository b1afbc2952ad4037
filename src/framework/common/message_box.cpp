/*
 * Shows message boxes through the backend, or through a hook when one is set.
 */
#include "framework/message_box.h"

#include <mutex>
#include <utility>

#include "framework/detail/backend.h"

namespace fw {
namespace {

std::mutex& HookMutex() {
  static std::mutex m;
  return m;
}

MessageBoxHook& Hook() {
  static MessageBoxHook hook;
  return hook;
}

}  // namespace

int ShowMessageBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type) {
  MessageBoxHook hook;
  {
    std::lock_guard lock(HookMutex());
    // Copied so that the call below runs without the lock; a hook may then itself call
    // SetMessageBoxHook or ShowMessageBox.
    hook = Hook();
  }
  const wchar_t* safeText = text ? text : L"";
  const wchar_t* safeCaption = caption ? caption : L"";
  if (hook) return hook(owner, safeText, safeCaption, type);
  return detail::BackendMessageBox(owner, safeText, safeCaption, type);
}

MessageBoxHook SetMessageBoxHook(MessageBoxHook hook) {
  std::lock_guard lock(HookMutex());
  // Returns the previous hook, so the caller can put it back.
  return std::exchange(Hook(), std::move(hook));
}

}  // namespace fw
