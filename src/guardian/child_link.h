// The guarded child's platform part (child_link_<platform>.cpp): the pipe from the guardian
// and what a crash does.
#pragma once

#include <string>

namespace guardian::detail {

// The names of the environment entries the guardian sets for its child.
inline constexpr char kPipeVariable[] = "ORV_GUARDIAN_PIPE";
inline constexpr char kReasonVariable[] = "ORV_RESTART_REASON";

// Takes the pipe the guardian handed over (and removes the entries, so nothing this process
// starts inherits them). False when this process is not a guarded child.
bool OpenLinkToGuardian();
// One byte to the guardian, never blocking (dropped when the pipe is full or gone).
void SendToGuardian(char byte);
// A crash ends the process at once with its code (Windows: no error box, no debugger).
void EndAtOnceOnCrash();
// Why the guardian started this child (UTF-8 in the environment), empty on a first start.
std::wstring TakeRestartReason();

}  // namespace guardian::detail
