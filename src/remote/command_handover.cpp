/*
 * Passes commands and status queries to the UI thread as synchronous window messages.
 */
#include "remote/command_handover.h"

#include "framework/messages.h"
#include "remote/udp_control.h"

namespace remote {

bool HandOverCommand(const ParsedCommand& command) {
  const HWND target = g_udpControl.hTargetWnd;
  if (target == nullptr) return false;
  fw::SendMessageTo(target, WM_REMOTE_COMMAND, static_cast<WPARAM>(command.code),
                    static_cast<LPARAM>(command.value));
  return true;
}

KioskStatus QueryKioskStatus() {
  KioskStatus status;
  // Without a window the defaults stand. The send blocks, so the local status outlives the
  // window's use of the pointer.
  if (const HWND target = g_udpControl.hTargetWnd; target != nullptr)
    fw::SendMessageTo(target, WM_REMOTE_STATUS, 0, reinterpret_cast<LPARAM>(&status));
  status.uptimeS = ProcessUptimeSeconds();
  return status;
}

}  // namespace remote
