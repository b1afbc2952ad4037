// Null backend: the simulated desktop's state, shared by the backend's sources.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "framework/dialog_template.h"
#include "framework/null/null_backend.h"
#include "framework/wnd.h"

namespace fw::null {

struct NullWindow {
  CWnd* object = nullptr;        // null for dialog controls
  NullWindow* parent = nullptr;  // parent (child windows) or owner (popups)
  bool child = false;
  bool dialog = false;
  const DialogTemplate* dialogTemplate = nullptr;
  int id = 0;
  ControlKind kind = ControlKind::Static;
  DWORD style = 0;
  std::wstring text;
  bool visible = false;
  bool shownOnScreen = false;
  int screenHides = 0;
  UINT check = BST_UNCHECKED;
  RECT rect{};
  int focusId = 0;
  bool ended = false;
  int endResult = 0;
  bool iconic = false;
  std::vector<NullWindow*> controls;  // owned controls of a dialog
};

struct Timer {
  HWND window;
  UINT_PTR id;
  UINT period;
  unsigned long long due;
  unsigned long long sequence;  // order among timers due at the same moment
};

struct State {
  std::recursive_mutex mutex;
  std::set<NullWindow*> live;
  std::vector<std::unique_ptr<NullWindow>> storage;
  unsigned long long now = 0;
  unsigned long long timerSequence = 0;
  std::vector<Timer> timers;
  std::map<std::pair<UINT, UINT>, std::pair<HWND, int>> hotKeys;
  std::set<std::pair<UINT, UINT>> heldElsewhere;
  int cursorCounter = 0;
  int screenWidth = 1280;
  int screenHeight = 720;
  HWND foreground = nullptr;
  std::optional<std::wstring> otherInstanceTitle;
  int otherInstanceShows = 0;
  ModalHandler modalHandler;
  FileDialogHandler fileDialogHandler;
  std::optional<std::thread::id> uiThread;
};

State& GetState();
NullWindow* FromHwnd(HWND hwnd);  // null when not a live window
HWND ToHwnd(NullWindow* window);
NullWindow* NewWindow();
NullWindow* FindControl(NullWindow* dialog, int id);
// Dispatches to the window's object (if any) as one handler of the handler nesting, so that
// the screen state is applied only when the outermost handler returns.
LRESULT DispatchTo(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
void DestroyNullWindow(NullWindow* window);
void EnsureUiThread();

}  // namespace fw::null
