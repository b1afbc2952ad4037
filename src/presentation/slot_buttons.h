// Which slot and display edit each browse and delete button of the main dialog serves.
#pragma once

#include <optional>

namespace presentation {

enum class Ring { Standby, Sensor };

struct SlotButton {
  Ring ring;
  int row;     // 0..4: slot 1..5
  int editId;  // the edit that shows the slot's file name
};

std::optional<SlotButton> FindBrowseButton(int buttonId);
std::optional<SlotButton> FindDeleteButton(int buttonId);

// The edit that shows the file name of a ring's slot (row 0..4).
int SlotEditId(Ring ring, int row);

// The folder beside the executable that a ring's clips are offered from.
const wchar_t* RingFolderName(Ring ring);

}  // namespace presentation
