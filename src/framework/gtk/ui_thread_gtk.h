// GTK backend: the UI thread, the end of its message loop, and running work on it.
#pragma once

#include <functional>

#include "base/types.h"

namespace fw::gtk {

// The calling thread becomes the UI thread.
void BindUiThread();
// Binds the calling thread when no UI thread is bound yet.
void EnsureUiThread();
// True on the UI thread, and while no UI thread is bound.
bool OnUiThread();
// From another thread: runs the call on the UI thread (from the GLib loop) and waits for
// its result; 0 without running it once the message loop has ended, and 0 for a caller
// still waiting when it ends.
LRESULT CallOnUiThread(std::function<LRESULT()> call);

}  // namespace fw::gtk
