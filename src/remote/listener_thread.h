// The listener thread's platform side: a thread created suspended and resumed, a bounded
// wait for its end, and its release (listener_thread_win32.cpp / listener_thread_linux.cpp).
#pragma once

#include "remote/udp_control.h"

namespace remote::detail {

using ThreadProc = unsigned (*)(void* param);

// A thread that runs proc(param) only after ResumeListenerThread. Null on failure.
UdpThreadHandle CreateSuspendedListenerThread(ThreadProc proc, void* param);
void ResumeListenerThread(UdpThreadHandle thread);

// True when the thread has ended within `timeoutMs`.
bool WaitForListenerThread(UdpThreadHandle thread, unsigned timeoutMs);

// Forcibly ends a thread that did not end in time; true when it will run no more. Windows:
// TerminateThread. Linux has no safe way to end another thread: false, the thread runs on
// and ReleaseListenerThread detaches it.
bool TerminateListenerThread(UdpThreadHandle thread, unsigned exitCode);

// Releases the handle of a resumed thread: reclaims an ended one, detaches a running one.
void ReleaseListenerThread(UdpThreadHandle thread);

// Called by the thread itself, as its last act, when it took its own handle out of
// g_udpControl: nobody else will release it.
void ReleaseOwnListenerThread(UdpThreadHandle thread);

}  // namespace remote::detail
