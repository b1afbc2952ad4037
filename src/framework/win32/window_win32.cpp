// win32 backend: CWnd on real HWNDs — plain windows of our own class, their window
// procedure, and the CWnd operations every window (plain or dialog) shares.
#include <mutex>
#include <string>
#include <string_view>

#include "backend_win32.h"
#include "framework/detail/backend.h"
#include "framework/detail/window_access.h"
#include "framework/native_window.h"
#include "framework/wnd.h"

namespace fw {
namespace win32 {
namespace {

// Serves every window of the plain class. WM_NCCREATE carries the CWnd that Create passed as the
// last CreateWindowExW argument; attaching it first lets the lookup below find it for that same
// message. A message with no object, such as one sent before WM_NCCREATE, gets the system's
// default handling.
LRESULT CALLBACK PlainWindowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    const auto* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
    if (auto* object = static_cast<CWnd*>(create->lpCreateParams)) {
      WindowAccess::Attach(object, hwnd);
    }
  }
  CWnd* object = CWnd::FromHandle(hwnd);
  if (object == nullptr) return ::DefWindowProcW(hwnd, message, wParam, lParam);
  // Has to precede the dispatch: a refused message is answered with 0 and reaches no handler of
  // the object.
  if (RefuseLateCrossThreadSend(message)) return 0;
  const LRESULT result = DispatchNative(object, hwnd, message, wParam, lParam, false, nullptr);
  // WM_NCDESTROY is the last message a window gets, so the release waits until its handlers have
  // run with the object still attached.
  if (message == WM_NCDESTROY) ReleaseNativeWindow(object, hwnd);
  return result;
}

std::wstring TextOf(HWND hwnd) {
  if (hwnd == nullptr) return {};
  const int length = ::GetWindowTextLengthW(hwnd);
  if (length <= 0) return {};
  // One extra character makes room for the terminator GetWindowTextW writes. For "Play" the length
  // is 4, the buffer holds 5, and 4 are copied and kept. The reported length may exceed the real
  // one, so the final size follows the copied count.
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  const int copied = ::GetWindowTextW(hwnd, text.data(), length + 1);
  text.resize(static_cast<std::size_t>(copied > 0 ? copied : 0));
  return text;
}

}  // namespace

HINSTANCE ModuleInstance() { return ::GetModuleHandleW(nullptr); }

// "#32770" is the system's dialog class. A longer class name is cut to 15 characters and still
// cannot match; if the call fails, the buffer stays empty and the answer is false.
bool IsDialogWindow(HWND hwnd) {
  wchar_t className[16] = {};
  ::GetClassNameW(hwnd, className, 16);
  return std::wstring_view(className) == L"#32770";
}

const wchar_t* PlainWindowClass() {
  static constexpr const wchar_t* kName = L"OrvantaWindow";
  static std::once_flag once;
  // Registers the class on the first call only, even when several threads arrive together; later
  // calls just return the name.
  std::call_once(once, [] {
    WNDCLASSEXW wc{};
    wc.cbSize = sizeof(wc);
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = PlainWindowProc;
    wc.hInstance = ModuleInstance();
    wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = nullptr;  // WM_ERASEBKGND does the background
    wc.lpszClassName = kName;
    ::RegisterClassExW(&wc);
  });
  return kName;
}

}  // namespace win32

// The class name argument is ignored. The rect holds edges, not a size: left 10, right 110 gives a
// width of 100.
BOOL CWnd::Create(const wchar_t*, const wchar_t* windowName, DWORD style, const RECT& rect,
                  CWnd* parent, UINT id) {
  if (m_hWnd != nullptr) return FALSE;
  const HWND parentHwnd = parent != nullptr ? parent->GetSafeHwnd() : nullptr;
  const bool child = (style & WS_CHILD) != 0;
  // A child needs a parent that already has its window. Only a child passes its id below, because
  // for other windows that argument means a menu handle.
  if (child && parentHwnd == nullptr) return FALSE;
  const HWND hwnd = ::CreateWindowExW(
      0, win32::PlainWindowClass(), windowName != nullptr ? windowName : L"", style, rect.left,
      rect.top, rect.right - rect.left, rect.bottom - rect.top, parentHwnd,
      child ? reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)) : nullptr, win32::ModuleInstance(),
      this);
  // Succeeds only if the window procedure also attached this object to the new window.
  return hwnd != nullptr && m_hWnd == hwnd ? TRUE : FALSE;
}

BOOL CWnd::DestroyWindow() {
  // Kept in a local because m_hWnd can change while the window is being destroyed; the check below
  // compares the two to avoid a second release.
  const HWND hwnd = m_hWnd;
  if (hwnd == nullptr) return FALSE;
  const BOOL destroyed = ::IsWindow(hwnd) ? ::DestroyWindow(hwnd) : FALSE;
  // The window procedure detaches on WM_NCDESTROY; this covers a window already gone.
  if (m_hWnd == hwnd && (destroyed || !::IsWindow(hwnd))) win32::ReleaseNativeWindow(this, hwnd);
  return destroyed;
}

