#include "config_message.h"

#include <string>

#include "base/types.h"
#include "config/quiet_messages.h"
#include "eventlog/event_log.h"
#include "framework/message_box.h"

namespace {

// Settings are read and written on the UI thread only.
int g_quietDepth = 0;

}  // namespace

namespace config {

ScopedQuietMessages::ScopedQuietMessages() { ++g_quietDepth; }
ScopedQuietMessages::~ScopedQuietMessages() { --g_quietDepth; }

}  // namespace config

namespace config_detail {

void ShowConfigMessage(const wchar_t* text) {
  if (g_quietDepth > 0) {
    eventlog::Write(std::wstring(L"settings: ") + text);
    return;
  }
  fw::ShowMessageBox(nullptr, text, L"信息提示", MB_OK);
}

}  // namespace config_detail
