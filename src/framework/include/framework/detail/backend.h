// What a window backend provides. The window layer's headers (app.h, wnd.h, dialog.h,
// file_dialog.h, messages.h, native_window.h, system.h) are implemented in two halves:
// common/ holds what is the same everywhere (message maps, data exchange, the dialog
// keyboard for backends without a dialog manager, the handler nesting), and each backend
// (win32/, gtk/, null/; one is linked) implements the rest, listed here with its contract.
// Every backend file ends in the backend's suffix (_win32, _gtk, _null) and each backend's
// controls for tests live in <backend>/include/framework/<backend>/<backend>_backend.h.
#pragma once

#include "base/types.h"

namespace fw::detail {

// --- Free functions of the contract ---------------------------------------------------
// The default processing of a message the window's object did not handle.
LRESULT DefaultProcessing(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
// The parent (child windows) or owner (top-level windows) of the window; null when none.
HWND ParentOrOwner(HWND hwnd);
// The id of the dialog's control that has the keyboard focus (0 when none).
int FocusedControlId(HWND dialog);
// Presses the dialog's control as a click would: auto check boxes and radio buttons change
// state first, then the dialog gets WM_COMMAND/BN_CLICKED.
void ClickControl(HWND dialog, int id);
// The real modal message box (ShowMessageBox calls it when no hook is installed).
int BackendMessageBox(HWND owner, const wchar_t* text, const wchar_t* caption, UINT type);
// Applies to the screen every child-window visibility change recorded while handlers ran
// (called by the handler nesting, framework/detail/handler_nesting.h).
void ApplyDeferredVisibility();

}  // namespace fw::detail

// --- Members and functions of the public headers each backend defines ------------------
// All of them keep the contract their public header states; in short:
//  app.h          RunApplication: backend start-up, InitInstance, the loop, ExitInstance.
//  messages.h     SendMessageTo (UI thread, waits; 0 after the loop ended), PostMessageTo.
//  native_window.h GetNativeWindowId.
//  system.h       ShowCursor, GetSystemMetrics, GlobalAddAtom, ShowRunningInstanceWindow,
//                 InitCommonControls, LoadAppIcon.
//  wnd.h (CWnd)   Create, DestroyWindow, ShowWindow (child windows through the handler
//                 nesting), IsWindowVisible (the wanted state), MoveWindow, GetClientRect,
//                 Set/GetWindowText, Set/GetDlgItemText, CheckDlgButton, IsDlgButtonChecked,
//                 SetItemFocus, SetTimer/KillTimer (WM_TIMER through the map), SetForegroundWindow,
//                 SetIcon, IsIconic, RegisterHotKey/UnregisterHotKey (WM_HOTKEY through the map).
//  dialog.h       CDialog::Create, DoModal (owner disabled, run inside a NestedLoopScope,
//                 IDCANCEL when the dialog went without EndDialog), EndDialog, PreTranslateMessage.
//  file_dialog.h  CFileDialog::DoModal.
