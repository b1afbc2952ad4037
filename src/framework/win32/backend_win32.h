// win32 backend: what its sources share — the window class, dispatch into the objects,
// the per-window native state, deferred child visibility and the message loop's pieces.
#pragma once

#include <functional>

#include "base/types.h"
#include "framework/wnd.h"

namespace fw::win32 {

// --- Windows of our own -----------------------------------------------------------------
// The class of plain windows made by CWnd::Create (no background brush, so WM_ERASEBKGND
// reaches the object; CS_HREDRAW | CS_VREDRAW).
const wchar_t* PlainWindowClass();
HINSTANCE ModuleInstance();
// A window of the system's dialog class (ours are all built from templates).
bool IsDialogWindow(HWND hwnd);

// Runs the object's handler for a native message. Tracks the handler nesting (deferred
// visibility), wraps WM_ERASEBKGND's HDC in a CDC, and records the frame that Default()
// answers from. For a dialog, *defaultAsked tells whether the handler asked for the dialog
// manager's default processing.
LRESULT DispatchNative(CWnd* object, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                       bool dialog, bool* defaultAsked);

// After the UI loop has ended, messages other threads sent to our windows are answered
// with 0 without running a handler. True when this message was answered so.
bool RefuseLateCrossThreadSend(UINT message);

// A modal dialog's run: what EndDialog tells DoModal.
struct ModalRun {
  bool ended = false;
  INT_PTR result = IDCANCEL;
  HWND disabledOwner = nullptr;  // re-enabled when the dialog ends
};
// Native state of a window of ours (its hot keys, its modal run), dropped with the window.
void RememberHotKey(HWND hwnd, int id);
void ForgetHotKey(HWND hwnd, int id);
void SetModalRun(HWND hwnd, ModalRun* run);
ModalRun* GetModalRun(HWND hwnd);
// Releases what the window held (hot keys, pending visibility, state) and detaches the
// object; safe to call twice.
void ReleaseNativeWindow(CWnd* object, HWND hwnd);

// --- Deferred visibility of child windows -----------------------------------------------
// Handlers run inside the handler nesting (framework/detail/handler_nesting.h). ShowWindow on
// a child while a handler runs only records the wish; the outermost handler's return applies
// it (detail::ApplyDeferredVisibility) when the net state changed.
BOOL ShowWindowDeferred(HWND hwnd, int cmd);
bool IsLogicallyVisible(HWND hwnd);
// Drops what was recorded for a window that is going away.
void ForgetVisibility(HWND hwnd);

// --- The message loop -------------------------------------------------------------------
// One message as our loops handle it: key messages go through the PreTranslateMessage walk
// first, the rest is translated and dispatched.
void ProcessMessage(MSG& msg);
// Runs messages until done() holds; false when WM_QUIT came first (it is posted again).
// `between`, when given, runs after each message (idle false) and before the loop waits
// (idle true).
bool RunLoopUntil(const std::function<bool()>& done,
                  const std::function<void(bool idle)>& between = {});
bool UiLoopEnded();
// True while RunApplication runs the application's own loop (InitInstance returned TRUE).
bool AppLoopRunning();

// The owner a modal window gets: the parent's top-level window, else the application's
// main window (null when neither has a window).
HWND ModalOwner(CWnd* parent);

}  // namespace fw::win32
