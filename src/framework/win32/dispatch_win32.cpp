// win32 backend: dispatch of native messages into the objects, and Default().
#include <vector>

#include "backend_win32.h"
#include "framework/detail/backend.h"
#include "framework/detail/handler_nesting.h"
#include "framework/detail/window_access.h"

namespace fw {
namespace win32 {
namespace {

// A CDC drawing into the HDC the system handed to WM_ERASEBKGND.
class NativeDC final : public CDC {
 public:
  explicit NativeDC(HDC dc) : m_dc(dc) {}
  void FillSolidRect(const RECT& rect, COLORREF color) override {
    const COLORREF previous = ::SetBkColor(m_dc, color);
    ::ExtTextOutW(m_dc, 0, 0, ETO_OPAQUE, &rect, nullptr, 0, nullptr);
    ::SetBkColor(m_dc, previous);
  }

 private:
  HDC m_dc;
};

// The messages being handled on this thread, innermost last: Default() finds its message
// here with the native wParam, and tells the dialog procedure to let the dialog manager act.
struct Frame {
  HWND hwnd;
  UINT message;
  WPARAM nativeWParam;
  bool dialog;
  bool defaultAsked;
};

thread_local std::vector<Frame> t_frames;

class FrameScope {
 public:
  FrameScope(HWND hwnd, UINT message, WPARAM wParam, bool dialog) : m_index(t_frames.size()) {
    t_frames.push_back({hwnd, message, wParam, dialog, false});
  }
  ~FrameScope() { t_frames.pop_back(); }
  FrameScope(const FrameScope&) = delete;
  FrameScope& operator=(const FrameScope&) = delete;
  bool DefaultAsked() const { return t_frames[m_index].defaultAsked; }

 private:
  std::size_t m_index;
  detail::HandlerScope m_handler;  // left after the frame is popped
};

Frame* FindFrame(HWND hwnd, UINT message) {
  for (auto it = t_frames.rbegin(); it != t_frames.rend(); ++it) {
    if (it->hwnd == hwnd && it->message == message) return &*it;
  }
  return nullptr;
}

}  // namespace

LRESULT DispatchNative(CWnd* object, HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam,
                       bool dialog, bool* defaultAsked) {
  FrameScope frame(hwnd, message, wParam, dialog);
  LRESULT result = 0;
  if (message == WM_ERASEBKGND) {
    NativeDC dc(reinterpret_cast<HDC>(wParam));
    CDC* surface = &dc;
    result = WindowAccess::Dispatch(object, message, reinterpret_cast<WPARAM>(surface), lParam);
  } else {
    result = WindowAccess::Dispatch(object, message, wParam, lParam);
  }
  if (defaultAsked != nullptr) *defaultAsked = frame.DefaultAsked();
  return result;
}

bool RefuseLateCrossThreadSend(UINT message) {
  if (message < WM_USER || !UiLoopEnded() || !::InSendMessage()) return false;
  ::ReplyMessage(0);
  return true;
}

}  // namespace win32

namespace detail {

LRESULT DefaultProcessing(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (hwnd == nullptr) return 0;
  if (win32::Frame* frame = win32::FindFrame(hwnd, message)) {
    if (frame->dialog) {
      // The dialog procedure returns FALSE, and the dialog manager does its default.
      frame->defaultAsked = true;
      return 0;
    }
    return ::DefWindowProcW(hwnd, message, frame->nativeWParam, lParam);
  }
  // Outside its own dispatch a message has no native default we could run safely: a
  // WM_ERASEBKGND's wParam would be our CDC, and a dialog's default belongs to its manager.
  if (message == WM_ERASEBKGND) return 0;
  if (win32::IsDialogWindow(hwnd)) return 0;
  return ::DefWindowProcW(hwnd, message, wParam, lParam);
}

}  // namespace detail
}  // namespace fw
