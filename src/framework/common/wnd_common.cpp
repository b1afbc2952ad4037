// The portable half of CWnd: the handle map, message-map dispatch, default handlers.
#include <mutex>
#include <unordered_map>

#include "framework/detail/backend.h"
#include "framework/detail/window_access.h"
#include "framework/message_box.h"
#include "framework/messages.h"
#include "framework/wnd.h"

namespace fw {
namespace {

std::mutex& MapMutex() {
  static std::mutex m;
  return m;
}

std::unordered_map<HWND, CWnd*>& HandleMap() {
  static std::unordered_map<HWND, CWnd*> map;
  return map;
}

}  // namespace

// Searches the class's own map first and then its bases, so a derived handler hides an inherited
// one. Each entry list ends with a null call. WM_COMMAND must also match the id range and
// notification code: an entry for ids 10 to 12 takes a click from 11 but not from 13.
const MessageMapEntry* FindMessageEntry(const MessageMap* map, UINT message, WPARAM wParam) {
  for (; map != nullptr; map = map->base ? map->base() : nullptr) {
    for (const MessageMapEntry* e = map->entries; e->call != nullptr; ++e) {
      if (e->message != message) continue;
      if (message == WM_COMMAND) {
        const UINT id = LOWORD(static_cast<DWORD>(wParam));
        if (id < e->id || id > e->lastId || e->code != HIWORD(static_cast<DWORD>(wParam))) continue;
      }
      return e;
    }
  }
  return nullptr;
}

CWnd::CWnd() = default;

// Calls CWnd's own version by name, as the derived parts are already gone.
CWnd::~CWnd() {
  if (m_hWnd != nullptr) CWnd::DestroyWindow();
}

// Null for a window that no CWnd is attached to.
CWnd* CWnd::FromHandle(HWND hwnd) {
  std::lock_guard lock(MapMutex());
  const auto it = HandleMap().find(hwnd);
  return it == HandleMap().end() ? nullptr : it->second;
}

// The root of the chain: no base and no entries, which ends the search in FindMessageEntry.
const MessageMap* CWnd::GetThisMessageMap() {
  static const MessageMapEntry entries[] = {{0, 0, 0, 0, nullptr}};
  static const MessageMap map = {nullptr, entries};
  return &map;
}

const MessageMap* CWnd::GetMessageMap() const { return GetThisMessageMap(); }

BOOL CWnd::PreTranslateMessage(MSG*) { return FALSE; }

LRESULT CWnd::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (const MessageMapEntry* e = FindMessageEntry(GetMessageMap(), message, wParam)) {
    return e->call(this, wParam, lParam);
  }
  return Default();
}

LRESULT CWnd::Default() {
  // Passes on the message as it was dispatched, whatever the handler did with its own arguments.
  return detail::DefaultProcessing(m_hWnd, m_current.message, m_current.wParam, m_current.lParam);
}

LRESULT CWnd::SendMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return SendMessageTo(m_hWnd, message, wParam, lParam);
}

BOOL CWnd::PostMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return PostMessageTo(m_hWnd, message, wParam, lParam) ? TRUE : FALSE;
}

int CWnd::MessageBox(const wchar_t* text, const wchar_t* caption, UINT type) {
  return ShowMessageBox(m_hWnd, text, caption, type);
}

// Unchecks every other id in the range, so a group's ids must be consecutive: 5, 7, 6 checks 6 and
// clears 5 and 7.
void CWnd::CheckRadioButton(int firstId, int lastId, int checkId) {
  for (int id = firstId; id <= lastId; ++id) {
    CheckDlgButton(id, id == checkId ? BST_CHECKED : BST_UNCHECKED);
  }
}

void CWnd::OnTimer(UINT_PTR) { Default(); }
void CWnd::OnHotKey(UINT, UINT, UINT) { Default(); }
void CWnd::OnDestroy() { Default(); }
void CWnd::OnClose() { Default(); }
void CWnd::OnPaint() { Default(); }
HICON CWnd::OnQueryDragIcon() { return reinterpret_cast<HICON>(Default()); }
BOOL CWnd::OnEraseBkgnd(CDC*) { return static_cast<BOOL>(Default()); }

void WindowAccess::Attach(CWnd* wnd, HWND hwnd) {
  wnd->m_hWnd = hwnd;
  std::lock_guard lock(MapMutex());
  HandleMap()[hwnd] = wnd;
}

void WindowAccess::Detach(CWnd* wnd) {
  {
    std::lock_guard lock(MapMutex());
    HandleMap().erase(wnd->m_hWnd);
  }
  // The lock is already released and the handle cleared when PostNcDestroy runs; it comes last
  // because an override may delete the object.
  wnd->m_hWnd = nullptr;
  wnd->PostNcDestroy();
}

// Keeps the message in m_current for Default. A handler may cause another message to the same
// window, so the outer one is saved and put back afterwards.
LRESULT WindowAccess::Dispatch(CWnd* wnd, UINT message, WPARAM wParam, LPARAM lParam) {
  const CWnd::CurrentMessage saved = wnd->m_current;
  wnd->m_current = {message, wParam, lParam};
  const LRESULT result = wnd->WindowProc(message, wParam, lParam);
  wnd->m_current = saved;
  return result;
}

// Offers the message to the target window and then to each parent or owner until one answers TRUE;
// windows without a CWnd are passed over.
BOOL WindowAccess::WalkPreTranslate(MSG* msg) {
  for (HWND h = msg->hwnd; h != nullptr; h = detail::ParentOrOwner(h)) {
    if (CWnd* wnd = CWnd::FromHandle(h)) {
      if (wnd->PreTranslateMessage(msg)) return TRUE;
    }
  }
  return FALSE;
}

}  // namespace fw
