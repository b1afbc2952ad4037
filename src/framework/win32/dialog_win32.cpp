// win32 backend: CDialog on the system's dialog manager — dialogs built in memory from the
// registered templates, a dialog procedure that hands every message to the object, and the
// modal run in our own loop so PreTranslateMessage sees every key.
#include <utility>
#include <vector>

#include "backend_win32.h"
#include "dialog_template_win32.h"
#include "framework/app.h"
#include "framework/detail/backend.h"
#include "framework/detail/dialog_keyboard.h"
#include "framework/detail/handler_nesting.h"
#include "framework/detail/window_access.h"
#include "framework/dialog.h"
#include "framework/dialog_template.h"

namespace fw {
namespace win32 {
namespace {

// The dialog being created on this thread: attached at its first message (WM_SETFONT comes
// before the controls and WM_INITDIALOG), so OnInitDialog finds m_hWnd set — and, for a
// modal run, its run, so that EndDialog inside OnInitDialog ends it.
struct Creation {
  CDialog* dialog = nullptr;
  ModalRun* run = nullptr;
};
thread_local Creation t_creating;

// Messages whose result the dialog procedure returns itself instead of via DWLP_MSGRESULT.
bool ReturnsResultDirectly(UINT message) {
  switch (message) {
    case WM_INITDIALOG:
    case WM_CHARTOITEM:
    case WM_COMPAREITEM:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_QUERYDRAGICON:
    case WM_VKEYTOITEM:
      return true;
    default:
      return false;
  }
}

CWnd* AttachCreating(HWND hwnd) {
  const Creation creation = std::exchange(t_creating, Creation{});
  if (creation.dialog == nullptr || creation.dialog->GetSafeHwnd() != nullptr) return nullptr;
  WindowAccess::Attach(creation.dialog, hwnd);
  if (creation.run != nullptr) SetModalRun(hwnd, creation.run);
  return creation.dialog;
}

INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  CWnd* object = CWnd::FromHandle(hwnd);
  if (object == nullptr) object = AttachCreating(hwnd);
  if (object == nullptr) return FALSE;
  if (RefuseLateCrossThreadSend(message)) return TRUE;
  bool defaultAsked = false;
  const LRESULT result = DispatchNative(object, hwnd, message, wParam, lParam, true, &defaultAsked);
  if (message == WM_NCDESTROY) ReleaseNativeWindow(object, hwnd);
  if (defaultAsked) return FALSE;
  if (ReturnsResultDirectly(message)) return static_cast<INT_PTR>(result);
  ::SetWindowLongPtrW(hwnd, DWLP_MSGRESULT, result);
  return TRUE;
}

// run: null for a modeless dialog.
HWND CreateFromTemplate(CDialog* dialog, const DialogTemplate& t, HWND owner, ModalRun* run) {
  const std::vector<WORD> data = BuildDialogTemplate(t, run == nullptr);
  const Creation outer = std::exchange(t_creating, Creation{dialog, run});
  const HWND hwnd =
      ::CreateDialogIndirectParamW(ModuleInstance(), reinterpret_cast<LPCDLGTEMPLATEW>(data.data()),
                                   owner, DialogProc, reinterpret_cast<LPARAM>(dialog));
  t_creating = outer;
  return hwnd != nullptr && dialog->GetSafeHwnd() == hwnd ? hwnd : nullptr;
}

// --- Owned windows above their modal dialog ----------------------------------------------
// The windows a dialog owns lie above it, as the system promises. Wine without a window
// manager keeps that promise in its own z-order but not on the X server: when it gives a
// top-level window the keyboard focus it raises that window's X window over all others — at
// once when the focus moves in, and again when the server reports the window mapped while
// the focus is inside. A modal dialog whose initialisation showed an owned window (the
// playback window started at once) takes the focus while still hidden and comes up over that
// window on screen. Wine then lifts the exposed dialog in its own z-order to match, and that
// is the moment to raise the owned windows again: Wine passes a restacking on to the server
// only when its own order changes, so raising them while it still has them on top would do
// nothing. On Windows the order never breaks and the check finds nothing to do.

bool IsVisiblyOwnedBy(HWND hwnd, HWND owner) {
  return ::GetWindow(hwnd, GW_OWNER) == owner && ::IsWindowVisible(hwnd);
}

bool HasOwnedWindowBelow(HWND owner) {
  for (HWND h = ::GetWindow(owner, GW_HWNDNEXT); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) {
    if (IsVisiblyOwnedBy(h, owner)) return true;
  }
  return false;
}

// Raises the visible windows the owner owns back above it, keeping their order.
void RaiseOwnedWindows(HWND owner) {
  std::vector<HWND> owned;  // topmost first
  for (HWND h = ::GetWindow(owner, GW_HWNDFIRST); h != nullptr; h = ::GetWindow(h, GW_HWNDNEXT)) {
    if (h != owner && IsVisiblyOwnedBy(h, owner)) owned.push_back(h);
  }
  for (auto it = owned.rbegin(); it != owned.rend(); ++it) {
    ::SetWindowPos(*it, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
}

// Follows a shown modal dialog between messages. It looks further only when the dialog has
// moved in the z-order (the window right above it changed), so the loop stays cheap.
class OwnedWindowsOnTop {
 public:
  // Made right after the dialog is shown.
  explicit OwnedWindowsOnTop(HWND owner)
      : m_owner(owner), m_above(::GetWindow(owner, GW_HWNDPREV)) {
    Check(false);
  }

  void Check(bool idle) {
    if (m_settling) {
      // Until the loop first runs out of messages (the dialog has painted), what the window
      // system reports about the show is taken in between them too, so that the dialog is
      // not drawn over its owned windows meanwhile.
      ::MsgWaitForMultipleObjectsEx(0, nullptr, 0, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
      m_settling = !idle;
    }
    const HWND above = ::GetWindow(m_owner, GW_HWNDPREV);
    if (above == m_above) return;
    if (::IsWindowVisible(m_owner) && HasOwnedWindowBelow(m_owner)) RaiseOwnedWindows(m_owner);
    m_above = ::GetWindow(m_owner, GW_HWNDPREV);
  }

 private:
  HWND m_owner;
  HWND m_above;
  bool m_settling = true;
};

void ReenableOwner(ModalRun& run) {
  if (run.disabledOwner == nullptr) return;
  ::EnableWindow(run.disabledOwner, TRUE);
  run.disabledOwner = nullptr;
}

}  // namespace

HWND ModalOwner(CWnd* parent) {
  HWND owner = parent != nullptr ? parent->GetSafeHwnd() : nullptr;
  if (owner == nullptr) {
    // Like the framework this layer is modelled on: a modal window without a parent
    // belongs to the application's main window.
    CWnd* main = AfxGetMainWnd();
    owner = main != nullptr ? main->GetSafeHwnd() : nullptr;
  }
  if (owner == nullptr || !::IsWindow(owner)) return nullptr;
  return ::GetAncestor(owner, GA_ROOT);
}

}  // namespace win32

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
  const DialogTemplate* t = FindDialogTemplate(templateId);
  if (t == nullptr || m_hWnd != nullptr) return FALSE;
  m_nIDTemplate = templateId;
  m_pParentWnd = parent;
  DialogAccess::SetModal(this, false);
  const HWND owner = parent != nullptr ? parent->GetSafeHwnd() : nullptr;
  return win32::CreateFromTemplate(this, *t, owner, nullptr) != nullptr ? TRUE : FALSE;
}

INT_PTR CDialog::DoModal() {
  const DialogTemplate* t = FindDialogTemplate(m_nIDTemplate);
  if (t == nullptr || m_hWnd != nullptr) return -1;
  win32::ModalRun run;
  const HWND owner = win32::ModalOwner(m_pParentWnd);
  if (owner != nullptr && ::IsWindowEnabled(owner)) {
    ::EnableWindow(owner, FALSE);
    run.disabledOwner = owner;
  }
  DialogAccess::SetModal(this, true);
  detail::NestedLoopScope nested;

  // Created hidden: the run shows it once WM_INITDIALOG is done (unless that ended it).
  const HWND hwnd = win32::CreateFromTemplate(this, *t, owner, &run);
  INT_PTR result = -1;
  if (hwnd != nullptr) {
    if (!run.ended && ::IsWindow(hwnd)) ::ShowWindow(hwnd, SW_SHOW);
    win32::OwnedWindowsOnTop ownedOnTop(hwnd);
    win32::RunLoopUntil([&] { return run.ended || !::IsWindow(hwnd); },
                        [&](bool idle) { ownedOnTop.Check(idle); });
    result = run.ended ? run.result : IDCANCEL;
    if (::IsWindow(hwnd)) win32::SetModalRun(hwnd, nullptr);
  }
  // The owner is enabled before the dialog goes, so the activation returns to it.
  win32::ReenableOwner(run);
  if (hwnd != nullptr && m_hWnd == hwnd) DestroyWindow();
  DialogAccess::SetModal(this, false);
  return result;
}

void CDialog::EndDialog(int result) {
  const HWND hwnd = m_hWnd;
  if (hwnd == nullptr) return;
  if (win32::ModalRun* run = win32::GetModalRun(hwnd)) {
    run->ended = true;
    run->result = result;
    win32::ReenableOwner(*run);
    ::ShowWindow(hwnd, SW_HIDE);
    ::PostMessageW(hwnd, WM_NULL, 0, 0);  // wakes the modal loop if it waits
    return;
  }
  ::ShowWindow(hwnd, SW_HIDE);  // modeless: the window stays, hidden
}

BOOL CDialog::PreTranslateMessage(MSG* msg) {
  if (m_hWnd == nullptr || msg->message < WM_KEYFIRST || msg->message > WM_KEYLAST) return FALSE;
  if (msg->hwnd != m_hWnd && !::IsChild(m_hWnd, msg->hwnd)) return FALSE;
  return ::IsDialogMessageW(m_hWnd, msg);
}

namespace detail {

int FocusedControlId(HWND dialog) {
  const HWND focus = ::GetFocus();
  if (dialog == nullptr || focus == nullptr || !::IsChild(dialog, focus)) return 0;
  return ::GetDlgCtrlID(focus);
}

void ClickControl(HWND dialog, int id) {
  if (const HWND control = dialog != nullptr ? ::GetDlgItem(dialog, id) : nullptr) {
    ::SendMessageW(control, BM_CLICK, 0, 0);
  }
}

}  // namespace detail
}  // namespace fw
