// Dialog and control identifiers of the program's three dialogs.
#pragma once

// The main dialog: the playlist editor and the start button.
inline constexpr unsigned IDD_ORVANTA_DIALOG = 102;
// The advanced settings dialog.
inline constexpr unsigned IDD_SETTING = 131;
// The full-screen playback window.
inline constexpr unsigned IDD_PLAY = 133;

// Main dialog.
inline constexpr int IDC_START = 1001;
inline constexpr int IDC_WAIT_EDIT1 = 1007;
inline constexpr int IDC_WAIT_EDIT2 = 1008;
inline constexpr int IDC_WAIT_EDIT3 = 1009;
inline constexpr int IDC_WAIT_EDIT4 = 1010;
inline constexpr int IDC_WAIT_EDIT5 = 1006;
inline constexpr int IDC_WAIT_BROWSE1 = 1011;  // 1011..1015: rows 1..5
inline constexpr int IDC_WAIT_DELETE1 = 1017;  // rows 1..5: 1017, 1016, 1018, 1019, 1020
inline constexpr int IDC_WAIT_DELETE2 = 1016;
inline constexpr int IDC_WAIT_DELETE3 = 1018;
inline constexpr int IDC_WAIT_DELETE4 = 1019;
inline constexpr int IDC_WAIT_DELETE5 = 1020;
inline constexpr int IDC_PLAY_EDIT1 = 1021;    // 1021..1025: rows 1..5
inline constexpr int IDC_PLAY_BROWSE1 = 1026;  // 1026..1030: rows 1..5
inline constexpr int IDC_PLAY_DELETE1 = 1032;  // rows 1..5: 1032, 1031, 1033, 1034, 1035
inline constexpr int IDC_PLAY_DELETE2 = 1031;
inline constexpr int IDC_PLAY_DELETE3 = 1033;
inline constexpr int IDC_PLAY_DELETE4 = 1034;
inline constexpr int IDC_PLAY_DELETE5 = 1035;
inline constexpr int IDC_SETTINGS = 1036;

// Advanced settings dialog.
inline constexpr int IDC_AUTORUN = 1038;
inline constexpr int IDC_WAIT_TIME = 1039;
inline constexpr int IDC_START_PLAY = 1040;
inline constexpr int IDC_STANDALONE = 1041;
inline constexpr int IDC_SOCKET = 1042;
inline constexpr int IDC_RESET_COM_SECOND = 1043;
inline constexpr int IDC_DELAY_PLAY = 1044;
inline constexpr int IDC_MODE_NONE = 1045;
inline constexpr int IDC_MODE_CENTRAL = 1047;
inline constexpr int IDC_POWER_OFF_HOUR = 5131;
inline constexpr int IDC_POWER_OFF_LABEL = 5167;
inline constexpr int IDC_POWER_OFF_HINT = 5168;

// The playback window's video surface.
inline constexpr int IDC_PLAY_CTRL = 30000;
