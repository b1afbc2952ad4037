// The main dialog running on the null backend, with helpers that act like the world around
// it: the operator's buttons and keys, the sensor, the clock, the player and the controller.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "presentation/orvanta_dlg.h"
#include "product_fixture.h"

namespace producttest {

class PresentationTest : public ProductTest {
 protected:
  void TearDown() override;

  // Standby slots 1 and 3 (W1, W3), sensor slots 1 and 2 (S1, S2), WaitTime 5, presence 3.
  // Lines given come first in their section, so they win over the standard ones.
  std::string StandardConfig(const std::string& configLines = "",
                             const std::string& waitListLines = "");
  // Writes the settings and creates the main dialog (its initialisation runs).
  void OpenDialog(const std::string& config);
  // Ends the main dialog (it saves its settings) and starts a new one on the settings file
  // as it then is, as the next start of the program would.
  void ReopenDialog();
  void CloseDialog();
  // The main dialog object the two above create; a test may make a subclass that watches it.
  virtual std::unique_ptr<COrvantaDlg> MakeDialog();

  void Start();
  void Trigger();
  void Esc();
  // The player reaches the end of the clip; the notification is delivered.
  void EndClip();
  // Advances the clock exactly to the timer's expiry.
  void FireTimer(UINT_PTR id);
  bool TimerRunning(UINT_PTR id) const;
  void RemoteCommand(int code, int value = 0);

  // Every path opened by the player so far, oldest first.
  std::vector<std::wstring> OpenedClips() const;
  // "W1" for ".../W1.mp4".
  static std::wstring ClipName(const std::wstring& path);

  std::unique_ptr<COrvantaDlg> dlg;
};

}  // namespace producttest
