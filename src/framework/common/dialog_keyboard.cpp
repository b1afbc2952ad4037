/*
 * Gives a dialog the Enter, Escape and Space keys by turning key presses into WM_COMMAND messages
 * or a click on the focused button. TRUE means the key is used up; FALSE leaves it to the caller.
 */
#include "framework/detail/dialog_keyboard.h"

#include "framework/detail/backend.h"
#include "framework/dialog_template.h"

namespace fw::detail {
namespace {

bool IsButton(const ControlTemplate* c) {
  return c != nullptr && (c->kind == ControlKind::PushButton || c->kind == ControlKind::CheckBox ||
                          c->kind == ControlKind::RadioButton);
}

// The first push button styled as default wins; a template without one falls back to IDOK.
int DefaultButtonId(const DialogTemplate& t) {
  for (std::size_t i = 0; i < t.controlCount; ++i) {
    if (t.controls[i].kind == ControlKind::PushButton && (t.controls[i].style & BS_DEFPUSHBUTTON)) {
      return t.controls[i].id;
    }
  }
  return IDOK;
}

}  // namespace

BOOL EmulateDialogKeyboard(CDialog* dialog, const MSG* msg) {
  if (msg->message != WM_KEYDOWN) return FALSE;
  const DialogTemplate* t = FindDialogTemplate(dialog->GetTemplateId());
  const HWND hwnd = dialog->GetSafeHwnd();
  const int focused = FocusedControlId(hwnd);
  const ControlTemplate* focusedControl = t != nullptr ? FindControlTemplate(*t, focused) : nullptr;
  switch (msg->wParam) {
    case VK_RETURN: {
      int id = IDOK;
      // A focused push button takes Enter ahead of the default one; a focused check box or edit
      // does not.
      if (focusedControl != nullptr && focusedControl->kind == ControlKind::PushButton) {
        id = focused;
      } else if (t != nullptr) {
        id = DefaultButtonId(*t);
      }
      dialog->SendMessage(WM_COMMAND, MAKEWPARAM(static_cast<WORD>(id), BN_CLICKED), 0);
      return TRUE;
    }
    // Cancels whether or not the template has a button with that id.
    case VK_ESCAPE:
      dialog->SendMessage(WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
      return TRUE;
    case VK_SPACE:
      if (IsButton(focusedControl)) {
        ClickControl(hwnd, focused);
        return TRUE;
      }
      return FALSE;
    default:
      return FALSE;
  }
}

}  // namespace fw::detail
