// The portable half of CDialog: data exchange, OK/Cancel, and the messages every dialog
// handles the same way on all backends.
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cwchar>
#include <string>

#include "framework/detail/window_access.h"
#include "framework/dialog.h"
#include "framework/message_box.h"

namespace fw {
namespace {

// The title of the data-exchange messages: the product's name.
constexpr const wchar_t* kExchangeCaption = L"Orvanta";

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

// An integer edit holds optional blanks, an optional sign, digits, optional blanks.
// Anything else, an empty text or a value outside the type's range does not parse.
bool ParseWhole(const std::wstring& text, bool allowMinus, long long minValue,
                unsigned long long maxValue, long long& out) {
  std::size_t i = 0;
  while (i < text.size() && IsBlank(text[i])) ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == L'+' || text[i] == L'-')) {
    negative = text[i] == L'-';
    if (negative && !allowMinus) return false;
    ++i;
  }
  const std::size_t digitsStart = i;
  unsigned long long magnitude = 0;
  while (i < text.size() && text[i] >= L'0' && text[i] <= L'9') {
    magnitude = magnitude * 10 + static_cast<unsigned long long>(text[i] - L'0');
    // Stopping here keeps the multiplication from overflowing on long input. The one extra lets
    // 2147483648 through for an int, since it is valid after a minus; the checks below settle it
    // by sign.
    if (magnitude > maxValue + 1ULL) return false;
    ++i;
  }
  // Blanks or a sign alone are no number.
  if (i == digitsStart) return false;
  while (i < text.size() && IsBlank(text[i])) ++i;
  if (i != text.size()) return false;
  if (negative) {
    // Adding one before negating keeps the smallest long long from overflowing: for INT_MIN,
    // -(-2147483648 + 1) + 1 is 2147483648, the largest magnitude allowed.
    if (magnitude > static_cast<unsigned long long>(-(minValue + 1)) + 1ULL) return false;
    out = -static_cast<long long>(magnitude);
  } else {
    if (magnitude > maxValue) return false;
    out = static_cast<long long>(magnitude);
  }
  return true;
}

// Shows the box first and fails afterwards, so the focus lands on the offending control once the
// user has closed the box.
void ExchangeMessage(CDataExchange* dx, const std::wstring& text) {
  ShowMessageBox(dx->m_pDlgWnd->GetSafeHwnd(), text.c_str(), kExchangeCaption,
                 MB_OK | MB_ICONEXCLAMATION);
  dx->Fail();
}

std::wstring RangeText(long long minValue, long long maxValue) {
  return L"请输入一个介于 " + std::to_wstring(minValue) + L" 和 " + std::to_wstring(maxValue) +
         L" 之间的整数。";
}

}  // namespace

// Marks the whole exchange as failed; later DDX and DDV calls then return at once, so the user
// sees one message at a time. The focus goes to the control of the last DDX call.
void CDataExchange::Fail() {
  m_failed = true;
  if (m_idLastControl != 0 && m_pDlgWnd != nullptr) m_pDlgWnd->SetItemFocus(m_idLastControl);
}

// Writes the value to the control, or on saving parses the control's text into it. A text that
// does not parse leaves the value as it was.
void DDX_Text(CDataExchange* dx, int id, int& value) {
  if (dx->Failed()) return;
  // Remembered before anything can fail, here or in a DDV call that follows for the same control.
  dx->m_idLastControl = id;
  if (!dx->m_bSaveAndValidate) {
    dx->m_pDlgWnd->SetDlgItemText(id, std::to_wstring(value).c_str());
    return;
  }
  long long parsed = 0;
  if (!ParseWhole(dx->m_pDlgWnd->GetDlgItemText(id), true, INT_MIN, INT_MAX, parsed)) {
    ExchangeMessage(dx, L"请输入一个整数。");
    return;
  }
  value = static_cast<int>(parsed);
}

void DDX_Text(CDataExchange* dx, int id, UINT& value) {
  if (dx->Failed()) return;
  dx->m_idLastControl = id;
  if (!dx->m_bSaveAndValidate) {
    dx->m_pDlgWnd->SetDlgItemText(id, std::to_wstring(value).c_str());
    return;
  }
  long long parsed = 0;
  // No minus is accepted, so even "-0" is refused, while "+5" and "0" pass.
  if (!ParseWhole(dx->m_pDlgWnd->GetDlgItemText(id), false, 0, UINT_MAX, parsed)) {
    ExchangeMessage(dx, L"请输入一个正整数。");
    return;
  }
  value = static_cast<UINT>(parsed);
}

// Must directly follow the DDX_Text of the same control, because a failure puts the focus on the
// last control exchanged. By then the value is already stored in the variable, even if out of
// range.
void DDV_MinMaxInt(CDataExchange* dx, int value, int minValue, int maxValue) {
  if (dx->Failed() || !dx->m_bSaveAndValidate) return;
  if (value < minValue || value > maxValue) ExchangeMessage(dx, RangeText(minValue, maxValue));
}

void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT minValue, UINT maxValue) {
  if (dx->Failed() || !dx->m_bSaveAndValidate) return;
  if (value < minValue || value > maxValue) ExchangeMessage(dx, RangeText(minValue, maxValue));
}

CDialog::CDialog(UINT templateId, CWnd* parent) : m_nIDTemplate(templateId), m_pParentWnd(parent) {}

// The window goes while the object is still a CDialog; in CWnd's destructor, messages would no
// longer reach CDialog's WindowProc.
CDialog::~CDialog() {
  if (m_hWnd != nullptr) CWnd::DestroyWindow();
}

BOOL CDialog::UpdateData(BOOL saveAndValidate) {
  CDataExchange dx(this, saveAndValidate);
  DoDataExchange(&dx);
  return dx.Failed() ? FALSE : TRUE;
}

void CDialog::DoDataExchange(CDataExchange*) {}

BOOL CDialog::OnInitDialog() {
  UpdateData(FALSE);
  return TRUE;
}

void CDialog::OnOK() {
  // Invalid input keeps the dialog open, with the focus on the field to correct.
  if (!UpdateData(TRUE)) return;
  EndDialog(IDOK);
}

void CDialog::OnCancel() { EndDialog(IDCANCEL); }

void CDialog::OnClose() { OnCancel(); }

LRESULT CDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // A class's own map wins; otherwise every dialog does the standard thing.
  if (const MessageMapEntry* e = FindMessageEntry(GetMessageMap(), message, wParam)) {
    return e->call(this, wParam, lParam);
  }
  switch (message) {
    case WM_INITDIALOG:
      return OnInitDialog();
    case WM_COMMAND:
      // The high word of wParam is the notification and the low word the control id; clicks on
      // other buttons go on to Default.
      if (HIWORD(static_cast<DWORD>(wParam)) == BN_CLICKED) {
        const int id = LOWORD(static_cast<DWORD>(wParam));
        if (id == IDOK) {
          OnOK();
          return 0;
        }
        if (id == IDCANCEL) {
          OnCancel();
          return 0;
        }
      }
      break;
    case WM_CLOSE:
      OnClose();
      return 0;
    default:
      break;
  }
  return Default();
}

}  // namespace fw
