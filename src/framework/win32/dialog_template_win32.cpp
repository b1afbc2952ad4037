// win32 backend: DLGTEMPLATEEX from our template data — DS_SETFONT | DS_FIXEDSYS with the
// template's font, controls by the predefined classes (button, edit, static).
#include "dialog_template_win32.h"

#include <utility>

namespace fw::win32 {
namespace {

// Predefined control classes, as the dialog manager knows them by ordinal.
constexpr WORD kButtonClass = 0x0080;
constexpr WORD kEditClass = 0x0081;
constexpr WORD kStaticClass = 0x0082;
constexpr DWORD kButtonTypeMask = 0x0000000F;

class TemplateWriter {
 public:
  void Word(WORD value) { m_words.push_back(value); }
  void Dword(DWORD value) {
    Word(LOWORD(value));
    Word(HIWORD(value));
  }
  void Short(short value) { Word(static_cast<WORD>(value)); }
  void Text(const wchar_t* text) {
    // wchar_t is UTF-16 on Windows: the template's strings are copied unit for unit.
    if (text != nullptr) {
      for (const wchar_t* c = text; *c != L'\0'; ++c) Word(static_cast<WORD>(*c));
    }
    Word(0);
  }
  void Byte2(BYTE low, BYTE high) { Word(static_cast<WORD>(low | (high << 8))); }
  void AlignToDword() {
    if (m_words.size() % 2 != 0) Word(0);
  }
  std::vector<WORD> Take() { return std::move(m_words); }

 private:
  std::vector<WORD> m_words;
};

WORD ClassOf(ControlKind kind) {
  switch (kind) {
    case ControlKind::Static:
      return kStaticClass;
    case ControlKind::Edit:
      return kEditClass;
    default:
      return kButtonClass;
  }
}

DWORD WithButtonType(DWORD style, DWORD fallbackType) {
  const DWORD type = style & kButtonTypeMask;
  return (style & ~kButtonTypeMask) | (type != 0 ? type : fallbackType);
}

}  // namespace

DWORD NativeControlStyle(const ControlTemplate& control) {
  DWORD style = control.style | WS_CHILD | WS_VISIBLE;
  switch (control.kind) {
    case ControlKind::Static:
      return style | SS_LEFT;  // word-wrapped, "\n" breaks lines
    case ControlKind::GroupBox:
      return (style & ~kButtonTypeMask) | BS_GROUPBOX;
    case ControlKind::Edit:
      return style | WS_BORDER | ES_AUTOHSCROLL;
    case ControlKind::PushButton:
      return (style & ~kButtonTypeMask) |
             ((style & BS_DEFPUSHBUTTON) ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON);
    case ControlKind::CheckBox:
      return WithButtonType(style, BS_AUTOCHECKBOX);
    case ControlKind::RadioButton:
      return WithButtonType(style, BS_AUTORADIOBUTTON);
  }
  return style;
}

std::vector<WORD> BuildDialogTemplate(const DialogTemplate& t, bool visible) {
  DWORD style = t.style | DS_SETFONT | DS_FIXEDSYS;
  if (!visible) style &= ~static_cast<DWORD>(WS_VISIBLE);

  TemplateWriter w;
  w.Word(1);       // dlgVer
  w.Word(0xFFFF);  // signature: the extended template
  w.Dword(0);      // helpID
  w.Dword(t.exStyle);
  w.Dword(style);
  w.Word(static_cast<WORD>(t.controlCount));
  w.Short(0);  // x, y: DS_CENTER or the system places it
  w.Short(0);
  w.Short(t.cx);
  w.Short(t.cy);
  w.Word(0);  // no menu
  w.Word(0);  // the dialog class
  w.Text(t.caption);
  w.Word(static_cast<WORD>(t.pointSize));
  w.Word(FW_NORMAL);
  w.Byte2(FALSE, DEFAULT_CHARSET);  // italic, charset
  w.Text(t.font != nullptr ? t.font : L"MS Shell Dlg");

  for (std::size_t i = 0; i < t.controlCount; ++i) {
    const ControlTemplate& c = t.controls[i];
    w.AlignToDword();
    w.Dword(0);  // helpID
    w.Dword(0);  // exStyle
    w.Dword(NativeControlStyle(c));
    w.Short(c.x);
    w.Short(c.y);
    w.Short(c.cx);
    w.Short(c.cy);
    w.Dword(static_cast<DWORD>(c.id));
    w.Word(0xFFFF);  // class by ordinal
    w.Word(ClassOf(c.kind));
    w.Text(c.text);
    w.Word(0);  // no creation data
  }
  return w.Take();
}

}  // namespace fw::win32