// Inside a handler a child window's change is only recorded until the outermost handler returns.
// The result is the visibility before the call, counting such a recorded change.
BOOL CWnd::ShowWindow(int cmd) { return win32::ShowWindowDeferred(m_hWnd, cmd); }

// Counts changes not yet applied on screen, and is false if a parent up to the top-level window is
// hidden.
BOOL CWnd::IsWindowVisible() const {
  return m_hWnd != nullptr && win32::IsLogicallyVisible(m_hWnd) ? TRUE : FALSE;
}

void CWnd::MoveWindow(int x, int y, int width, int height, BOOL repaint) {
  if (m_hWnd != nullptr) ::MoveWindow(m_hWnd, x, y, width, height, repaint);
}

void CWnd::GetClientRect(RECT* rect) const {
  *rect = RECT{};
  if (m_hWnd != nullptr) ::GetClientRect(m_hWnd, rect);
}

void CWnd::SetWindowText(const wchar_t* text) {
  if (m_hWnd != nullptr) ::SetWindowTextW(m_hWnd, text != nullptr ? text : L"");
}

std::wstring CWnd::GetWindowText() const { return win32::TextOf(m_hWnd); }

void CWnd::SetDlgItemText(int id, const wchar_t* text) {
  if (m_hWnd != nullptr) ::SetDlgItemTextW(m_hWnd, id, text != nullptr ? text : L"");
}

std::wstring CWnd::GetDlgItemText(int id) const {
  return m_hWnd != nullptr ? win32::TextOf(::GetDlgItem(m_hWnd, id)) : std::wstring();
}

void CWnd::CheckDlgButton(int id, UINT check) {
  if (m_hWnd != nullptr) ::CheckDlgButton(m_hWnd, id, check);
}

UINT CWnd::IsDlgButtonChecked(int id) const {
  return m_hWnd != nullptr ? ::IsDlgButtonChecked(m_hWnd, id) : BST_UNCHECKED;
}

void CWnd::SetItemFocus(int id) {
  if (m_hWnd == nullptr) return;
  const HWND control = ::GetDlgItem(m_hWnd, id);
  if (control == nullptr) return;
  // In a dialog WM_NEXTDLGCTL moves the focus the way the dialog manager does (default
  // button, edit selection); elsewhere it is a plain SetFocus.
  if (win32::IsDialogWindow(m_hWnd)) {
    ::SendMessageW(m_hWnd, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(control), TRUE);
  } else {
    ::SetFocus(control);
  }
}

// Without a timer procedure, the ticks arrive as WM_TIMER through the window's procedure. Reusing
// an id replaces that timer.
UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapseMs) {
  return m_hWnd != nullptr ? ::SetTimer(m_hWnd, id, elapseMs, nullptr) : 0;
}

BOOL CWnd::KillTimer(UINT_PTR id) { return m_hWnd != nullptr ? ::KillTimer(m_hWnd, id) : FALSE; }

BOOL CWnd::SetForegroundWindow() {
  return m_hWnd != nullptr ? ::SetForegroundWindow(m_hWnd) : FALSE;
}

void CWnd::SetIcon(HICON icon, BOOL big) {
  if (m_hWnd != nullptr) {
    ::SendMessageW(m_hWnd, WM_SETICON, big ? ICON_BIG : ICON_SMALL, reinterpret_cast<LPARAM>(icon));
  }
}

BOOL CWnd::IsIconic() const { return m_hWnd != nullptr ? ::IsIconic(m_hWnd) : FALSE; }

BOOL CWnd::RegisterHotKey(int id, UINT modifiers, UINT virtualKey) {
  if (m_hWnd == nullptr || !::RegisterHotKey(m_hWnd, id, modifiers, virtualKey)) return FALSE;
  // Recorded only after the system accepted the key, so that ReleaseNativeWindow unregisters it
  // with the window.
  win32::RememberHotKey(m_hWnd, id);
  return TRUE;
}

BOOL CWnd::UnregisterHotKey(int id) {
  if (m_hWnd == nullptr) return FALSE;
  win32::ForgetHotKey(m_hWnd, id);
  return ::UnregisterHotKey(m_hWnd, id);
}

std::uintptr_t GetNativeWindowId(HWND window) { return reinterpret_cast<std::uintptr_t>(window); }

namespace detail {

// A child yields its parent; any other window yields its owner, or null if it has none.
HWND ParentOrOwner(HWND hwnd) {
  if (hwnd == nullptr) return nullptr;
  if (::GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_CHILD) return ::GetAncestor(hwnd, GA_PARENT);
  return ::GetWindow(hwnd, GW_OWNER);
}

}  // namespace detail
}  // namespace fw
