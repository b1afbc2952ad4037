// GTK backend: the controls of our dialogs. Static -> GtkLabel, GroupBox -> GtkFrame,
// Edit -> GtkEntry, PushButton -> GtkButton, CheckBox -> GtkCheckButton,
// RadioButton -> GtkRadioButton (grouped from each WS_GROUP to the next).
#include "controls_gtk.h"

#include "platform/utf8.h"

namespace fw::gtk {
namespace {

// Changes made by our own code (texts, check states) are not the user's: they send no
// BN_CLICKED and pass the ES_NUMBER filter, as on Windows.
int g_programmatic = 0;

// Marks a change as the program's own for as long as it lives. A counter rather than a flag, so
// nested changes do not end the marking early.
struct ProgrammaticChange {
  ProgrammaticChange() { ++g_programmatic; }
  ~ProgrammaticChange() { --g_programmatic; }
  ProgrammaticChange(const ProgrammaticChange&) = delete;
  ProgrammaticChange& operator=(const ProgrammaticChange&) = delete;
};

// Reports a click to the parent dialog as WM_COMMAND, with the control id and BN_CLICKED in wParam
// and the control's handle in lParam.
void OnButtonClicked(GtkButton* button, gpointer data) {
  auto* c = static_cast<WindowRecord*>(data);
  // The liveness check comes before any field of the record is read.
  if (g_programmatic > 0 || !IsLive(c)) return;
  // A radio button that a click on another one of its group switched off says nothing.
  if (c->controlKind == ControlKind::RadioButton &&
      !gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(button))) {
    return;
  }
  DispatchTo(c->parent, WM_COMMAND, MAKEWPARAM(static_cast<WORD>(c->id), BN_CLICKED),
             reinterpret_cast<LPARAM>(ToHwnd(c)));
}

// ES_NUMBER: typed text must be digits only.
void OnNumberInsertText(GtkEditable* editable, gchar* text, gint length, gint*, gpointer) {
  if (g_programmatic > 0) return;
  // GTK passes a negative length for text that ends with a null character.
  const std::size_t n =
      length < 0 ? std::char_traits<char>::length(text) : static_cast<std::size_t>(length);
  for (std::size_t i = 0; i < n; ++i) {
    // One wrong character refuses the whole insertion: pasting "12a" adds nothing. Comparing bytes
    // is enough, as no byte of a longer UTF-8 character falls between '0' and '9'.
    if (text[i] < '0' || text[i] > '9') {
      // Stops the default handler, which would insert the text.
      g_signal_stop_emission_by_name(editable, "insert-text");
      return;
    }
  }
}

// Wraps between words, or inside one too long for the line, and starts in the top left corner.
GtkWidget* MakeLabel(const std::string& text) {
  GtkWidget* label = gtk_label_new(text.c_str());
  GtkLabel* l = GTK_LABEL(label);
  gtk_label_set_line_wrap(l, TRUE);
  gtk_label_set_line_wrap_mode(l, PANGO_WRAP_WORD_CHAR);
  gtk_label_set_xalign(l, 0.0f);
  gtk_label_set_yalign(l, 0.0f);
  return label;
}

GtkWidget* MakeEntry(const std::string& text, DWORD style) {
  GtkWidget* entry = gtk_entry_new();
  GtkEntry* e = GTK_ENTRY(entry);
  gtk_entry_set_width_chars(e, 1);  // the template gives the width
  gtk_entry_set_has_frame(e, (style & WS_BORDER) ? TRUE : FALSE);
  // Set before the digit filter is connected, so the template's text goes in unfiltered.
  gtk_entry_set_text(e, text.c_str());
  if (style & ES_READONLY) gtk_editable_set_editable(GTK_EDITABLE(entry), FALSE);
  if (style & ES_NUMBER) {
    g_signal_connect(entry, "insert-text", G_CALLBACK(&OnNumberInsertText), nullptr);
  }
  return entry;
}

// Shared by the radio buttons between two WS_GROUP marks; CreateControls starts a fresh one at
// each mark.
struct RadioGroupState {
  GtkWidget* none = nullptr;  // the group's hidden member, active while no button is checked
};

// The group's first radio button also creates the hidden member, and each visible button joins
// that one's group. GTK makes the first member of a group active, so no visible button starts out
// checked.
GtkWidget* MakeRadio(WindowRecord* dialog, RadioGroupState& group, const std::string& text,
                     WindowRecord* control) {
  if (group.none == nullptr) {
    group.none = gtk_radio_button_new(nullptr);
    // The hidden member is not put into a container here, so the dialog holds its own reference to
    // it.
    g_object_ref_sink(group.none);
    dialog->radioNone.push_back(group.none);
  }
  control->groupNone = group.none;
  return gtk_radio_button_new_with_label_from_widget(GTK_RADIO_BUTTON(group.none), text.c_str());
}

GtkWidget* MakeControlWidget(WindowRecord* dialog, WindowRecord* c, RadioGroupState& radios,
                             const std::string& text) {
  switch (c->controlKind) {
    case ControlKind::Static:
      return MakeLabel(text);
    case ControlKind::GroupBox:
      return gtk_frame_new(text.empty() ? nullptr : text.c_str());
    case ControlKind::Edit:
      return MakeEntry(text, c->style);
    case ControlKind::PushButton: {
      GtkWidget* button = gtk_button_new_with_label(text.c_str());
      // Only permits the button to become the default; it does not make it so.
      if (c->style & BS_DEFPUSHBUTTON) gtk_widget_set_can_default(button, TRUE);
      return button;
    }
    case ControlKind::CheckBox:
      return gtk_check_button_new_with_label(text.c_str());
    case ControlKind::RadioButton:
      return MakeRadio(dialog, radios, text, c);
  }
  return gtk_label_new(nullptr);
}

// Decides which controls enter the focus chain; radio buttons do so even without WS_TABSTOP.
bool TakesTabFocus(const WindowRecord* c) {
  switch (c->controlKind) {
    case ControlKind::Static:
    case ControlKind::GroupBox:
      return false;
    case ControlKind::RadioButton:
      return true;  // GTK moves the focus within the group itself
    default:
      return (c->style & WS_TABSTOP) != 0;
  }
}

bool IsButtonKind(ControlKind kind) {
  return kind == ControlKind::PushButton || kind == ControlKind::CheckBox ||
         kind == ControlKind::RadioButton;
}

}  // namespace

