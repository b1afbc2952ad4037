// CWnd: a window of our window layer. The object owns its native window (destroyed with
// it); the backend keeps whatever native state it needs keyed by the HWND.
#pragma once

#include <string>

#include "base/types.h"
#include "framework/message_map.h"

namespace fw {

// A drawing surface handed to WM_ERASEBKGND handlers.
class CDC {
 public:
  virtual ~CDC() = default;
  virtual void FillSolidRect(const RECT& rect, COLORREF color) = 0;
};

class CWnd {
 public:
  CWnd();
  virtual ~CWnd();
  CWnd(const CWnd&) = delete;
  CWnd& operator=(const CWnd&) = delete;

  HWND GetSafeHwnd() const { return m_hWnd; }
  // The object whose window this is; null for windows not made by our layer.
  static CWnd* FromHandle(HWND hwnd);

  // A child window with no controls of its own (className is ignored: the default class).
  BOOL Create(const wchar_t* className, const wchar_t* windowName, DWORD style, const RECT& rect,
              CWnd* parent, UINT id);
  virtual BOOL DestroyWindow();

  BOOL ShowWindow(int cmd);
  BOOL IsWindowVisible() const;
  void MoveWindow(int x, int y, int width, int height, BOOL repaint = TRUE);
  void GetClientRect(RECT* rect) const;
  void SetWindowText(const wchar_t* text);
  std::wstring GetWindowText() const;

  // Controls of a dialog, by id.
  void SetDlgItemText(int id, const wchar_t* text);
  std::wstring GetDlgItemText(int id) const;
  void CheckDlgButton(int id, UINT check);
  UINT IsDlgButtonChecked(int id) const;
  void CheckRadioButton(int firstId, int lastId, int checkId);
  void SetItemFocus(int id);

  UINT_PTR SetTimer(UINT_PTR id, UINT elapseMs);
  BOOL KillTimer(UINT_PTR id);

  // Synchronous; safe from any thread (runs on the UI thread and waits).
  LRESULT SendMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);
  BOOL PostMessage(UINT message, WPARAM wParam = 0, LPARAM lParam = 0);

  BOOL SetForegroundWindow();
  void SetIcon(HICON icon, BOOL big);
  BOOL IsIconic() const;
  int MessageBox(const wchar_t* text, const wchar_t* caption = nullptr, UINT type = MB_OK);

  // System-wide hot keys delivered to this window as WM_HOTKEY (wParam id,
  // lParam modifiers | vk << 16). FALSE when another program holds the combination.
  BOOL RegisterHotKey(int id, UINT modifiers, UINT virtualKey);
  BOOL UnregisterHotKey(int id);

  // Called by the message loop for every message of this window and its children
  // before dispatch; TRUE consumes the message.
  virtual BOOL PreTranslateMessage(MSG* msg);
  // Looks the message up in the class's message map; unhandled messages get Default().
  virtual LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam);
  // The default processing of the message being dispatched.
  LRESULT Default();

  HWND m_hWnd = nullptr;

 protected:
  static const MessageMap* GetThisMessageMap();
  virtual const MessageMap* GetMessageMap() const;

  // Handlers the ON_WM_* entries bind; each does the default processing.
  void OnTimer(UINT_PTR id);
  void OnHotKey(UINT id, UINT modifiers, UINT virtualKey);
  void OnDestroy();
  void OnClose();
  void OnPaint();
  HICON OnQueryDragIcon();
  BOOL OnEraseBkgnd(CDC* dc);

  // Called after the native window is gone.
  virtual void PostNcDestroy() {}

 private:
  friend struct WindowAccess;
  struct CurrentMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
  };
  CurrentMessage m_current{};
};

}  // namespace fw
