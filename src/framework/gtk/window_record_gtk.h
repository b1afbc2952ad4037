// GTK backend: the per-window record an HWND points at, the set of live records, and
// dispatch to the window objects.
#pragma once

#include <string>
#include <vector>

#include <gtk/gtk.h>

#include "framework/dialog_template.h"
#include "framework/gtk/dialog_units.h"
#include "framework/wnd.h"

namespace fw::gtk {

enum class RecordKind {
  Toplevel,  // a GtkWindow with a GtkFixed for its content (dialogs, popups)
  Control,   // a dialog control made from its template
  Child,     // a plain child window (GtkDrawingArea on the parent's GtkFixed)
};

struct WindowRecord {
  RecordKind kind = RecordKind::Toplevel;
  CWnd* object = nullptr;           // null for dialog controls
  GtkWidget* widget = nullptr;      // GtkWindow, the control's widget or the drawing area
  GtkWidget* fixed = nullptr;       // toplevels: the content the children are placed on
  WindowRecord* parent = nullptr;   // children and controls: the parent; toplevels: the owner
  GtkWindowGroup* group = nullptr;  // toplevels: a group of their own, so that one modal
                                    // window's grab never blocks the others

  // Dialogs.
  bool dialog = false;
  const DialogTemplate* dialogTemplate = nullptr;
  BaseUnits units{};
  std::vector<WindowRecord*> controls;  // in template order
  std::vector<GtkWidget*> radioNone;    // per radio group: a hidden member meaning "none"
  GMainLoop* modalLoop = nullptr;       // while DoModal runs
  bool ended = false;
  int endResult = 0;

  // Controls.
  int id = 0;
  ControlKind controlKind = ControlKind::Static;
  GtkWidget* groupNone = nullptr;  // radio buttons: their group's hidden "none" member

  DWORD style = 0;
  std::wstring text;  // the text of windows that show none (children)
  RECT rect{};        // position and size as last set (client size for toplevels)

  bool visible = false;  // the logical state (ShowWindow)
  bool shown = false;    // the state last applied to the widget
  int screenHides = 0;   // how often the applied state went from shown to hidden
};

// Records live until the process ends, so a stale handle can never point at a newer window:
// the live set tells which ones still have a window.
WindowRecord* NewRecord(RecordKind kind);
// The record of a live window, or null. Safe from any thread.
WindowRecord* FromHwnd(HWND hwnd);
HWND ToHwnd(const WindowRecord* record);
bool IsLive(const WindowRecord* record);
// Removes the record from the live set (its handle becomes stale).
void Retire(WindowRecord* record);
// Every live record (UI thread).
std::vector<WindowRecord*> LiveRecords();
// The record whose widget this is (controls, children, toplevels), or null.
WindowRecord* FromWidget(GtkWidget* widget);
void BindWidget(WindowRecord* record, GtkWidget* widget);
// The top-level record of a window (itself for toplevels).
WindowRecord* ToplevelOf(WindowRecord* record);
// The control of a dialog with this id, or null.
WindowRecord* FindControl(WindowRecord* dialog, int id);

// Dispatches to the record's object as one handler of the handler nesting
// (framework/detail/handler_nesting.h): visibility changes of child windows made while
// handlers run reach the screen only when the outermost one returns.
LRESULT DispatchTo(WindowRecord* record, UINT message, WPARAM wParam, LPARAM lParam);
// The window and its parents are shown as applied to the screen.
bool IsAppliedOnScreen(const WindowRecord* record);

}  // namespace fw::gtk
