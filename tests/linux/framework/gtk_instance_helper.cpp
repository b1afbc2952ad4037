// A second program for the running-instance test: makes a hidden dialog titled argv[1],
// says "ready", and ends with 0 once something has shown its window (4 after 10 s without).
#include <cstdio>
#include <string>

#include <gtk/gtk.h>

#include "framework/dialog.h"
#include "framework/dialog_template.h"
#include "platform/utf8.h"

int main(int argc, char** argv) {
  if (argc < 2) return 2;
  g_setenv("GSETTINGS_BACKEND", "memory", TRUE);
  if (!gtk_init_check(nullptr, nullptr)) return 3;
  static const std::wstring title = platform::FromUtf8(argv[1]);
  static const fw::DialogTemplate t = {
      950, title.c_str(), 100, 60, L"MS Shell Dlg", 9, WS_POPUP | WS_CAPTION | WS_SYSMENU,
      0,   nullptr,       0};
  fw::RegisterDialogTemplate(t);
  fw::CDialog dialog(950);
  if (!dialog.Create(950)) return 5;
  gdk_display_flush(gdk_display_get_default());
  std::printf("ready\n");
  std::fflush(stdout);

  static fw::CDialog* watched = &dialog;
  static bool shown = false;
  g_timeout_add(
      10,
      [](gpointer) -> gboolean {
        if (!watched->IsWindowVisible()) return G_SOURCE_CONTINUE;
        shown = true;
        gtk_main_quit();
        return G_SOURCE_REMOVE;
      },
      nullptr);
  g_timeout_add(
      10000,
      [](gpointer) -> gboolean {
        gtk_main_quit();
        return G_SOURCE_REMOVE;
      },
      nullptr);
  gtk_main();
  return shown ? 0 : 4;
}
