// Dialog templates as data: one source for every backend. Positions and sizes are in
// dialog units; each backend converts them with the dialog font's metrics, as Windows does.
#pragma once

#include <cstddef>

#include "base/types.h"

namespace fw {

inline constexpr int kIdStatic = -1;  // controls the program never addresses

enum class ControlKind { Static, GroupBox, Edit, PushButton, CheckBox, RadioButton };

struct ControlTemplate {
  int id;  // kIdStatic for labels
  ControlKind kind;
  const wchar_t* text;  // "\n" breaks a static's text into lines
  short x, y, cx, cy;   // dialog units
  DWORD style;          // extra styles: WS_TABSTOP, WS_GROUP, WS_BORDER, ES_READONLY, ES_NUMBER,
                        // ES_AUTOHSCROLL, BS_DEFPUSHBUTTON, ...
};

struct DialogTemplate {
  UINT id;
  const wchar_t* caption;
  short cx, cy;         // dialog units
  const wchar_t* font;  // face name, e.g. "MS Shell Dlg"
  short pointSize;
  DWORD style;    // WS_POPUP, WS_CAPTION, WS_SYSMENU, WS_MINIMIZEBOX, DS_MODALFRAME, DS_CENTER,
                  // WS_VISIBLE...
  DWORD exStyle;  // WS_EX_APPWINDOW...
  const ControlTemplate* controls;  // in tab order
  std::size_t controlCount;
};

// Templates are registered once at start-up (and by tests) and found by id.
void RegisterDialogTemplate(const DialogTemplate& dialogTemplate);
const DialogTemplate* FindDialogTemplate(UINT id);
// The template's control with this id, or null.
const ControlTemplate* FindControlTemplate(const DialogTemplate& dialogTemplate, int id);

}  // namespace fw
