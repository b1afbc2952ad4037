// GTK backend: the live set of window records, dispatch, and applying child visibility.
#include "window_record_gtk.h"

#include <memory>
#include <mutex>
#include <unordered_set>

#include "framework/detail/backend.h"
#include "framework/detail/handler_nesting.h"
#include "framework/detail/window_access.h"

namespace fw::gtk {
namespace {

constexpr const char* kRecordKey = "orvanta-window-record";

// The mutex guards both containers, not the fields inside a record. storage owns the records and
// nothing erases from it, while live holds the addresses that still count as windows.
struct Registry {
  std::mutex mutex;
  std::vector<std::unique_ptr<WindowRecord>> storage;
  std::unordered_set<const WindowRecord*> live;
};

Registry& GetRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

WindowRecord* NewRecord(RecordKind kind) {
  Registry& reg = GetRegistry();
  std::lock_guard lock(reg.mutex);
  reg.storage.push_back(std::make_unique<WindowRecord>());
  WindowRecord* r = reg.storage.back().get();
  r->kind = kind;
  reg.live.insert(r);
  return r;
}

WindowRecord* FromHwnd(HWND hwnd) {
  // The cast pointer serves only as a lookup key and isn't dereferenced here, so a null or stale
  // handle simply yields null.
  auto* r = reinterpret_cast<WindowRecord*>(hwnd);
  Registry& reg = GetRegistry();
  std::lock_guard lock(reg.mutex);
  return reg.live.count(r) ? r : nullptr;
}

HWND ToHwnd(const WindowRecord* record) {
  return reinterpret_cast<HWND>(const_cast<WindowRecord*>(record));
}

bool IsLive(const WindowRecord* record) {
  Registry& reg = GetRegistry();
  std::lock_guard lock(reg.mutex);
  return reg.live.count(record) > 0;
}

void Retire(WindowRecord* record) {
  Registry& reg = GetRegistry();
  std::lock_guard lock(reg.mutex);
  // Only the membership goes: the memory stays readable for code still holding the pointer, and
  // retiring twice is harmless.
  reg.live.erase(record);
}

std::vector<WindowRecord*> LiveRecords() {
  Registry& reg = GetRegistry();
  std::lock_guard lock(reg.mutex);
  std::vector<WindowRecord*> out;
  // Walking storage gives creation order, which the unordered set can't. The result is a snapshot,
  // so a record may be retired after the lock is released.
  for (const auto& r : reg.storage) {
    if (reg.live.count(r.get())) out.push_back(r.get());
  }
  return out;
}

WindowRecord* FromWidget(GtkWidget* widget) {
  if (widget == nullptr) return nullptr;
  auto* r = static_cast<WindowRecord*>(g_object_get_data(G_OBJECT(widget), kRecordKey));
  // The widget's data can still name a retired record, hence the live check.
  return r != nullptr && IsLive(r) ? r : nullptr;
}

void BindWidget(WindowRecord* record, GtkWidget* widget) {
  record->widget = widget;
  g_object_set_data(G_OBJECT(widget), kRecordKey, record);
}

// The walk must stop at the first toplevel, because its parent link leads on to its owner.
WindowRecord* ToplevelOf(WindowRecord* record) {
  while (record != nullptr && record->kind != RecordKind::Toplevel) record = record->parent;
  return record;
}

WindowRecord* FindControl(WindowRecord* dialog, int id) {
  // Labels share kIdStatic, so a search for it would match an arbitrary one.
  if (dialog == nullptr || id == kIdStatic) return nullptr;
  for (WindowRecord* c : dialog->controls) {
    if (c->id == id) return c;
  }
  return nullptr;
}

LRESULT DispatchTo(WindowRecord* record, UINT message, WPARAM wParam, LPARAM lParam) {
  // IsLive releases the registry lock before the dispatch, so handlers can call registry functions
  // without deadlocking.
  if (record == nullptr || !IsLive(record) || record->object == nullptr) return 0;
  detail::HandlerScope handler;
  return WindowAccess::Dispatch(record->object, message, wParam, lParam);
}

bool IsAppliedOnScreen(const WindowRecord* record) {
  // An owner's state doesn't count, but a shown child in a hidden parent gives false.
  for (const WindowRecord* r = record; r != nullptr;
       r = r->kind == RecordKind::Toplevel ? nullptr : r->parent) {
    if (!r->shown) return false;
  }
  return record != nullptr;
}

}  // namespace fw::gtk

namespace fw::detail {

// Child windows take their logical visibility where it differs from the applied one;
// top-level windows are shown and hidden at once.
void ApplyDeferredVisibility() {
  for (gtk::WindowRecord* r : gtk::LiveRecords()) {
    if (r->kind == gtk::RecordKind::Toplevel || r->widget == nullptr) continue;
    // A hide and show within one handler leaves both flags true, so the widget isn't touched and
    // screenHides stays unchanged.
    if (r->shown == r->visible) continue;
    if (r->visible) {
      gtk_widget_show(r->widget);
    } else {
      gtk_widget_hide(r->widget);
      ++r->screenHides;
    }
    r->shown = r->visible;
  }
}

}  // namespace fw::detail
