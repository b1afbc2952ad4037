// Windows: the single-instance flag is a 32-bit integer in the data section "Shared", which
// the loader maps once for all processes of this .exe file (read, write, shared). The
// system drops the section, and with it the flag, when its last process ends.
#include <windows.h>

#include "platform/single_instance.h"

namespace {

// Must be initialised: only initialised data is placed in the named section.
volatile LONG g_instanceFlag __attribute__((section("Shared"), shared)) = 0;

}  // namespace

namespace platform {

bool TestAndSetInstanceFlag() { return InterlockedExchange(&g_instanceFlag, 1) != 0; }

void ReleaseInstanceFlag() { InterlockedExchange(&g_instanceFlag, 0); }

}  // namespace platform
