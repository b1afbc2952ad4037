// CDialog: modal and modeless dialogs built from a registered template, with data
// exchange (DDX/DDV) for integer edits.
#pragma once

#include "framework/wnd.h"

namespace fw {

class CDialog;

// One pass of UpdateData. Our code throws nothing: the first failed conversion or range
// check shows its message, puts the focus on that control and marks the exchange failed;
// every later DDX/DDV call of the same pass does nothing.
class CDataExchange {
 public:
  CDataExchange(CDialog* dialog, BOOL saveAndValidate)
      : m_bSaveAndValidate(saveAndValidate), m_pDlgWnd(dialog) {}
  void Fail();
  bool Failed() const { return m_failed; }

  BOOL m_bSaveAndValidate;
  CDialog* m_pDlgWnd;
  int m_idLastControl = 0;

 private:
  bool m_failed = false;
};

void DDX_Text(CDataExchange* dx, int id, int& value);
void DDX_Text(CDataExchange* dx, int id, UINT& value);
void DDV_MinMaxInt(CDataExchange* dx, int value, int minValue, int maxValue);
void DDV_MinMaxUInt(CDataExchange* dx, UINT value, UINT minValue, UINT maxValue);

class CDialog : public CWnd {
 public:
  explicit CDialog(UINT templateId, CWnd* parent = nullptr);
  ~CDialog() override;

  // Runs the dialog modally; returns the result given to EndDialog.
  virtual INT_PTR DoModal();
  // Modeless: creates the window (hidden unless the template says WS_VISIBLE).
  BOOL Create(UINT templateId, CWnd* parent = nullptr);
  void EndDialog(int result);
  // FALSE: fills the controls from the members; TRUE: reads and validates them.
  BOOL UpdateData(BOOL saveAndValidate = TRUE);

  virtual BOOL OnInitDialog();
  virtual void OnOK();
  virtual void OnCancel();
  // The dialog keyboard: Enter presses the default button (or OK), Esc cancels, Space
  // presses the focused button. Returns TRUE when it acted on the message.
  BOOL PreTranslateMessage(MSG* msg) override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

  UINT GetTemplateId() const { return m_nIDTemplate; }
  CWnd* GetParentWnd() const { return m_pParentWnd; }
  bool IsModal() const { return m_modal; }

 protected:
  virtual void DoDataExchange(CDataExchange* dx);
  // The close box: cancels, like Esc.
  void OnClose();

  UINT m_nIDTemplate;
  CWnd* m_pParentWnd;

 private:
  friend struct DialogAccess;
  bool m_modal = false;
};

}  // namespace fw
