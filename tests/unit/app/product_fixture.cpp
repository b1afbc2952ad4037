/*
 * Gives each test a reset backend, an empty player log, a message box recorder and a scratch
 * folder of its own. SetUp makes that folder current, so the relative settings path leads to the
 * file WriteConfig writes; TearDown puts the old folder and hook back.
 */
#include "product_fixture.h"

#include <fstream>
#include <random>
#include <sstream>

#include "config/profile.h"
#include "config/settings_keys.h"
#include "framework/null/null_backend.h"
#include "playback/testing/player_log.h"
#include "resources/dialog_templates.h"

namespace producttest {

void ProductTest::SetUp() {
  fw::null::Reset();
  resources::RegisterDialogTemplates();
  playback::testing::ClearPlayerLog();
  // The hook captures this fixture, so TearDown must take it out before the object dies. Each box
  // is answered with IDOK at once, so no test waits on one.
  previousHook_ =
      fw::SetMessageBoxHook([this](HWND owner, std::wstring_view t, std::wstring_view c, UINT ty) {
        boxes.push_back({std::wstring(t), std::wstring(c), ty, owner != nullptr});
        return IDOK;
      });
  // Read before the switch below, or TearDown would return to the folder it removes.
  previousDir_ = std::filesystem::current_path();
  std::random_device rd;
  dir_ = std::filesystem::temp_directory_path() / ("orvanta-test-" + std::to_string(rd()));
  std::filesystem::create_directories(dir_ / "Bin");
  std::filesystem::current_path(dir_);
}

void ProductTest::TearDown() {
  std::filesystem::current_path(previousDir_);
  // A failed removal is ignored rather than thrown, so the hook and backend are still restored.
  std::error_code ignored;
  std::filesystem::remove_all(dir_, ignored);
  fw::SetMessageBoxHook(std::move(previousHook_));
  fw::null::Reset();
}

void ProductTest::WriteConfig(const std::string& text) {
  std::ofstream out(dir_ / "Bin" / "config.ini", std::ios::binary | std::ios::trunc);
  out << text;
}

std::string ProductTest::ReadConfig() const {
  std::ifstream in(dir_ / "Bin" / "config.ini", std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

std::wstring ProductTest::ConfigValue(const wchar_t* section, const wchar_t* key) const {
  return profile::GetString(section, key, L"", settings::kConfigFilePath);
}

// The marker default tells a missing key from one with an empty value, which ConfigValue returns
// alike.
bool ProductTest::ConfigHasKey(const wchar_t* section, const wchar_t* key) const {
  return profile::GetString(section, key, L"<missing>", settings::kConfigFilePath) != L"<missing>";
}

std::wstring ProductTest::MakeClip(const std::string& name) {
  std::ofstream(dir_ / name, std::ios::binary) << "clip";
  return (dir_ / name).wstring();
}

std::wstring ProductTest::Folder() const { return dir_.wstring(); }

}  // namespace producttest
