// Datagrams that only test builds understand (ORV_TEST_HOOKS): they crash the program or
// freeze its UI thread, so the end-to-end tests can watch the guardian bring it back.
// Shipping builds compile test_hooks_none.cpp and carry none of it.
#pragma once

#include <cstddef>

namespace remote {

// True when the datagram was a test hook (and was acted on).
bool RunTestHook(const char* bytes, std::size_t size);

}  // namespace remote
