// GTK backend: GDK key values to the virtual keys our message handlers speak, and the
// virtual keys of hot keys to the US-layout key symbols whose physical keys they grab.
#pragma once

#include "base/types.h"

namespace fw::gtk {

// 0 for keys our handlers never look at.
UINT KeyvalToVirtualKey(unsigned int keyval);
// The key symbol (X keysym) of the key that types the virtual key on a US layout; 0 when
// the virtual key cannot be a hot key here.
unsigned long VirtualKeyToUsKeysym(UINT virtualKey);

}  // namespace fw::gtk
