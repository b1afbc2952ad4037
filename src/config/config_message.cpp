#include "config_message.h"

#include "base/types.h"
#include "framework/message_box.h"

namespace config_detail {

void ShowConfigMessage(const wchar_t* text) {
  fw::ShowMessageBox(nullptr, text, L"信息提示", MB_OK);
}

}  // namespace config_detail
