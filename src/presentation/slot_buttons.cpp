// The main dialog's slot rows: for each ring's rows 1 to 5, its browse button, delete button
// and display edit, by their names in the id table.
#include "slot_buttons.h"

#include "config/settings_keys.h"
#include "resources/resource.h"

namespace presentation {
namespace {

struct Row {
  int browseId;
  int deleteId;
  int editId;
};

// Each row of the dialog: the standby ring's buttons and edit, then the sensor ring's.
constexpr Row kRows[settings::kSlotCount][2] = {
    {{IDC_WAIT_BROWSE1, IDC_WAIT_DELETE1, IDC_WAIT_EDIT1},
     {IDC_PLAY_BROWSE1, IDC_PLAY_DELETE1, IDC_PLAY_EDIT1}},
    {{IDC_WAIT_BROWSE2, IDC_WAIT_DELETE2, IDC_WAIT_EDIT2},
     {IDC_PLAY_BROWSE2, IDC_PLAY_DELETE2, IDC_PLAY_EDIT2}},
    {{IDC_WAIT_BROWSE3, IDC_WAIT_DELETE3, IDC_WAIT_EDIT3},
     {IDC_PLAY_BROWSE3, IDC_PLAY_DELETE3, IDC_PLAY_EDIT3}},
    {{IDC_WAIT_BROWSE4, IDC_WAIT_DELETE4, IDC_WAIT_EDIT4},
     {IDC_PLAY_BROWSE4, IDC_PLAY_DELETE4, IDC_PLAY_EDIT4}},
    {{IDC_WAIT_BROWSE5, IDC_WAIT_DELETE5, IDC_WAIT_EDIT5},
     {IDC_PLAY_BROWSE5, IDC_PLAY_DELETE5, IDC_PLAY_EDIT5}},
};

const Row& RowOf(Ring ring, int row) { return kRows[row][ring == Ring::Standby ? 0 : 1]; }

// The slot whose row has buttonId in the given column.
template <int Row::*Column>
std::optional<SlotButton> FindButton(int buttonId) {
  for (const Ring ring : {Ring::Standby, Ring::Sensor}) {
    for (int row = 0; row < settings::kSlotCount; ++row) {
      const Row& r = RowOf(ring, row);
      if (r.*Column == buttonId) return SlotButton{ring, row, r.editId};
    }
  }
  return std::nullopt;
}

}  // namespace

std::optional<SlotButton> FindBrowseButton(int buttonId) {
  return FindButton<&Row::browseId>(buttonId);
}

std::optional<SlotButton> FindDeleteButton(int buttonId) {
  return FindButton<&Row::deleteId>(buttonId);
}

int SlotEditId(Ring ring, int row) { return RowOf(ring, row).editId; }

const wchar_t* RingFolderName(Ring ring) {
  return ring == Ring::Standby ? L"待机视频" : L"感应视频";
}

}  // namespace presentation
