/*
 * Describes the program's three dialogs as constant data: two tables of controls, and three
 * templates that join a table to a dialog id, title, size, font and window styles. A template
 * points at its table and takes the row count from std::size, so a row can be added or removed
 * without correcting a number elsewhere. RegisterDialogTemplates hands the templates to the window
 * layer, and a dialog class then names its template by id alone, as CDlgSetting does with
 * IDD_SETTING. The accessors return the same objects that are registered, for code that wants to
 * read a layout directly.
 */
#include "resources/dialog_templates.h"

#include <iterator>

#include "resources/resource.h"

namespace resources {
namespace {

using fw::ControlKind;
using fw::ControlTemplate;
using fw::kIdStatic;

// ES_AUTOHSCROLL lets text run past the right edge of the box; without it, typing stops when the
// visible width is full. Neither WS_CHILD nor WS_VISIBLE appears in any row below, so a row does
// not hold a control's complete Win32 style.
constexpr DWORD kEdit = WS_BORDER | ES_AUTOHSCROLL | WS_TABSTOP;
// For the ten playlist boxes. ES_READONLY blocks typing, yet the program can still set the text
// and the user can select and copy it.
constexpr DWORD kSlotEdit = kEdit | ES_READONLY;
// BS_PUSHBUTTON is 0, so a plain button needs no type bit. Rows OR in what else they need:
// BS_DEFPUSHBUTTON for the start button, WS_GROUP for IDC_AUTORUN.
constexpr DWORD kButton = WS_TABSTOP;
// Top edges of the five playlist rows, shared by the standby and sensor columns, so one value
// moves a row's edit, label and two buttons on both sides. The gaps are 25, 27, 26 and 30, so a
// position cannot be computed from the row number. The last row ends at 166 + 14 = 180, just above
// the hint texts at 188 and 189.
constexpr short kRows[5] = {58, 83, 110, 136, 166};
// Half the height difference between a 14-unit edit and its 8-unit label: (14 - 8) / 2 = 3. In row
// 1 the edit spans 58 to 72 and the label 61 to 69. Change it together with either height.
constexpr short kLabelOffset = 3;  // row labels sit level with the edit's text

// Main dialog, in tab order.
const ControlTemplate kMainControls[] = {
    {IDC_START, ControlKind::PushButton, L"开始播放", 399, 212, 50, 14, kButton | BS_DEFPUSHBUTTON},
    {IDC_WAIT_EDIT1, ControlKind::Edit, L"", 36, kRows[0], 81, 14, kSlotEdit},
    {IDC_WAIT_EDIT2, ControlKind::Edit, L"", 36, kRows[1], 81, 14, kSlotEdit},
    {IDC_WAIT_EDIT3, ControlKind::Edit, L"", 36, kRows[2], 81, 14, kSlotEdit},
    {IDC_WAIT_EDIT4, ControlKind::Edit, L"", 36, kRows[3], 81, 14, kSlotEdit},
    {IDC_WAIT_EDIT5, ControlKind::Edit, L"", 36, kRows[4], 81, 14, kSlotEdit},
    {kIdStatic, ControlKind::Static, L"1.", 16, kRows[0] + kLabelOffset, 8, 8, 0},
    {kIdStatic, ControlKind::Static, L"2.", 16, kRows[1] + kLabelOffset, 8, 8, 0},
    {kIdStatic, ControlKind::Static, L"3.", 16, kRows[2] + kLabelOffset, 8, 8, 0},
    {kIdStatic, ControlKind::Static, L"4.", 16, kRows[3] + kLabelOffset, 8, 8, 0},
    {kIdStatic, ControlKind::Static, L"5.", 16, kRows[4] + kLabelOffset, 8, 8, 0},
    {IDC_WAIT_BROWSE1, ControlKind::PushButton, L"浏览", 130, kRows[0], 35, 14, kButton},
    {IDC_WAIT_BROWSE2, ControlKind::PushButton, L"浏览", 130, kRows[1], 35, 14, kButton},
    {IDC_WAIT_BROWSE3, ControlKind::PushButton, L"浏览", 130, kRows[2], 35, 14, kButton},
    {IDC_WAIT_BROWSE4, ControlKind::PushButton, L"浏览", 130, kRows[3], 35, 14, kButton},
    {IDC_WAIT_BROWSE5, ControlKind::PushButton, L"浏览", 130, kRows[4], 35, 14, kButton},
    {IDC_WAIT_DELETE2, ControlKind::PushButton, L"删除", 171, kRows[1], 35, 14, kButton},
    {IDC_WAIT_DELETE1, ControlKind::PushButton, L"删除", 171, kRows[0], 35, 14, kButton},
    {IDC_WAIT_DELETE3, ControlKind::PushButton, L"删除", 171, kRows[2], 35, 14, kButton},
    {IDC_WAIT_DELETE4, ControlKind::PushButton, L"删除", 171, kRows[3], 35, 14, kButton},
    {IDC_WAIT_DELETE5, ControlKind::PushButton, L"删除", 171, kRows[4], 35, 14, kButton},
    {kIdStatic, ControlKind::GroupBox, L"待机视频", 7, 44, 225, 159, 0},
    {IDC_PLAY_EDIT1, ControlKind::Edit, L"", 271, kRows[0], 81, 14, kSlotEdit},
    {IDC_PLAY_EDIT2, ControlKind::Edit, L"", 271, kRows[1], 81, 14, kSlotEdit},
    {IDC_PLAY_EDIT3, ControlKind::Edit, L"", 271, kRows[2], 81, 14, kSlotEdit},
    {IDC_PLAY_EDIT4, ControlKind::Edit, L"", 271, kRows[3], 81, 14, kSlotEdit},
    {IDC_PLAY_EDIT5, ControlKind::Edit, L"", 271, kRows[4], 81, 14, kSlotEdit},
    {kIdStatic, ControlKind::Static, L"1.", 252, kRows[0] + kLabelOffset, 8, 8, 0},
    {kIdStatic, ControlKind::Static, L"2.", 252, kRows[1] + kLabelOffset, 8, 8, 0},
    {kIdStatic, ControlKind::Static, L"3.", 252, kRows[2] + kLabelOffset, 8, 8, 0},
    {kIdStatic, ControlKind::Static, L"4.", 252, kRows[3] + kLabelOffset, 8, 8, 0},
    {kIdStatic, ControlKind::Static, L"5.", 252, kRows[4] + kLabelOffset, 8, 8, 0},
    {IDC_PLAY_BROWSE1, ControlKind::PushButton, L"浏览", 365, kRows[0], 35, 14, kButton},
    {IDC_PLAY_BROWSE2, ControlKind::PushButton, L"浏览", 365, kRows[1], 35, 14, kButton},
    {IDC_PLAY_BROWSE3, ControlKind::PushButton, L"浏览", 365, kRows[2], 35, 14, kButton},
    {IDC_PLAY_BROWSE4, ControlKind::PushButton, L"浏览", 365, kRows[3], 35, 14, kButton},
    {IDC_PLAY_BROWSE5, ControlKind::PushButton, L"浏览", 365, kRows[4], 35, 14, kButton},
    {IDC_PLAY_DELETE2, ControlKind::PushButton, L"删除", 406, kRows[1], 35, 14, kButton},
    {IDC_PLAY_DELETE1, ControlKind::PushButton, L"删除", 406, kRows[0], 35, 14, kButton},
    {IDC_PLAY_DELETE3, ControlKind::PushButton, L"删除", 406, kRows[2], 35, 14, kButton},
    {IDC_PLAY_DELETE4, ControlKind::PushButton, L"删除", 406, kRows[3], 35, 14, kButton},
    {IDC_PLAY_DELETE5, ControlKind::PushButton, L"删除", 406, kRows[4], 35, 14, kButton},
    {kIdStatic, ControlKind::GroupBox, L"感应视频", 242, 44, 210, 159, 0},
    {kIdStatic, ControlKind::Static, L"无人感应时,多个视频连续播放", 25, 189, 101, 8, 0},
    {kIdStatic, ControlKind::Static, L"多个文件如果连续触发,按照顺序播放", 254, 188, 124, 8, 0},
    {IDC_SETTINGS, ControlKind::PushButton, L"设置", 339, 212, 50, 14, kButton},
    {kIdStatic, ControlKind::Static,
     L"各个视频分辨率大小必须一致,视频大小必须和屏幕分辨率相同,否则视频不居中", 298, 10, 137, 18,
     0},
    {kIdStatic, ControlKind::Static, L"欢迎使用 Orvanta", 10, 13, 78, 8, 0},
    {kIdStatic, ControlKind::Static, L"视频播放时按ESC退出", 260, 215, 74, 8, 0},
    {kIdStatic, ControlKind::Static, L"按回车键可模拟信号被触发", 9, 211, 83, 8, 0},
    {kIdStatic, ControlKind::Static, L"无法播放的视频请用随附转换器转为WMV(MP4/MKV/MOV需解码器)",
     10, 26, 231, 8, 0},
};

// Advanced settings, in tab order. Each radio pair is a group; the control after a group
// starts a new one.
const ControlTemplate kSettingControls[] = {
    {IDC_AUTORUN, ControlKind::PushButton, L"开机启动", 90, 9, 56, 14, kButton | WS_GROUP},
    {kIdStatic, ControlKind::Static, L"感应视频连续触发限时:", 11, 59, 90, 8, 0},
    {IDC_WAIT_TIME, ControlKind::Edit, L"", 107, 57, 25, 14, kEdit | ES_NUMBER},
    {kIdStatic, ControlKind::Static, L"秒", 137, 59, 10, 8, 0},
    {kIdStatic, ControlKind::Static,
     L"用于多段感应视频连续触发播放，当前段视频播放结束后，会停留在下一段的开头，如果在此设置的秒数"
     L"内感应器仍被触发，"
     L"则立即继续播放下段视频，如果在这个时间里感应器没有再被触发，则会回到待机视频。",
     8, 79, 138, 59, 0},
    {IDC_START_PLAY, ControlKind::CheckBox, L"启动后自动播放", 12, 12, 72, 10,
     BS_AUTOCHECKBOX | WS_TABSTOP | WS_GROUP},
    {IDC_STANDALONE, ControlKind::RadioButton, L"独立运行", 9, 211, 48, 10,
     BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP},
    {IDC_SOCKET, ControlKind::RadioButton, L"其他程序运行(SOCKET)", 74, 211, 95, 10,
     BS_AUTORADIOBUTTON},
    {kIdStatic, ControlKind::Static, L"停止播放感应时间:", 11, 142, 78, 8, WS_GROUP},
    {IDC_RESET_COM_SECOND, ControlKind::Edit, L"", 104, 140, 25, 14, kEdit},
    {kIdStatic, ControlKind::Static, L"秒", 140, 142, 10, 8, 0},
    {kIdStatic, ControlKind::Static,
     L"时间越短，停止继续感应的速度越快\n但是容易造成有人的时候就停止了", 11, 162, 142, 21, 0},
    {kIdStatic, ControlKind::Static, L"延时", 12, 31, 17, 8, 0},
    {IDC_DELAY_PLAY, ControlKind::Edit, L"", 36, 29, 40, 14, kEdit | ES_NUMBER},
    {kIdStatic, ControlKind::Static, L"秒开始播放", 82, 31, 41, 8, 0},
    {kIdStatic, ControlKind::Static, L"软融必设", 123, 31, 33, 8, 0},
    {IDC_POWER_OFF_LABEL, ControlKind::Static, L"准点关机:", 11, 190, 41, 8, 0},
    {IDC_POWER_OFF_HOUR, ControlKind::Edit, L"", 65, 188, 37, 14, kEdit},
    {IDC_POWER_OFF_HINT, ControlKind::Static, L"0到24", 119, 190, 28, 8, 0},
    {kIdStatic, ControlKind::GroupBox, L"控制模式", 6, 226, 169, 24, 0},
    {IDC_MODE_NONE, ControlKind::RadioButton, L"无", 60, 236, 24, 10,
     BS_AUTORADIOBUTTON | WS_TABSTOP | WS_GROUP},
    {IDC_MODE_CENTRAL, ControlKind::RadioButton, L"中控", 109, 236, 32, 10, BS_AUTORADIOBUTTON},
};

// The size leaves little to spare: the sensor group box ends at 242 + 210 = 452 of 459, and the
// bottom buttons at 212 + 14 = 226 of 228. Dialog units scale with the font, so changing the 9
// resizes the whole window, and equal numbers come out larger here than in the 8-point settings
// dialog. The minimize box needs WS_SYSMENU beside it, and WS_EX_APPWINDOW gives the window a
// taskbar button.
const fw::DialogTemplate kMain = {IDD_ORVANTA_DIALOG,
                                  L"播放器设置",
                                  459,
                                  228,
                                  L"MS Shell Dlg",
                                  9,
                                  WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX |
                                      DS_MODALFRAME | DS_CENTER | DS_SHELLFONT,
                                  WS_EX_APPWINDOW,
                                  kMainControls,
                                  std::size(kMainControls)};

// The lowest group box ends at 226 + 24 = 250 of 251, so another row at the bottom needs a taller
// dialog. The table has no OK or Cancel button; WS_SYSMENU supplies the close box, whose WM_CLOSE
// leads to CDlgSetting::OnClose, where the power-off hour is saved.
const fw::DialogTemplate kSetting = {
    IDD_SETTING,
    L"高级设置",
    184,
    251,
    L"MS Shell Dlg",
    8,
    WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME | DS_CENTER | DS_SHELLFONT,
    0,
    kSettingControls,
    std::size(kSettingControls)};

// A borderless pop-up, hidden when made; its size is replaced by the screen's.
const fw::DialogTemplate kPlay = {
    IDD_PLAY, L"", 316, 182, L"MS Shell Dlg", 8, WS_POPUP | DS_SHELLFONT, 0, nullptr, 0};

}  // namespace

// These three hand out references to constants with static storage: nothing is copied, the caller
// owns nothing, and the reference stays valid while the program runs.
const fw::DialogTemplate& MainDialogTemplate() { return kMain; }
const fw::DialogTemplate& SettingDialogTemplate() { return kSetting; }
const fw::DialogTemplate& PlayDialogTemplate() { return kPlay; }

// Has to run before a dialog is created by its id, because the dialog class passes on no layout of
// its own. A new template needs its own call here as well as its definition above.
void RegisterDialogTemplates() {
  fw::RegisterDialogTemplate(kMain);
  fw::RegisterDialogTemplate(kSetting);
  // This one has a null table and a count of 0, so code that walks a template's controls must
  // accept an empty list. The video surface, IDC_PLAY_CTRL, has no row in either table.
  fw::RegisterDialogTemplate(kPlay);
}

}  // namespace resources
