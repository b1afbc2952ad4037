// The toolkit reports every failure itself: a modal box with no owner window, the caption
// "信息提示" and one OK button.
#pragma once

namespace config_detail {

void ShowConfigMessage(const wchar_t* text);

}  // namespace config_detail
