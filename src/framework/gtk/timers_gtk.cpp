// GTK backend: SetTimer / KillTimer. Each timer is a g_timeout source delivering WM_TIMER
// through the window's dispatch; setting a running timer's id again restarts it.
#include "timers_gtk.h"

#include <algorithm>
#include <map>
#include <tuple>

#include <glib.h>

namespace fw::gtk {
namespace {

constexpr UINT kShortestPeriodMs = 10;  // as USER_TIMER_MINIMUM: 0 and shorter become 10 ms

struct TimerKey {
  WindowRecord* window;
  UINT_PTR id;
  bool operator<(const TimerKey& other) const {
    return std::tie(window, id) < std::tie(other.window, other.id);
  }
};

std::map<TimerKey, guint>& Timers() {  // UI thread
  static std::map<TimerKey, guint> timers;
  return timers;
}

gboolean OnTimeout(gpointer data) {
  const TimerKey key = *static_cast<const TimerKey*>(data);
  if (!IsLive(key.window)) return G_SOURCE_REMOVE;
  // The handler may stop or restart this very timer; GLib copes with the source going away.
  DispatchTo(key.window, WM_TIMER, static_cast<WPARAM>(key.id), 0);
  return G_SOURCE_CONTINUE;
}

void DeleteKey(gpointer data) { delete static_cast<TimerKey*>(data); }

bool Remove(const TimerKey& key) {
  auto& timers = Timers();
  const auto it = timers.find(key);
  if (it == timers.end()) return false;
  g_source_remove(it->second);
  timers.erase(it);
  return true;
}

}  // namespace

void KillTimersOf(WindowRecord* record) {
  auto& timers = Timers();
  for (auto it = timers.begin(); it != timers.end();) {
    if (it->first.window == record) {
      g_source_remove(it->second);
      it = timers.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace fw::gtk

namespace fw {

UINT_PTR CWnd::SetTimer(UINT_PTR id, UINT elapseMs) {
  gtk::WindowRecord* r = gtk::FromHwnd(m_hWnd);
  if (r == nullptr) return 0;
  const gtk::TimerKey key{r, id};
  gtk::Remove(key);
  const guint source =
      g_timeout_add_full(G_PRIORITY_DEFAULT, std::max(elapseMs, gtk::kShortestPeriodMs),
                         &gtk::OnTimeout, new gtk::TimerKey(key), &gtk::DeleteKey);
  gtk::Timers()[key] = source;
  return id != 0 ? id : 1;
}

BOOL CWnd::KillTimer(UINT_PTR id) {
  gtk::WindowRecord* r = gtk::FromHwnd(m_hWnd);
  if (r == nullptr) return FALSE;
  return gtk::Remove(gtk::TimerKey{r, id}) ? TRUE : FALSE;
}

}  // namespace fw
