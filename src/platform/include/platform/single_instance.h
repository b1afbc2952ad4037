// The single-instance flag: one flag per executable file, shared by every process started
// from that file and released by the system when the last of them ends (even when killed).
// A copy of the executable at another path has a flag of its own.
//
// Link the object library orv_single_instance into the program itself: on Windows the flag
// lives in a shared data section, which only works inside the executable's own image.
#pragma once

namespace platform {

// Sets the flag and returns whether it was already set, in one atomic step: true means
// another process of this executable holds it (or this process set it before).
bool TestAndSetInstanceFlag();

// Clears the flag that a process of this executable, now ended, set and could not release:
// for the guardian only, after its child crashed or was killed (Windows: the shared section
// lives on while the guardian maps the image). Linux: nothing, the kernel dropped the lock.
void ReleaseInstanceFlag();

}  // namespace platform
