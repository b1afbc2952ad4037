// One kiosk of the fleet benchmark without a screen: the real broker link, settings checks
// and command hand-over, delivering to a stand-in for the playback window on the null window
// backend. The stand-in keeps the few things a status shows (state, clip, volume, pause) and
// changes them as the real window would for the commands the benchmark sends.
//   fleet_kiosk_standin BROKER_URL KIOSK_ID [GROUP]
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <string>

#include "fleet/kiosk_link.h"
#include "framework/null/null_backend.h"
#include "framework/wnd.h"
#include "platform/utf8.h"
#include "remote/remote_command.h"
#include "remote/status_report.h"
#include "remote/udp_control.h"

namespace {

volatile std::sig_atomic_t g_stop = 0;

class StandInPlayback : public fw::CWnd {
 public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_REMOTE_STATUS) {
      auto* status = reinterpret_cast<remote::KioskStatus*>(lParam);
      status->state = m_state;
      status->clip = m_state == L"standby" ? L"standby.mp4" : L"";
      status->slot = m_state == L"standby" ? 1 : 0;
      status->paused = m_paused;
      status->volume = m_volume;
      return 0;
    }
    if (message != WM_REMOTE_COMMAND) return fw::CWnd::WindowProc(message, wParam, lParam);
    switch (static_cast<int>(wParam)) {
      case RC_STOP:
        m_state = m_state == L"standby" ? L"stopped" : L"standby";
        break;
      case RC_PAUSE:
        m_paused = true;
        break;
      case RC_PLAY:
      case RC_RESUME:
        m_paused = false;
        break;
      case RC_VOLUME_SET:
        m_volume = static_cast<int>(lParam);
        break;
      default:
        break;
    }
    return 0;
  }

 private:
  std::wstring m_state = L"standby";
  bool m_paused = false;
  int m_volume = 50;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  std::signal(SIGTERM, [](int) { g_stop = 1; });
  std::signal(SIGINT, [](int) { g_stop = 1; });
  fw::null::BindUiThread();
  StandInPlayback playback;
  if (!playback.Create(nullptr, L"playback", 0, RECT{}, nullptr, 0)) return 1;
  g_udpControl.hTargetWnd = playback.GetSafeHwnd();
  fleet::MqttSection section;
  section.broker = platform::FromUtf8(argv[1]);
  section.kioskId = platform::FromUtf8(argv[2]);
  if (argc > 3) section.group = platform::FromUtf8(argv[3]);
  fleet::StartFleetLink(section, "bench", L"");
  while (g_stop == 0) fw::null::PumpUntil([] { return g_stop != 0; }, std::chrono::milliseconds(200));
  fleet::StopFleetLink();
  g_udpControl.hTargetWnd = nullptr;
  fw::null::EndMessageLoop();
  return 0;
}
