// GTK backend: RegisterHotKey / UnregisterHotKey. A hot key is a passive grab on the root
// window of the key's PHYSICAL keycode (the key that types the virtual key on a US layout)
// with the modifiers, in four variants so that Caps Lock and Num Lock do not matter; keypad
// Enter counts as Enter. A filter on the root window turns the grabbed presses into
// WM_HOTKEY for the window that registered them. A combination another X client holds is
// found synchronously (BadAccess, trapped) and leaves nothing grabbed.
#include "hotkeys_gtk.h"

#include <algorithm>
#include <vector>

#include <X11/XKBlib.h>
#include <X11/keysym.h>

#include "framework/gtk/key_map.h"
#include "framework/messages.h"
#include "x11_gtk.h"

namespace fw::gtk {
namespace {

constexpr unsigned int kLockVariants[] = {0, LockMask, Mod2Mask, LockMask | Mod2Mask};
constexpr UINT kModifierMask = MOD_ALT | MOD_CONTROL | MOD_SHIFT | MOD_WIN;

struct HotKey {
  WindowRecord* window;
  int id;
  UINT modifiers;  // MOD_*
  UINT virtualKey;
  unsigned int xModifiers;
  std::vector<KeyCode> keycodes;  // the key, and keypad Enter for Enter
  bool grabbed;
};

std::vector<HotKey> g_hotKeys;           // UI thread
bool g_filterInstalled = false;

unsigned int XModifiersOf(UINT modifiers) {
  unsigned int x = 0;
  if (modifiers & MOD_SHIFT) x |= ShiftMask;
  if (modifiers & MOD_CONTROL) x |= ControlMask;
  if (modifiers & MOD_ALT) x |= Mod1Mask;
  if (modifiers & MOD_WIN) x |= Mod4Mask;
  return x;
}

void Ungrab(KeyCode keycode, unsigned int xModifiers) {
  Display* display = XDisplayOf();
  if (display == nullptr) return;
  XErrorTrap trap;
  for (const unsigned int lock : kLockVariants) {
    XUngrabKey(display, keycode, xModifiers | lock, XRootWindowOf());
  }
  XSync(display, False);
}

// All four variants or none.
bool Grab(KeyCode keycode, unsigned int xModifiers) {
  Display* display = XDisplayOf();
  if (display == nullptr) return false;
  bool failed = false;
  {
    XErrorTrap trap;
    for (const unsigned int lock : kLockVariants) {
      XGrabKey(display, keycode, xModifiers | lock, XRootWindowOf(), False, GrabModeAsync,
               GrabModeAsync);
    }
    XSync(display, False);
    failed = trap.Failed();
  }
  if (failed) Ungrab(keycode, xModifiers);
  return !failed;
}

void UngrabHotKey(HotKey& hk) {
  if (!hk.grabbed) return;
  for (const KeyCode code : hk.keycodes) Ungrab(code, hk.xModifiers);
  hk.grabbed = false;
}

bool GrabHotKey(HotKey& hk) {
  if (hk.grabbed) return true;
  if (!Grab(hk.keycodes.front(), hk.xModifiers)) return false;
  // Keypad Enter is an extra: a program holding it does not cost us Enter itself.
  for (std::size_t i = 1; i < hk.keycodes.size(); ++i) {
    if (!Grab(hk.keycodes[i], hk.xModifiers)) hk.keycodes.erase(hk.keycodes.begin() + i--);
  }
  hk.grabbed = true;
  return true;
}

GdkFilterReturn OnRootEvent(GdkXEvent* xevent, GdkEvent*, gpointer) {
  const auto* event = static_cast<const XEvent*>(xevent);
  if (event->type != KeyPress && event->type != KeyRelease) return GDK_FILTER_CONTINUE;
  const XKeyEvent& key = event->xkey;
  const unsigned int modifiers = key.state & (ShiftMask | ControlMask | Mod1Mask | Mod4Mask);
  for (const HotKey& hk : g_hotKeys) {
    if (!hk.grabbed || hk.xModifiers != modifiers) continue;
    if (std::find(hk.keycodes.begin(), hk.keycodes.end(), key.keycode) == hk.keycodes.end()) {
      continue;
    }
    if (event->type == KeyPress) {
      // Queued like any other message, so that a handler may run a modal loop.
      PostMessageTo(ToHwnd(hk.window), WM_HOTKEY, static_cast<WPARAM>(hk.id),
                    MAKELPARAM(static_cast<WORD>(hk.modifiers), static_cast<WORD>(hk.virtualKey)));
    }
    return GDK_FILTER_REMOVE;
  }
  return GDK_FILTER_CONTINUE;
}

void InstallFilter() {
  if (g_filterInstalled) return;
  gdk_window_add_filter(gdk_get_default_root_window(), &OnRootEvent, nullptr);
  g_filterInstalled = true;
}

}  // namespace

void ReleaseHotKeysOf(WindowRecord* record) {
  for (HotKey& hk : g_hotKeys) {
    if (hk.window == record) UngrabHotKey(hk);
  }
  std::erase_if(g_hotKeys, [&](const HotKey& hk) { return hk.window == record; });
}


}  // namespace fw::gtk

namespace fw {

BOOL CWnd::RegisterHotKey(int id, UINT modifiers, UINT virtualKey) {
  gtk::WindowRecord* r = gtk::FromHwnd(m_hWnd);
  Display* display = gtk::XDisplayOf();
  if (r == nullptr || display == nullptr) return FALSE;
  const UINT mods = modifiers & gtk::kModifierMask;
  // Like Windows: a combination is registered once, whoever asks.
  for (const gtk::HotKey& hk : gtk::g_hotKeys) {
    if (hk.modifiers == mods && hk.virtualKey == virtualKey) return FALSE;
  }
  const KeySym keysym = gtk::VirtualKeyToUsKeysym(virtualKey);
  const KeyCode keycode = keysym != 0 ? XKeysymToKeycode(display, keysym) : 0;
  if (keycode == 0) return FALSE;

  gtk::HotKey hk{r, id, mods, virtualKey, gtk::XModifiersOf(mods), {keycode}, false};
  if (virtualKey == VK_RETURN) {
    if (const KeyCode keypad = XKeysymToKeycode(display, XK_KP_Enter))
      hk.keycodes.push_back(keypad);
  }
  if (!gtk::GrabHotKey(hk)) return FALSE;
  gtk::g_hotKeys.push_back(hk);
  gtk::InstallFilter();
  return TRUE;
}

BOOL CWnd::UnregisterHotKey(int id) {
  gtk::WindowRecord* r = gtk::FromHwnd(m_hWnd);
  if (r == nullptr) return FALSE;
  bool found = false;
  for (gtk::HotKey& hk : gtk::g_hotKeys) {
    if (hk.window == r && hk.id == id) {
      gtk::UngrabHotKey(hk);
      found = true;
    }
  }
  std::erase_if(gtk::g_hotKeys,
                [&](const gtk::HotKey& hk) { return hk.window == r && hk.id == id; });
  return found ? TRUE : FALSE;
}

}  // namespace fw
