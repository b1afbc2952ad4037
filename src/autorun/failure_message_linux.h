// Linux: the warning shown when the autostart entry cannot be written.
#pragma once

namespace feltrask::detail {

// Through the host program's exported message-box function when it has one, otherwise to
// stderr. Returns once the message has been shown (a host box is modal).
void ShowWriteFailedMessage();

}  // namespace feltrask::detail
