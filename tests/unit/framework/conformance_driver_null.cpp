// The conformance driver of the null backend: the manual clock, the test-pumped queue, and
// modal runs whose step is run by pumping the queue inside DoModal.
#include "conformance_driver.h"
#include "framework/null/null_backend.h"

namespace fwconf {

void SetUpBackend() {
  fw::null::Reset();
  fw::null::SetModalHandler([](fw::CDialog&) { fw::null::PumpMessages(); });
}

void TearDownBackend() { fw::null::Reset(); }

bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  return fw::null::PumpUntil(done, timeout);
}

void LetTimePass(std::chrono::milliseconds duration) {
  fw::null::AdvanceTime(static_cast<unsigned long long>(duration.count()));
}

int ScreenHideCount(HWND window) { return fw::null::ScreenHideCount(window); }

}  // namespace fwconf
