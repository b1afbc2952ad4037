// GTK backend: the message loop's handling of key presses. Each press becomes WM_KEYDOWN for
// the focused control (or the window) and goes through the PreTranslateMessage chain first;
// a consumed key stops there. Enter, Esc and Space never take GTK's own default actions on
// our dialogs (the dialog keyboard emulation answers them), except that Space typed into an
// entry still types a space; every other key goes on to GTK as usual.
#include "keyboard_gtk.h"

#include "framework/detail/handler_nesting.h"
#include "framework/detail/window_access.h"
#include "framework/gtk/key_map.h"
#include "window_record_gtk.h"

namespace fw::gtk {
namespace {

// The virtual key of the physical key, whatever the modifiers (Shift+[ is still VK_OEM_4).
UINT VirtualKeyOf(GtkWidget* window, const GdkEventKey* event) {
  guint unshifted = 0;
  GdkKeymap* keymap = gdk_keymap_get_for_display(gtk_widget_get_display(window));
  if (gdk_keymap_translate_keyboard_state(keymap, event->hardware_keycode,
                                          static_cast<GdkModifierType>(0), event->group, &unshifted,
                                          nullptr, nullptr, nullptr)) {
    if (const UINT vk = KeyvalToVirtualKey(unshifted)) return vk;
  }
  return KeyvalToVirtualKey(event->keyval);
}

}  // namespace

gboolean OnToplevelKeyPress(GtkWidget* window, GdkEventKey* event, gpointer record) {
  auto* r = static_cast<WindowRecord*>(record);
  if (!IsLive(r)) return FALSE;
  // A window disabled while a modal dialog of its own runs takes no keys.
  if (!gtk_widget_is_sensitive(window)) return TRUE;
  const UINT vk = VirtualKeyOf(window, event);
  if (vk == 0) return FALSE;

  GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(window));
  WindowRecord* target = FromWidget(focus);
  if (target == nullptr || ToplevelOf(target) != r) target = r;
  MSG msg{ToHwnd(target), WM_KEYDOWN, vk, 0, event->time, {0, 0}};
  {
    detail::HandlerScope walk;
    if (WindowAccess::WalkPreTranslate(&msg)) return TRUE;
    if (IsLive(target) && target->object != nullptr) {
      DispatchTo(target, msg.message, msg.wParam, msg.lParam);
    }
  }
  if (vk == VK_RETURN || vk == VK_ESCAPE) return TRUE;
  if (vk == VK_SPACE) return (focus != nullptr && GTK_IS_ENTRY(focus)) ? FALSE : TRUE;
  return FALSE;
}

}  // namespace fw::gtk
