// Shipping builds: no datagram crashes or freezes the program.
#include "test_hooks.h"

namespace remote {

bool RunTestHook(const char*, std::size_t) { return false; }

}  // namespace remote