// Builds the template's controls in order. The dialog's record must already have its template,
// base units and fixed container; each control gets a record and a widget placed in pixels.
void CreateControls(WindowRecord* dialog) {
  const DialogTemplate& t = *dialog->dialogTemplate;
  RadioGroupState radios;
  GList* focusChain = nullptr;
  for (std::size_t i = 0; i < t.controlCount; ++i) {
    const ControlTemplate& ct = t.controls[i];
    // Any control with WS_GROUP ends the current radio group, not just a radio button: radio A,
    // radio B, an edit with WS_GROUP and radio C give the groups A-B and C.
    if (ct.style & WS_GROUP) radios = RadioGroupState{};
    WindowRecord* c = NewRecord(RecordKind::Control);
    c->parent = dialog;
    c->id = ct.id;
    c->controlKind = ct.kind;
    c->style = ct.style;
    c->visible = true;
    c->shown = true;
    const BaseUnits& u = dialog->units;
    const int x = DialogUnitsToPixelsX(ct.x, u);
    const int y = DialogUnitsToPixelsY(ct.y, u);
    const int w = DialogUnitsToPixelsX(ct.cx, u);
    const int h = DialogUnitsToPixelsY(ct.cy, u);
    c->rect = RECT{x, y, x + w, y + h};

    GtkWidget* widget =
        MakeControlWidget(dialog, c, radios, platform::ToUtf8(ct.text != nullptr ? ct.text : L""));
    BindWidget(c, widget);
    gtk_widget_set_size_request(widget, w, h);
    if (ct.style & WS_DISABLED) gtk_widget_set_sensitive(widget, FALSE);
    // The record goes along as the handler's data, so the click can be traced to its control and
    // dialog.
    if (IsButtonKind(ct.kind)) g_signal_connect(widget, "clicked", G_CALLBACK(&OnButtonClicked), c);
    gtk_fixed_put(GTK_FIXED(dialog->fixed), widget, x, y);
    gtk_widget_show(widget);
    dialog->controls.push_back(c);
    if (TakesTabFocus(c)) focusChain = g_list_append(focusChain, widget);
  }
  // The template's order is the Tab order (GTK would otherwise sort by position).
  G_GNUC_BEGIN_IGNORE_DEPRECATIONS
  gtk_container_set_focus_chain(GTK_CONTAINER(dialog->fixed), focusChain);
  G_GNUC_END_IGNORE_DEPRECATIONS
  g_list_free(focusChain);
}

