// Linux: the program's side of Feltrask's warning. Exported from the executable (see the
// link option on orv_feltrask) so the library finds it and the warning becomes one of the
// program's own message boxes, recorded by tests like every other box.
#include "base/types.h"
#include "feltrask/feltrask.h"
#include "framework/message_box.h"

extern "C" __attribute__((visibility("default"))) int FeltraskHostMessageBox(const wchar_t* text,
                                                                             const wchar_t* caption,
                                                                             unsigned int type) {
  return fw::ShowMessageBox(nullptr, text, caption, static_cast<UINT>(type));
}

// Checks at compile time that the function has the type the library looks up.
[[maybe_unused]] static constexpr FeltraskHostMessageBoxFn kHostMessageBoxMatches =
    &FeltraskHostMessageBox;
