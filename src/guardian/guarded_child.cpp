#include "guardian/guarded_child.h"

#include <cstdlib>

#include "child_link.h"
#include "framework/system.h"
#include "guardian/guardian.h"
#include "guardian/liveness.h"

namespace guardian {
namespace {

void Say(Word word) { detail::SendToGuardian(static_cast<char>(word)); }

void OnUiTick() {
  liveness::ProgramMeter().Tick(liveness::Clock::now());
  Say(Word::kTick);
}

void SayDeliberateEndAtExit() { Say(Word::kDeliberateEnd); }

}  // namespace

std::optional<std::wstring> EnterGuardedChild() {
  if (!detail::OpenLinkToGuardian()) return std::nullopt;
  detail::EndAtOnceOnCrash();
  // Returning from main or exit() is an end the program chose; a crash or a kill never
  // gets here.
  std::atexit(&SayDeliberateEndAtExit);
  return detail::TakeRestartReason();
}

void StartUiTick() {
  // The meter runs in every process; the guardian hears the tick only where there is one.
  fw::StartUiTicker(static_cast<UINT>(liveness::kTickPeriod.count()), &OnUiTick);
}

void AnnounceDeliberateEnd(bool ending) { Say(ending ? Word::kDeliberateEnd : Word::kGuardAgain); }

void AnnounceInstanceHeld() { Say(Word::kHoldsInstance); }

}  // namespace guardian
