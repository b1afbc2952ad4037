// Dialog and control identifiers of the program's three dialogs: every id the program uses,
// each named once here.
#pragma once

// The main dialog: the playlist editor and the start button.
inline constexpr unsigned IDD_ORVANTA_DIALOG = 102;
// The advanced settings dialog.
inline constexpr unsigned IDD_SETTING = 131;
// The full-screen playback window.
inline constexpr unsigned IDD_PLAY = 133;

// Main dialog.
inline constexpr int IDC_START = 1001;
// Standby rows 1 to 5: the display edit (row 5's has the lowest id), the browse button and
// the delete button (rows 1 and 2 have each other's order).
inline constexpr int IDC_WAIT_EDIT5 = 1006;
inline constexpr int IDC_WAIT_EDIT1 = 1007;
inline constexpr int IDC_WAIT_EDIT2 = 1008;
inline constexpr int IDC_WAIT_EDIT3 = 1009;
inline constexpr int IDC_WAIT_EDIT4 = 1010;
inline constexpr int IDC_WAIT_BROWSE1 = 1011;
inline constexpr int IDC_WAIT_BROWSE2 = 1012;
inline constexpr int IDC_WAIT_BROWSE3 = 1013;
inline constexpr int IDC_WAIT_BROWSE4 = 1014;
inline constexpr int IDC_WAIT_BROWSE5 = 1015;
inline constexpr int IDC_WAIT_DELETE2 = 1016;
inline constexpr int IDC_WAIT_DELETE1 = 1017;
inline constexpr int IDC_WAIT_DELETE3 = 1018;
inline constexpr int IDC_WAIT_DELETE4 = 1019;
inline constexpr int IDC_WAIT_DELETE5 = 1020;
// Sensor rows 1 to 5, in the same pattern.
inline constexpr int IDC_PLAY_EDIT1 = 1021;
inline constexpr int IDC_PLAY_EDIT2 = 1022;
inline constexpr int IDC_PLAY_EDIT3 = 1023;
inline constexpr int IDC_PLAY_EDIT4 = 1024;
inline constexpr int IDC_PLAY_EDIT5 = 1025;
inline constexpr int IDC_PLAY_BROWSE1 = 1026;
inline constexpr int IDC_PLAY_BROWSE2 = 1027;
inline constexpr int IDC_PLAY_BROWSE3 = 1028;
inline constexpr int IDC_PLAY_BROWSE4 = 1029;
inline constexpr int IDC_PLAY_BROWSE5 = 1030;
inline constexpr int IDC_PLAY_DELETE2 = 1031;
inline constexpr int IDC_PLAY_DELETE1 = 1032;
inline constexpr int IDC_PLAY_DELETE3 = 1033;
inline constexpr int IDC_PLAY_DELETE4 = 1034;
inline constexpr int IDC_PLAY_DELETE5 = 1035;
inline constexpr int IDC_SETTINGS = 1036;

// The four button ranges of the main dialog, each a run of consecutive ids.
inline constexpr int IDC_WAIT_BROWSE_FIRST = IDC_WAIT_BROWSE1;
inline constexpr int IDC_WAIT_BROWSE_LAST = IDC_WAIT_BROWSE5;
inline constexpr int IDC_WAIT_DELETE_FIRST = IDC_WAIT_DELETE2;
inline constexpr int IDC_WAIT_DELETE_LAST = IDC_WAIT_DELETE5;
inline constexpr int IDC_PLAY_BROWSE_FIRST = IDC_PLAY_BROWSE1;
inline constexpr int IDC_PLAY_BROWSE_LAST = IDC_PLAY_BROWSE5;
inline constexpr int IDC_PLAY_DELETE_FIRST = IDC_PLAY_DELETE2;
inline constexpr int IDC_PLAY_DELETE_LAST = IDC_PLAY_DELETE5;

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
