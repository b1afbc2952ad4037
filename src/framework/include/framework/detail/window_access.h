// For backends only: attaching native windows to their objects and dispatching to them.
#pragma once

#include "framework/dialog.h"
#include "framework/file_dialog.h"
#include "framework/wnd.h"

namespace fw {

struct WindowAccess {
  // Binds the native window to the object (m_hWnd and the handle map).
  static void Attach(CWnd* wnd, HWND hwnd);
  // Unbinds it once the native window is gone, then calls PostNcDestroy.
  static void Detach(CWnd* wnd);
  // Runs the object's WindowProc with the message recorded as the current one, so that
  // Default() can reach the backend's default processing.
  static LRESULT Dispatch(CWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam);
  // Walks from the window of msg->hwnd up through its parents and owners, calling each
  // object's PreTranslateMessage; TRUE when one consumed the message.
  static BOOL WalkPreTranslate(MSG* msg);
};

struct DialogAccess {
  static void SetModal(CDialog* dialog, bool modal) { dialog->m_modal = modal; }
  static void RunDataExchange(CDialog* dialog, CDataExchange* dx) { dialog->DoDataExchange(dx); }
};

struct FileDialogAccess {
  static void SetPathName(CFileDialog* dialog, std::wstring path) {
    dialog->m_pathName = std::move(path);
  }
};

}  // namespace fw