void SetControlText(WindowRecord* c, const std::wstring& text) {
  const std::string utf8 = platform::ToUtf8(text);
  // Lets text with characters other than digits into an ES_NUMBER entry.
  ProgrammaticChange change;
  switch (c->controlKind) {
    case ControlKind::Static:
      gtk_label_set_text(GTK_LABEL(c->widget), utf8.c_str());
      break;
    case ControlKind::GroupBox:
      // Null removes the label, where an empty string would leave an empty one in the frame.
      gtk_frame_set_label(GTK_FRAME(c->widget), utf8.empty() ? nullptr : utf8.c_str());
      break;
    case ControlKind::Edit:
      gtk_entry_set_text(GTK_ENTRY(c->widget), utf8.c_str());
      break;
    default:
      gtk_button_set_label(GTK_BUTTON(c->widget), utf8.c_str());
      break;
  }
}

// The text belongs to the widget and is converted into the result at once. A frame without a label
// reports null, which becomes an empty string.
std::wstring GetControlText(const WindowRecord* c) {
  const char* text = nullptr;
  switch (c->controlKind) {
    case ControlKind::Static:
      text = gtk_label_get_text(GTK_LABEL(c->widget));
      break;
    case ControlKind::GroupBox:
      text = gtk_frame_get_label(GTK_FRAME(c->widget));
      break;
    case ControlKind::Edit:
      text = gtk_entry_get_text(GTK_ENTRY(c->widget));
      break;
    default:
      text = gtk_button_get_label(GTK_BUTTON(c->widget));
      break;
  }
  return text != nullptr ? platform::FromUtf8(text) : std::wstring();
}

void SetControlCheck(WindowRecord* c, UINT check) {
  if (c->controlKind != ControlKind::CheckBox && c->controlKind != ControlKind::RadioButton) return;
  // Setting the state makes GTK emit "clicked", which OnButtonClicked must not report here.
  ProgrammaticChange change;
  GtkToggleButton* button = GTK_TOGGLE_BUTTON(c->widget);
  if (check == BST_CHECKED) {
    gtk_toggle_button_set_active(button, TRUE);
  } else if (c->controlKind == ControlKind::CheckBox) {
    gtk_toggle_button_set_active(button, FALSE);
  } else if (gtk_toggle_button_get_active(button) && c->groupNone != nullptr) {
    // A GTK radio group always has one member on: the hidden one stands for "none".
    gtk_toggle_button_set_active(GTK_TOGGLE_BUTTON(c->groupNone), TRUE);
  }
}

UINT GetControlCheck(const WindowRecord* c) {
  if (c->controlKind != ControlKind::CheckBox && c->controlKind != ControlKind::RadioButton) {
    return BST_UNCHECKED;
  }
  return gtk_toggle_button_get_active(GTK_TOGGLE_BUTTON(c->widget)) ? BST_CHECKED : BST_UNCHECKED;
}

// Acts like a click by the user: without a ProgrammaticChange, the dialog gets its WM_COMMAND.
// Disabled controls are ignored.
void PressControl(WindowRecord* c) {
  if (!IsButtonKind(c->controlKind)) return;
  if (!gtk_widget_is_sensitive(c->widget)) return;
  gtk_widget_grab_focus(c->widget);
  // "clicked" toggles check boxes and radio buttons, then reaches OnButtonClicked.
  gtk_button_clicked(GTK_BUTTON(c->widget));
}

// Finds the first enabled control in template order with WS_TABSTOP. Unlike TakesTabFocus it asks
// that style of radio buttons too; null means there is none.
WindowRecord* FirstTabStop(WindowRecord* dialog) {
  for (WindowRecord* c : dialog->controls) {
    if (c->controlKind != ControlKind::Static && c->controlKind != ControlKind::GroupBox &&
        (c->style & WS_TABSTOP) && gtk_widget_is_sensitive(c->widget)) {
      return c;
    }
  }
  return nullptr;
}

}  // namespace fw::gtk
