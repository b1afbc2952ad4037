/*
 * Registers the two dialog templates and supplies the windows and window searches that the tests
 * drive. The dialog's handlers log to events, call the hooks a test has set, and leave what they
 * saw of the surface in public fields for checking afterwards. Each search passes a struct on its
 * own stack through LPARAM to a callback, which fills it before the enumeration call returns.
 */
#include "win32_test_dialog.h"

#include <algorithm>
#include <string_view>

namespace fwtest {

void RegisterWinTemplates() {
  fw::RegisterDialogTemplate(kWinTemplate);
  fw::RegisterDialogTemplate(kWinVisibleTemplate);
}

BEGIN_MESSAGE_MAP(SurfaceWnd, fw::CWnd)
ON_WM_ERASEBKGND()
ON_MESSAGE(WM_SHOWWINDOW, &SurfaceWnd::OnShowWindowMessage)
END_MESSAGE_MAP()

BOOL SurfaceWnd::OnEraseBkgnd(fw::CDC* dc) {
  ++erases;
  RECT rect;
  GetClientRect(&rect);
  dc->FillSolidRect(rect, color);
  return TRUE;
}

LRESULT SurfaceWnd::OnShowWindowMessage(WPARAM show, LPARAM) {
  showMessages.push_back(show != 0);
  return Default();
}

BEGIN_MESSAGE_MAP(WinTestDialog, fwconf::ConformanceDialog)
ON_WM_DESTROY()
ON_MESSAGE(kMsgFlicker, &WinTestDialog::OnFlicker)
ON_MESSAGE(kMsgHide, &WinTestDialog::OnHide)
END_MESSAGE_MAP()

BOOL WinTestDialog::OnInitDialog() {
  ConformanceDialog::OnInitDialog();
  events.push_back(L"init");
  if (onInit) onInit(*this);
  return TRUE;
}

void WinTestDialog::AfterTimer(UINT_PTR id) {
  if (onTimer) onTimer(*this, id);
  // onTimer has already run, so it can still change endTimer, endResult or what endWhen() sees for
  // this same tick. While endWhen() is false the timer is left running and the next tick asks
  // again.
  if (id == endTimer && (!endWhen || endWhen())) {
    KillTimer(id);
    EndDialog(endResult);
  }
}

void WinTestDialog::OnDestroy() {
  events.push_back(L"destroy");
  CDialog::OnDestroy();
}

LRESULT WinTestDialog::OnFlicker(WPARAM, LPARAM) {
  surface->ShowWindow(SW_HIDE);
  visibleMidway = surface->IsWindowVisible();
  // This style bit is the child's own, whatever its parents' state, so it tells whether the hide
  // took effect before the handler goes on.
  nativeVisibleMidway = (::GetWindowLongPtrW(surface->GetSafeHwnd(), GWL_STYLE) & WS_VISIBLE) != 0;
  surface->ShowWindow(SW_SHOW);
  return 0;
}

LRESULT WinTestDialog::OnHide(WPARAM, LPARAM) {
  surface->ShowWindow(SW_HIDE);
  visibleMidway = surface->IsWindowVisible();
  nativeVisibleMidway = (::GetWindowLongPtrW(surface->GetSafeHwnd(), GWL_STYLE) & WS_VISIBLE) != 0;
  return 0;
}

namespace {

struct DialogSearch {
  HWND except;
  std::vector<HWND> found;
};

BOOL CALLBACK CollectDialog(HWND hwnd, LPARAM param) {
  auto* search = reinterpret_cast<DialogSearch*>(param);
  // A longer class name is cut to 15 characters, which still cannot equal the six of "#32770".
  wchar_t className[16] = {};
  ::GetClassNameW(hwnd, className, 16);
  if (hwnd != search->except && std::wstring_view(className) == L"#32770" &&
      ::IsWindowVisible(hwnd)) {
    search->found.push_back(hwnd);
  }
  return TRUE;
}

struct ChildSearch {
  std::wstring_view className;
  std::vector<std::wstring> texts;
};

BOOL CALLBACK CollectChild(HWND hwnd, LPARAM param) {
  auto* search = reinterpret_cast<ChildSearch*>(param);
  wchar_t className[64] = {};
  ::GetClassNameW(hwnd, className, 64);
  // Case is ignored, so "Static" also finds "STATIC".
  if (_wcsicmp(className, std::wstring(search->className).c_str()) == 0) {
    wchar_t text[512] = {};
    ::GetWindowTextW(hwnd, text, 512);
    search->texts.emplace_back(text);
  }
  return TRUE;
}

}  // namespace

std::vector<HWND> VisibleDialogsOfThread(DWORD thread, HWND except) {
  DialogSearch search{except, {}};
  ::EnumThreadWindows(thread, CollectDialog, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::vector<std::wstring> ChildTexts(HWND parent, const wchar_t* className) {
  ChildSearch search{className, {}};
  ::EnumChildWindows(parent, CollectChild, reinterpret_cast<LPARAM>(&search));
  return search.texts;
}

}  // namespace fwtest
