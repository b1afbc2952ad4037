// A fixture for the program's own classes on the null window backend and the null player:
// a scratch folder made current (the settings file is Bin/config.ini below it), clip files
// in it, the dialog templates, a recorder for message boxes and an application object
// whose main window the test sets.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/app.h"
#include "framework/message_box.h"

namespace producttest {

struct RecordedBox {
  std::wstring text;
  std::wstring caption;
  UINT type;
  bool owned;
};

class TestApp : public fw::CWinApp {};

class ProductTest : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;

  // Writes Bin/config.ini with exactly this text (UTF-8).
  void WriteConfig(const std::string& text);
  // The settings file's text now; empty when there is none.
  std::string ReadConfig() const;
  // The value of one key as the profile functions read it.
  std::wstring ConfigValue(const wchar_t* section, const wchar_t* key) const;
  bool ConfigHasKey(const wchar_t* section, const wchar_t* key) const;
  // Makes an (empty) clip file in the scratch folder; returns its full path.
  std::wstring MakeClip(const std::string& name);
  std::wstring Folder() const;

  std::vector<RecordedBox> boxes;
  TestApp app;

 private:
  std::filesystem::path previousDir_;
  std::filesystem::path dir_;
  fw::MessageBoxHook previousHook_;
};

}  // namespace producttest
