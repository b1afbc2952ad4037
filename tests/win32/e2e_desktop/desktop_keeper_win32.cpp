// The end-to-end suite's desktop keeper (Windows build under Wine): a program with no window
// on screen that stays on Wine's desktop for the whole run.
//
// Wine opens its desktop process with the first program and closes it a while after the last
// one ends. Scenarios start and end a program every few seconds, and a program that comes
// while the desktop is closing or opening again can keep windows that show but never receive
// a click or a key. With this one program holding the desktop it is opened once per run.
// It ends when its standard input closes (the harness holds the other end).
#include <cstdio>

#include <windows.h>

int main() {
  // A message-only window attaches the thread, and with it the process, to the desktop.
  HWND window = CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                                GetModuleHandleW(nullptr), nullptr);
  if (window == nullptr) return 1;
  std::fputs("ready\n", stdout);
  std::fflush(stdout);
  while (std::fgetc(stdin) != EOF) {
  }
  DestroyWindow(window);
  return 0;
}
