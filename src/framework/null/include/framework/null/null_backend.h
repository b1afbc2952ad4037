// The null backend's controls for tests: a simulated desktop with no screen. Windows are
// plain objects, timers run on a manual clock, hot keys, keys and clicks are injected, and
// modal dialogs and file dialogs are answered by the test.
#pragma once

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "base/types.h"
#include "framework/dialog.h"
#include "framework/file_dialog.h"

namespace fw::null {

// Back to a fresh desktop: clock 0, no hot key held elsewhere, screen 1280x720, cursor
// counter 0, no handlers, no queued messages, the message loop running again.
void Reset();

// --- Clock and timers -----------------------------------------------------------------
unsigned long long Now();  // milliseconds since Reset
// Moves the clock on, firing every timer that falls due on the way, in time order
// (a repeating timer fires as often as its period fits).
void AdvanceTime(unsigned long long ms);
bool IsTimerRunning(HWND window, UINT_PTR id);
std::optional<UINT> TimerPeriod(HWND window, UINT_PTR id);
// Milliseconds until the timer next fires; nullopt when it is not running.
std::optional<unsigned long long> TimerDueIn(HWND window, UINT_PTR id);

// --- Hot keys ---------------------------------------------------------------------------
// Delivers the key combination as WM_HOTKEY to the window that registered it; false when
// no window holds it.
bool PressHotKey(UINT modifiers, UINT virtualKey);
// Simulates another program holding the combination: registering it then fails.
void SetHotKeyHeldElsewhere(UINT modifiers, UINT virtualKey, bool held);
bool IsHotKeyRegistered(UINT modifiers, UINT virtualKey);

// --- Input ------------------------------------------------------------------------------
// A key-down as the message loop delivers it: PreTranslateMessage of the window and its
// parents and owners first, then the window itself when nobody consumed it.
void KeyDown(HWND target, UINT virtualKey);
// A click on a dialog's control: auto check boxes and radio buttons change state first,
// then the dialog gets WM_COMMAND/BN_CLICKED.
void ClickButton(HWND dialog, int id);
// The close box (WM_CLOSE).
void Close(HWND window);
// The control that has the keyboard focus in the dialog (0 when none).
int FocusedControlId(HWND dialog);

// --- Modal dialogs ----------------------------------------------------------------------
// Runs inside every DoModal after the dialog is initialised; DoModal returns once the
// handler returns: with the EndDialog result, or IDCANCEL when nothing ended it.
using ModalHandler = std::function<void(CDialog& dialog)>;
void SetModalHandler(ModalHandler handler);
// Answers open-file dialogs: a full path, or nullopt for Cancel. Without a handler every
// file dialog is cancelled.
using FileDialogHandler = std::function<std::optional<std::wstring>(const CFileDialog& dialog)>;
void SetFileDialogHandler(FileDialogHandler handler);

// --- Desktop state ----------------------------------------------------------------------
int CursorCounter();
void SetScreenSize(int width, int height);
HWND ForegroundWindow();
// Whether the window would be on screen: it and every parent visible, as applied when the
// outermost message handler returns (a hide and show within one handler never reaches it).
bool IsShownOnScreen(HWND window);
// How often the window went from shown on screen to hidden on screen.
int ScreenHideCount(HWND window);
// A top-level window of another (simulated) process, for ShowRunningInstanceWindow.
void SetOtherInstanceWindow(std::optional<std::wstring> title);
int OtherInstanceShowCount();

// --- The message loop -------------------------------------------------------------------
// The calling thread becomes the UI thread (by default the first thread that makes a window).
void BindUiThread();
// Runs every message posted or sent from other threads so far, in order.
void PumpMessages();
// Pumps until done() holds or the timeout passes; returns done().
bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds timeout);
// Ends the loop: waiting senders return 0, later sends and posts are refused.
void EndMessageLoop();

}  // namespace fw::null
