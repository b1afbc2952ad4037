// GTK backend: CDialog. Dialogs are GtkWindows with a GtkFixed laid out from the registered
// template; DoModal disables the owner and runs a nested GLib main loop until EndDialog.
#include <map>
#include <utility>

#include "controls_gtk.h"
#include "framework/app.h"
#include "framework/detail/backend.h"
#include "framework/detail/dialog_keyboard.h"
#include "framework/detail/handler_nesting.h"
#include "framework/detail/window_access.h"
#include "framework/dialog.h"
#include "framework/dialog_template.h"
#include "hotkeys_gtk.h"
#include "style_gtk.h"
#include "toplevel_gtk.h"
#include "ui_thread_gtk.h"
#include "window_record_gtk.h"

namespace fw {
namespace {

using gtk::WindowRecord;

// Builds a dialog's record and widgets from its registered template and runs it modeless or modal.
// Create and DoModal share BuildDialog and InitDialog before showing the window; DoModal then
// blocks in a nested main loop. EndDialog leaves its result in the record, hides the window and
// quits that loop, after which DoModal reads the result, re-enables the owner and destroys the
// window. A message handler may destroy a window while it runs, so IsLive is asked before the
// widgets are used again.
gtk::BaseUnits UnitsFor(const DialogTemplate& t) {
  static std::map<std::pair<std::wstring, int>, gtk::BaseUnits> cache;
  // A null face and an empty one share a cache entry, so the font is measured once per face and
  // point size.
  const auto key = std::make_pair(std::wstring(t.font != nullptr ? t.font : L""), int{t.pointSize});
  const auto it = cache.find(key);
  if (it != cache.end()) return it->second;
  const gtk::BaseUnits units = gtk::MeasureBaseUnits(key.first, key.second);
  cache.emplace(key, units);
  return units;
}

WindowRecord* BuildDialog(CDialog* dialog, const DialogTemplate& t, WindowRecord* owner) {
  gtk::EnsureUiThread();
  WindowRecord* r = gtk::NewRecord(gtk::RecordKind::Toplevel);
  r->object = dialog;
  r->dialog = true;
  // The record keeps a pointer into the template, which must therefore outlive the dialog.
  r->dialogTemplate = &t;
  r->parent = owner;
  r->style = t.style;
  r->text = t.caption != nullptr ? t.caption : L"";
  r->units = UnitsFor(t);
  // Needs r->units from the line above: with base units of 7 by 15, a template of 200 by 100
  // becomes 350 by 188 pixels (187.5 rounded up).
  r->rect = RECT{0, 0, gtk::DialogUnitsToPixelsX(t.cx, r->units),
                 gtk::DialogUnitsToPixelsY(t.cy, r->units)};
  gtk::CreateToplevelWidgets(r, t.exStyle);
  gtk::StyleDialogWindow(r->widget, gtk::DialogFontFamily(t.font != nullptr ? t.font : L""),
                         t.pointSize);
  gtk::CreateControls(r);
  WindowAccess::Attach(dialog, gtk::ToHwnd(r));
  return r;
}

// WM_INITDIALOG, then, as the dialog manager does when it returns TRUE, the focus goes to
// the first control the Tab key reaches (unless the handler placed it).
void InitDialog(WindowRecord* r) {
  const LRESULT setFocus = gtk::DispatchTo(r, WM_INITDIALOG, 0, 0);
  // The handler may have destroyed the dialog, so the liveness test has to come before the widget
  // is touched.
  if (!gtk::IsLive(r) || !setFocus) return;
  if (gtk_window_get_focus(GTK_WINDOW(r->widget)) != nullptr) return;
  if (WindowRecord* first = gtk::FirstTabStop(r)) gtk_widget_grab_focus(first->widget);
}

WindowRecord* OwnerRecord(CWnd* owner) {
  // A control or child window given as the parent stands for its top-level window, because DoModal
  // disables and presents whole windows.
  return owner != nullptr ? gtk::ToplevelOf(gtk::FromHwnd(owner->GetSafeHwnd())) : nullptr;
}

}  // namespace

BOOL CDialog::Create(UINT templateId, CWnd* parent) {
  const DialogTemplate* t = FindDialogTemplate(templateId);
  if (t == nullptr || m_hWnd != nullptr || !gtk::DisplayReady()) return FALSE;
  m_nIDTemplate = templateId;
  m_pParentWnd = parent;
  DialogAccess::SetModal(this, false);
  WindowRecord* r = BuildDialog(this, *t, OwnerRecord(parent));
  InitDialog(r);
  // A WM_INITDIALOG handler that destroyed the window makes Create fail, although the dialog had
  // been built.
  if (!gtk::IsLive(r)) return FALSE;
  if (t->style & WS_VISIBLE) gtk::ShowToplevel(r, true, true);
  return TRUE;
}

INT_PTR CDialog::DoModal() {
  const DialogTemplate* t = FindDialogTemplate(m_nIDTemplate);
  if (t == nullptr || m_hWnd != nullptr || !gtk::DisplayReady()) return -1;
  // Without a parent the application's main window owns the dialog (not the main window itself).
  CWnd* ownerWnd = m_pParentWnd;
  if (ownerWnd == nullptr && AfxGetMainWnd() != this) ownerWnd = AfxGetMainWnd();
  WindowRecord* owner = OwnerRecord(ownerWnd);

  DialogAccess::SetModal(this, true);
  WindowRecord* r = BuildDialog(this, *t, owner);
  GtkWindow* window = GTK_WINDOW(r->widget);
  gtk_window_set_modal(window, TRUE);
  // An owner that is already disabled, say by an outer modal dialog, must stay so afterwards; only
  // a call that disabled it enables it again.
  const bool ownerWasEnabled = owner != nullptr && gtk_widget_get_sensitive(owner->widget);
  if (ownerWasEnabled) gtk_widget_set_sensitive(owner->widget, FALSE);

  InitDialog(r);
  // EndDialog may already have run inside WM_INITDIALOG, when there was no loop to quit. Starting
  // one now would leave nothing to stop it, so the dialog is neither shown nor run.
  if (gtk::IsLive(r) && !r->ended) {
    gtk::ShowToplevel(r, true, true);
    r->modalLoop = g_main_loop_new(nullptr, FALSE);
    {
      detail::NestedLoopScope nested;
      g_main_loop_run(r->modalLoop);
    }
    g_main_loop_unref(r->modalLoop);
    r->modalLoop = nullptr;
  }
  // A dialog that is over without EndDialog counts as cancelled.
  const INT_PTR result = r->ended ? r->endResult : IDCANCEL;

  // The owner may itself have been destroyed while the nested loop ran.
  if (ownerWasEnabled && gtk::IsLive(owner)) gtk_widget_set_sensitive(owner->widget, TRUE);
  if (gtk::IsLive(r)) DestroyWindow();
  // The owner becomes the active window again, as when a modal dialog ends on Windows.
  if (owner != nullptr && gtk::IsLive(owner) && owner->visible) gtk::PresentToplevel(owner);
  DialogAccess::SetModal(this, false);
  return result;
}

// Does not destroy the window: DoModal does that once its loop has returned, while a modeless
// dialog stays alive but hidden until its user destroys it.
void CDialog::EndDialog(int result) {
  WindowRecord* r = gtk::FromHwnd(m_hWnd);
  if (r == nullptr) return;
  r->ended = true;
  r->endResult = result;
  gtk::ShowToplevel(r, false, false);
  // Null for a modeless dialog and during WM_INITDIALOG; the ended flag alone then carries the
  // request.
  if (r->modalLoop != nullptr) g_main_loop_quit(r->modalLoop);
}

BOOL CDialog::PreTranslateMessage(MSG* msg) { return detail::EmulateDialogKeyboard(this, msg); }

namespace detail {

// Gives 0 when nothing has the focus, or when the focused widget is not a control directly on this
// dialog.
int FocusedControlId(HWND dialog) {
  WindowRecord* r = gtk::FromHwnd(dialog);
  if (r == nullptr || r->kind != gtk::RecordKind::Toplevel) return 0;
  WindowRecord* c = gtk::FromWidget(gtk_window_get_focus(GTK_WINDOW(r->widget)));
  return c != nullptr && c->kind == gtk::RecordKind::Control && c->parent == r ? c->id : 0;
}

void ClickControl(HWND dialog, int id) {
  if (WindowRecord* c = gtk::FindControl(gtk::FromHwnd(dialog), id)) gtk::PressControl(c);
}

}  // namespace detail
}  // namespace fw
