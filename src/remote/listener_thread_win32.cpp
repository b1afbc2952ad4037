// Windows implementation of the listener thread: CreateThread (suspended), ResumeThread,
// WaitForSingleObject, TerminateThread, CloseHandle.
#include <new>

#include <windows.h>

#include "listener_thread.h"

namespace remote::detail {
namespace {

// Carries proc and param through the single pointer CreateThread passes on; the new thread frees
// it.
struct StartArgs {
  ThreadProc proc;
  void* param;
};

DWORD WINAPI Trampoline(LPVOID raw) {
  // Copied and freed before proc runs, so a listener terminated later does not leak it.
  const StartArgs args = *static_cast<StartArgs*>(raw);
  delete static_cast<StartArgs*>(raw);
  return args.proc(args.param);
}

// The opaque handle is the Win32 HANDLE itself under another pointer type; no record stands behind
// it.
HANDLE Handle(UdpThreadHandle thread) { return static_cast<HANDLE>(static_cast<void*>(thread)); }

}  // namespace

UdpThreadHandle CreateSuspendedListenerThread(ThreadProc proc, void* param) {
  auto* args = new (std::nothrow) StartArgs{proc, param};
  if (args == nullptr) return nullptr;
  // Default stack size; the thread does not run until resumed.
  const HANDLE thread = ::CreateThread(nullptr, 0, &Trampoline, args, CREATE_SUSPENDED, nullptr);
  if (thread == nullptr) {
    // No thread exists to run Trampoline, so its arguments are freed here.
    delete args;
    return nullptr;
  }
  return static_cast<UdpThreadHandle>(static_cast<void*>(thread));
}

void ResumeListenerThread(UdpThreadHandle thread) { ::ResumeThread(Handle(thread)); }

bool WaitForListenerThread(UdpThreadHandle thread, unsigned timeoutMs) {
  // A timeout and a failed wait both give false.
  return ::WaitForSingleObject(Handle(thread), timeoutMs) == WAIT_OBJECT_0;
}

bool TerminateListenerThread(UdpThreadHandle thread, unsigned exitCode) {
  return ::TerminateThread(Handle(thread), exitCode) != FALSE;
}

// CloseHandle neither ends the thread nor waits for it, so a running listener simply goes on.
void ReleaseListenerThread(UdpThreadHandle thread) { ::CloseHandle(Handle(thread)); }

void ReleaseOwnListenerThread(UdpThreadHandle thread) { ::CloseHandle(Handle(thread)); }

}  // namespace remote::detail
