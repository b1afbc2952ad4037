#include "ui/slot_buttons.h"

#include <iterator>

#include "ui/resource.h"

namespace ui {
namespace {

struct Row {
  int browseId;
  int deleteId;
  SlotButton slot;
};

// Row order of the delete buttons is not the order of their ids: 1017 is standby row 1 and
// 1016 row 2; 1032 is sensor row 1 and 1031 row 2. Standby row 5 shows in edit 1006.
constexpr Row kRows[] = {
    {1011, IDC_WAIT_DELETE1, {Ring::Standby, 0, IDC_WAIT_EDIT1}},
    {1012, IDC_WAIT_DELETE2, {Ring::Standby, 1, IDC_WAIT_EDIT2}},
    {1013, IDC_WAIT_DELETE3, {Ring::Standby, 2, IDC_WAIT_EDIT3}},
    {1014, IDC_WAIT_DELETE4, {Ring::Standby, 3, IDC_WAIT_EDIT4}},
    {1015, IDC_WAIT_DELETE5, {Ring::Standby, 4, IDC_WAIT_EDIT5}},
    {1026, IDC_PLAY_DELETE1, {Ring::Sensor, 0, 1021}},
    {1027, IDC_PLAY_DELETE2, {Ring::Sensor, 1, 1022}},
    {1028, IDC_PLAY_DELETE3, {Ring::Sensor, 2, 1023}},
    {1029, IDC_PLAY_DELETE4, {Ring::Sensor, 3, 1024}},
    {1030, IDC_PLAY_DELETE5, {Ring::Sensor, 4, 1025}},
};

}  // namespace

std::optional<SlotButton> FindBrowseButton(int buttonId) {
  for (const Row& r : kRows) {
    if (r.browseId == buttonId) return r.slot;
  }
  return std::nullopt;
}

std::optional<SlotButton> FindDeleteButton(int buttonId) {
  for (const Row& r : kRows) {
    if (r.deleteId == buttonId) return r.slot;
  }
  return std::nullopt;
}

const wchar_t* RingFolderName(Ring ring) {
  return ring == Ring::Standby ? L"待机视频" : L"感应视频";
}

}  // namespace ui
