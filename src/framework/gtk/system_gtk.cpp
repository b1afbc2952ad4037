// GTK backend: screen size, global atoms, the application icon, common controls, and the UI
// ticker (a g_timeout source on the default main context, which every loop of the UI thread
// runs: gtk_main, the modal dialogs' loops, message boxes).
#include <algorithm>
#include <cwctype>
#include <map>
#include <mutex>
#include <string>

#include <gtk/gtk.h>

#include "framework/system.h"

namespace fw {
namespace {

// Atom names compare without regard to case, as on Windows.
struct CaseInsensitiveLess {
  bool operator()(const std::wstring& a, const std::wstring& b) const {
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t i = 0; i < n; ++i) {
      const wint_t x = std::towlower(a[i]);
      const wint_t y = std::towlower(b[i]);
      if (x != y) return x < y;
    }
    return a.size() < b.size();
  }
};

}  // namespace

int GetSystemMetrics(int index) {
  if (index != SM_CXSCREEN && index != SM_CYSCREEN) return 0;
  GdkDisplay* display = gdk_display_get_default();
  if (display == nullptr) return 0;
  GdkMonitor* monitor = gdk_display_get_primary_monitor(display);
  if (monitor == nullptr) monitor = gdk_display_get_monitor(display, 0);
  if (monitor == nullptr) return 0;
  GdkRectangle geometry{};
  gdk_monitor_get_geometry(monitor, &geometry);
  return index == SM_CXSCREEN ? geometry.width : geometry.height;
}

ATOM GlobalAddAtom(const wchar_t* name) {
  static std::mutex mutex;
  static std::map<std::wstring, ATOM, CaseInsensitiveLess> atoms;
  static ATOM next = 0xC000;
  std::lock_guard lock(mutex);
  const std::wstring key = name != nullptr ? name : L"";
  const auto it = atoms.find(key);
  if (it != atoms.end()) return it->second;
  if (next == 0) return 0;  // the table is full
  const ATOM atom = next++;
  atoms.emplace(key, atom);
  return atom;
}

HICON LoadAppIcon() {
  // A themed icon stands in for the Windows icon resource; our HICON is a GdkPixbuf.
  static GdkPixbuf* icon = nullptr;
  static bool loaded = false;
  if (!loaded && gdk_screen_get_default() != nullptr) {
    loaded = true;
    icon = gtk_icon_theme_load_icon(gtk_icon_theme_get_default(), "video-display", 48,
                                    static_cast<GtkIconLookupFlags>(0), nullptr);
  }
  return reinterpret_cast<HICON>(icon);
}

void InitCommonControls() {}

namespace {

gboolean OnTick(gpointer data) {
  reinterpret_cast<void (*)()>(data)();
  return G_SOURCE_CONTINUE;
}

}  // namespace

bool StartUiTicker(UINT periodMs, void (*tick)()) {
  if (tick == nullptr) return false;
  return g_timeout_add(periodMs, &OnTick, reinterpret_cast<gpointer>(tick)) != 0;
}

}  // namespace fw
