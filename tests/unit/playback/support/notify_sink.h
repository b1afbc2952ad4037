// A top-level window that records the player notifications it gets, standing in for the
// playback window in the player tests (headless with the null window backend).
#pragma once

#include <functional>
#include <vector>

#include "framework/wnd.h"
#include "playback/av_player.h"

namespace playback::testing {

class NotifySink : public fw::CWnd {
 public:
  explicit NotifySink(DWORD style = WS_POPUP, RECT rect = RECT{0, 0, 64, 64}) {
    Create(nullptr, L"NotifySink", style, rect, nullptr, 0);
  }

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_PLAYER_NOTIFY) {
      received.push_back(wParam);
      if (onNotify) onNotify();
      return 0;
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }

  int EndsOfMedia() const {
    int count = 0;
    for (WPARAM w : received) count += w == PN_END_OF_MEDIA ? 1 : 0;
    return count;
  }

  std::vector<WPARAM> received;    // wParam of every WM_PLAYER_NOTIFY, in order
  std::function<void()> onNotify;  // runs inside the handler, as the playback window's would
};

}  // namespace playback::testing
