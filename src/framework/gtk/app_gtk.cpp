// GTK backend: fw::RunApplication. InitInstance runs the program (our program runs its main
// dialog modally there and returns FALSE); gtk_main runs only when it returns TRUE. The
// message loop is over before ExitInstance, so that threads still sending to the UI thread
// (the remote-control listener, stopped in ExitInstance) are released instead of waiting.
#include <cstdio>
#include <cstdlib>

#include <gtk/gtk.h>

#include "framework/app.h"
#include "framework/gtk/gtk_backend.h"
#include "ui_thread_gtk.h"

namespace fw {
namespace {

// A program started with the session (start at logon) can come before the display takes
// connections, and a display under load can refuse one now and then: it is asked again for a
// few seconds before the program gives up.
bool OpenDisplay() {
  constexpr int kTries = 25;
  constexpr gulong kPauseMicroseconds = 200'000;
  for (int attempt = 1; attempt <= kTries; ++attempt) {
    if (gtk_init_check(nullptr, nullptr)) return true;
    if (attempt < kTries) g_usleep(kPauseMicroseconds);
  }
  return false;
}

}  // namespace

int RunApplication(CWinApp& app) {
  // Without a session bus the default settings backend only complains.
  g_setenv("GSETTINGS_BACKEND", "memory", TRUE);
  if (!OpenDisplay()) {
    const char* display = std::getenv("DISPLAY");
    std::fprintf(stderr, "Orvanta: cannot open the X display \"%s\"\n",
                 display != nullptr ? display : "");
    return 1;
  }
  gtk::BindUiThread();
  if (app.InitInstance()) gtk_main();
  gtk::EndMessageLoop();
  return app.ExitInstance();
}

}  // namespace fw
