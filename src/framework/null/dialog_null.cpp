// Null backend: dialogs from templates as plain objects; modal runs answered by the test.
#include "framework/detail/backend.h"
#include "framework/detail/dialog_keyboard.h"
#include "framework/detail/handler_nesting.h"
#include "framework/detail/window_access.h"
#include "framework/dialog.h"
#include "framework/dialog_template.h"
#include "state_null.h"

namespace fw {

using null::FromHwnd;
using null::NullWindow;

namespace {

// Fills a NullWindow for the dialog and one more for each template control. Only a pointer to the
// template is kept, so the template must outlive the window. The dialog's own visible flag is left
// for Create or DoModal to set.
NullWindow* BuildDialog(CDialog* dialog, const DialogTemplate& t, CWnd* parent) {
  NullWindow* w = null::NewWindow();
  w->object = dialog;
  w->dialog = true;
  w->dialogTemplate = &t;
  w->parent = parent != nullptr ? FromHwnd(parent->GetSafeHwnd()) : nullptr;
  w->text = t.caption != nullptr ? t.caption : L"";
  w->style = t.style;
  // Template sizes are doubled to get pixels: 200 by 100 in the template becomes a rect of 400 by
  // 200 at the origin.
  w->rect = RECT{0, 0, t.cx * 2, t.cy * 2};
  for (std::size_t i = 0; i < t.controlCount; ++i) {
    const ControlTemplate& ct = t.controls[i];
    NullWindow* c = null::NewWindow();
    c->child = true;
    c->parent = w;
    c->id = ct.id;
    c->kind = ct.kind;
    c->style = ct.style;
    c->text = ct.text != nullptr ? ct.text : L"";
    c->visible = true;
    w->controls.push_back(c);
    // The first WS_TABSTOP control with a real id takes the focus; once focusId is nonzero, later
    // ones leave it alone.
    if (w->focusId == 0 && ct.id != kIdStatic && (ct.style & WS_TABSTOP)) w->focusId = ct.id;
  }
  WindowAccess::Attach(dialog, null::ToHwnd(w));
  return w;
}

}  // namespace

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
  const DialogTemplate* t = FindDialogTemplate(templateId);
  if (t == nullptr || m_hWnd != nullptr) return FALSE;
  m_nIDTemplate = templateId;
  m_pParentWnd = parent;
  DialogAccess::SetModal(this, false);
  NullWindow* w = BuildDialog(this, *t, parent);
  null::DispatchTo(m_hWnd, WM_INITDIALOG, 0, 0);
  // The WM_INITDIALOG handler may have destroyed the window, so it is looked up again before w is
  // written. Create returns TRUE in either case.
  if (FromHwnd(null::ToHwnd(w)) != nullptr && (t->style & WS_VISIBLE)) w->visible = true;
  detail::ApplyDeferredVisibility();
  return TRUE;
}

// Gives -1 when the template is unknown or the dialog already has a window. Otherwise it builds,
// runs and destroys the window within this one call.
INT_PTR CDialog::DoModal() {
  const DialogTemplate* t = FindDialogTemplate(m_nIDTemplate);
  if (t == nullptr || m_hWnd != nullptr) return -1;
  DialogAccess::SetModal(this, true);
  NullWindow* w = BuildDialog(this, *t, m_pParentWnd);
  const HWND hwnd = m_hWnd;
  w->visible = true;
  null::DispatchTo(hwnd, WM_INITDIALOG, 0, 0);
  detail::ApplyDeferredVisibility();
  // A dialog ended or destroyed by its own WM_INITDIALOG handler never reaches the modal handler.
  if (FromHwnd(hwnd) != nullptr && !w->ended) {
    // Running a copy lets the handler install another one through SetModalHandler without
    // replacing the function being executed.
    null::ModalHandler handler = null::GetState().modalHandler;
    detail::NestedLoopScope nested;
    if (handler) handler(*this);
  }
  // Read before DestroyWindow, while w is still live. After EndDialog(7) this is 7; a handler that
  // just returns, or destroys the window, gives IDCANCEL.
  const INT_PTR result = (FromHwnd(hwnd) != nullptr && w->ended) ? w->endResult : IDCANCEL;
  if (FromHwnd(hwnd) != nullptr) DestroyWindow();
  DialogAccess::SetModal(this, false);
  return result;
}

// Only records the result and hides the window; DoModal destroys it once the handler has returned.
// A second call overwrites the first result.
void CDialog::EndDialog(int result) {
  NullWindow* w = FromHwnd(m_hWnd);
  if (w == nullptr) return;
  w->ended = true;
  w->endResult = result;
  w->visible = false;
  detail::VisibilityChanged();
}

BOOL CDialog::PreTranslateMessage(MSG* msg) { return detail::EmulateDialogKeyboard(this, msg); }

namespace detail {

int FocusedControlId(HWND dialog) {
  const NullWindow* w = FromHwnd(dialog);
  return w != nullptr ? w->focusId : 0;
}

void ClickControl(HWND dialog, int id) {
  NullWindow* w = FromHwnd(dialog);
  NullWindow* c = null::FindControl(w, id);
  if (c == nullptr) return;
  // The low four style bits hold the button type. Only the auto types change state here; for other
  // types that is left to the dialog's handler.
  if (c->kind == ControlKind::CheckBox && (c->style & 0x0F) == BS_AUTOCHECKBOX) {
    c->check = c->check == BST_CHECKED ? BST_UNCHECKED : BST_CHECKED;
  } else if (c->kind == ControlKind::RadioButton && (c->style & 0x0F) == BS_AUTORADIOBUTTON) {
    // The group runs from the last control marked WS_GROUP before it to the next one.
    const auto& all = w->controls;
    std::size_t index = 0;
    while (all[index] != c) ++index;
    std::size_t first = index;
    while (first > 0 && !(all[first]->style & WS_GROUP)) --first;
    // Starts after the clicked button, so that its own WS_GROUP does not end the range. With
    // WS_GROUP on controls 1 and 4, a click on 3 gives first 1 and last 4, and radio buttons 1 to
    // 3 are cleared.
    std::size_t last = index + 1;
    while (last < all.size() && !(all[last]->style & WS_GROUP)) ++last;
    for (std::size_t i = first; i < last; ++i) {
      if (all[i]->kind == ControlKind::RadioButton) all[i]->check = BST_UNCHECKED;
    }
    c->check = BST_CHECKED;
  }
  // Check state and focus are updated before the dispatch, so the click handler already sees the
  // new values and may move the focus on.
  w->focusId = id;
  null::DispatchTo(dialog, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED),
                   reinterpret_cast<LPARAM>(null::ToHwnd(c)));
}

}  // namespace detail

namespace null {

void KeyDown(HWND target, UINT virtualKey) {
  MSG msg{target, WM_KEYDOWN, virtualKey, 0, 0, {0, 0}};
  BOOL consumed = FALSE;
  {
    // The scope covers the whole walk, so screen changes made by several hooks are applied
    // together. It closes before the key itself is dispatched.
    detail::HandlerScope walk;
    consumed = WindowAccess::WalkPreTranslate(&msg);
  }
  if (!consumed) DispatchTo(target, msg.message, msg.wParam, msg.lParam);
}

void ClickButton(HWND dialog, int id) { detail::ClickControl(dialog, id); }

void Close(HWND window) { DispatchTo(window, WM_CLOSE, 0, 0); }

int FocusedControlId(HWND dialog) { return detail::FocusedControlId(dialog); }

void SetModalHandler(ModalHandler handler) { GetState().modalHandler = std::move(handler); }

}  // namespace null
}  // namespace fw
