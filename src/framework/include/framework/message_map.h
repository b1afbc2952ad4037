// Message maps: each window class maps window messages, control clicks by id and the
// program's own message numbers to its handler methods, in one static table per class.
//
//   BEGIN_MESSAGE_MAP(COrvantaDlg, CDialog)
//     ON_WM_TIMER()
//     ON_MESSAGE(WM_PLAYBACK_EVENT, &COrvantaDlg::OnPlaybackEvent)
//     ON_BN_CLICKED(IDC_START, &COrvantaDlg::StartPresentation)
//     ON_CONTROL_RANGE(BN_CLICKED, IDC_WAIT_BROWSE_FIRST, IDC_WAIT_BROWSE_LAST,
//                      &COrvantaDlg::OnBrowseSlot)
//   END_MESSAGE_MAP()
//
// A message not found in a class's table is looked up in its base class's table, and
// finally gets the window's default processing.
#pragma once

#include "base/types.h"

namespace fw {

class CWnd;

struct MessageMapEntry {
  UINT message;  // WM_COMMAND for control notifications
  UINT code;     // notification code (BN_CLICKED) of a WM_COMMAND entry
  UINT id;       // control id of a WM_COMMAND entry: the first of its range
  UINT lastId;   // the last control id of a WM_COMMAND entry's range (id for one control)
  LRESULT (*call)(CWnd* self, WPARAM wParam, LPARAM lParam);
};

struct MessageMap {
  const MessageMap* (*base)();
  const MessageMapEntry* entries;  // ends with an entry whose call is null
};

// The entry for the message in the map or its bases (WM_COMMAND: by id range and code).
const MessageMapEntry* FindMessageEntry(const MessageMap* map, UINT message, WPARAM wParam);

}  // namespace fw

#define DECLARE_MESSAGE_MAP()                             \
 protected:                                               \
  static const ::fw::MessageMap* GetThisMessageMap();     \
  const ::fw::MessageMap* GetMessageMap() const override; \
                                                          \
 private:

#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                            \
  const ::fw::MessageMap* theClass::GetMessageMap() const { return GetThisMessageMap(); } \
  const ::fw::MessageMap* theClass::GetThisMessageMap() {                                 \
    using ThisClass = theClass;                                                           \
    using TheBaseClass = baseClass;                                                       \
    static const ::fw::MessageMapEntry entries[] = {
#define END_MESSAGE_MAP()                                                          \
  { 0, 0, 0, 0, nullptr }                                                          \
  }                                                                                \
  ;                                                                                \
  static const ::fw::MessageMap map = {&TheBaseClass::GetThisMessageMap, entries}; \
  return &map;                                                                     \
  }

// LRESULT Handler(WPARAM, LPARAM)
#define ON_MESSAGE(msg, memberFxn)                                     \
  {static_cast<UINT>(msg), 0, 0, 0,                                    \
   [](::fw::CWnd* self, WPARAM wParam, LPARAM lParam) -> LRESULT {     \
     LRESULT (ThisClass::*handler)(WPARAM, LPARAM) = memberFxn;        \
     return (static_cast<ThisClass*>(self)->*handler)(wParam, lParam); \
   }},

// void Handler()
#define ON_BN_CLICKED(ctrlId, memberFxn)                                         \
  {WM_COMMAND, BN_CLICKED, static_cast<UINT>(ctrlId), static_cast<UINT>(ctrlId), \
   [](::fw::CWnd* self, WPARAM, LPARAM) -> LRESULT {                             \
     void (ThisClass::*handler)() = memberFxn;                                   \
     (static_cast<ThisClass*>(self)->*handler)();                                \
     return 0;                                                                   \
   }},

// void Handler(UINT id): one entry for the controls firstId..lastId (consecutive ids), the
// handler told which control sent the notification.
#define ON_CONTROL_RANGE(notifyCode, firstId, lastId, memberFxn)                       \
  {WM_COMMAND, static_cast<UINT>(notifyCode), static_cast<UINT>(firstId),              \
   static_cast<UINT>(lastId), [](::fw::CWnd* self, WPARAM wParam, LPARAM) -> LRESULT { \
     void (ThisClass::*handler)(UINT) = memberFxn;                                     \
     (static_cast<ThisClass*>(self)->*handler)(LOWORD(static_cast<DWORD>(wParam)));    \
     return 0;                                                                         \
   }},

// void OnTimer(UINT_PTR id)
#define ON_WM_TIMER()                                                          \
  {WM_TIMER, 0, 0, 0, [](::fw::CWnd* self, WPARAM wParam, LPARAM) -> LRESULT { \
     static_cast<ThisClass*>(self)->OnTimer(static_cast<UINT_PTR>(wParam));    \
     return 0;                                                                 \
   }},

// void OnHotKey(UINT id, UINT modifiers, UINT virtualKey)
#define ON_WM_HOTKEY()                                                                 \
  {WM_HOTKEY, 0, 0, 0, [](::fw::CWnd* self, WPARAM wParam, LPARAM lParam) -> LRESULT { \
     static_cast<ThisClass*>(self)->OnHotKey(static_cast<UINT>(wParam),                \
                                             LOWORD(static_cast<DWORD>(lParam)),       \
                                             HIWORD(static_cast<DWORD>(lParam)));      \
     return 0;                                                                         \
   }},

// void OnDestroy()
#define ON_WM_DESTROY()                                                   \
  {WM_DESTROY, 0, 0, 0, [](::fw::CWnd* self, WPARAM, LPARAM) -> LRESULT { \
     static_cast<ThisClass*>(self)->OnDestroy();                          \
     return 0;                                                            \
   }},

// void OnClose()
#define ON_WM_CLOSE()                                                   \
  {WM_CLOSE, 0, 0, 0, [](::fw::CWnd* self, WPARAM, LPARAM) -> LRESULT { \
     static_cast<ThisClass*>(self)->OnClose();                          \
     return 0;                                                          \
   }},

// void OnPaint()
#define ON_WM_PAINT()                                                   \
  {WM_PAINT, 0, 0, 0, [](::fw::CWnd* self, WPARAM, LPARAM) -> LRESULT { \
     static_cast<ThisClass*>(self)->OnPaint();                          \
     return 0;                                                          \
   }},

// HCURSOR/HICON OnQueryDragIcon()
#define ON_WM_QUERYDRAGICON()                                                            \
  {WM_QUERYDRAGICON, 0, 0, 0, [](::fw::CWnd* self, WPARAM, LPARAM) -> LRESULT {          \
     return reinterpret_cast<LRESULT>(static_cast<ThisClass*>(self)->OnQueryDragIcon()); \
   }},

// BOOL OnEraseBkgnd(CDC* dc); the backend passes the CDC* as wParam.
#define ON_WM_ERASEBKGND()                                                                     \
  {WM_ERASEBKGND, 0, 0, 0, [](::fw::CWnd* self, WPARAM wParam, LPARAM) -> LRESULT {            \
     return static_cast<ThisClass*>(self)->OnEraseBkgnd(reinterpret_cast<::fw::CDC*>(wParam)); \
   }},
