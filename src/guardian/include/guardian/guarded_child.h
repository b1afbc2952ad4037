// The guarded child's side of the guardian: the pipe to the guardian, the UI tick that proves
// the UI thread turns, and the word that ends the guard. Harmless in a process nobody guards
// (tests, a program started some other way): every call then does nothing.
#pragma once

#include <optional>
#include <string>

namespace guardian {

// Called first in the child, before the window system: takes the pipe the guardian handed
// over, makes a crash end the process at once (no debugger, no error box), and says
// "deliberate end" when the process exits normally. Returns why the guardian started this
// child again (empty on the first start), for the event log; nullopt when this process is
// not a guarded child (it is to become the guardian).
std::optional<std::wstring> EnterGuardedChild();

// On the UI thread, once its loop is about to run: the tick a second (guardian and meter).
void StartUiTick();

// Before an end on purpose (the operator's exit, a power-off request): the guardian lets the
// program go. `false` takes it back when the end does not come (a refused power-off).
void AnnounceDeliberateEnd(bool ending = true);

// The single-instance flag is this process's now: a guardian clears it only after a child
// that held it.
void AnnounceInstanceHeld();

}  // namespace guardian
