// GTK backend: key values to virtual keys and back to US key symbols.
#include <gdk/gdkkeysyms.h>

#include "framework/gtk/key_map.h"

namespace fw::gtk {

// Maps GDK key values to Windows virtual keys, and virtual keys back to the symbol of the
// unshifted US key. The two directions are not inverses: Return and both Enter values fold into
// VK_RETURN, which goes back to Return alone. Both give 0 for a key they do not cover.
UINT KeyvalToVirtualKey(unsigned int keyval) {
  switch (keyval) {
    case GDK_KEY_Return:
    case GDK_KEY_KP_Enter:
    case GDK_KEY_ISO_Enter:
      return VK_RETURN;
    case GDK_KEY_Escape:
      return VK_ESCAPE;
    case GDK_KEY_space:
      return VK_SPACE;
    case GDK_KEY_bracketleft:
    case GDK_KEY_braceleft:
      return VK_OEM_4;
    case GDK_KEY_bracketright:
    case GDK_KEY_braceright:
      return VK_OEM_6;
    default:
      break;
  }
  // Letter virtual keys are the ASCII capitals, so both cases meet there: c is 2 past a and gives
  // 'C'.
  if (keyval >= GDK_KEY_a && keyval <= GDK_KEY_z) return 'A' + (keyval - GDK_KEY_a);
  if (keyval >= GDK_KEY_A && keyval <= GDK_KEY_Z) return 'A' + (keyval - GDK_KEY_A);
  if (keyval >= GDK_KEY_0 && keyval <= GDK_KEY_9) return '0' + (keyval - GDK_KEY_0);
  return 0;
}

unsigned long VirtualKeyToUsKeysym(UINT virtualKey) {
  switch (virtualKey) {
    case VK_RETURN:
      return GDK_KEY_Return;
    case VK_ESCAPE:
      return GDK_KEY_Escape;
    case VK_SPACE:
      return GDK_KEY_space;
    case VK_OEM_4:
      return GDK_KEY_bracketleft;
    case VK_OEM_6:
      return GDK_KEY_bracketright;
    default:
      break;
  }
  // Goes back to the lowercase symbol, which the key types without Shift.
  if (virtualKey >= 'A' && virtualKey <= 'Z') return GDK_KEY_a + (virtualKey - 'A');
  if (virtualKey >= '0' && virtualKey <= '9') return GDK_KEY_0 + (virtualKey - '0');
  return 0;
}

}  // namespace fw::gtk
