// DirectShow backend: COM initialisation of the UI thread and of the player's worker.
#include "com_apartment.h"

#include <objbase.h>

namespace playback::detail {

ComApartment::~ComApartment() {
  if (m_entered) CoUninitialize();
}

bool ComApartment::Enter(Kind kind) {
  if (m_usable) return true;
  const HRESULT result = CoInitializeEx(
      nullptr, kind == Kind::kMultithreaded ? COINIT_MULTITHREADED : COINIT_APARTMENTTHREADED);
  m_entered = SUCCEEDED(result);
  m_usable = m_entered || result == RPC_E_CHANGED_MODE;
  return m_usable;
}

}  // namespace playback::detail
