// Settings writes under the kill: a writer process is ended at random moments while it rewrites
// the settings file again and again; whatever moment it dies, the file is whole and holds every
// key with a value of one write, never a half-written file. Also: what is not a plain file, or
// too big to be a settings file, reads as missing and is never written.
#include <cstdlib>
#include <random>
#include <string>

#include <gtest/gtest.h>
#include <windows.h>

#include "config/profile.h"

namespace {

constexpr wchar_t kWriterVariable[] = L"ORV_ATOMIC_WRITER_FILE";
constexpr int kKeys = 20;

std::wstring Value(int generation) {
  // Long enough that a write takes a while: the kill lands inside one more often.
  return std::to_wstring(generation) + L":" + std::wstring(400, L'x');
}

// Writer mode, before any test runs: rewrites every key with a rising generation for ever.
[[maybe_unused]] const bool kRanAsWriter = [] {
  wchar_t file[MAX_PATH] = {};
  if (GetEnvironmentVariableW(kWriterVariable, file, MAX_PATH) == 0) return false;
  for (int generation = 1;; ++generation) {
    for (int key = 0; key < kKeys; ++key) {
      profile::WriteString(L"config", L"key" + std::to_wstring(key), Value(generation), file);
    }
  }
}();

std::wstring SelfPath() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  return path;
}

class AtomicWrite : public ::testing::Test {
 protected:
  void SetUp() override {
    wchar_t temp[MAX_PATH] = {};
    GetTempPathW(MAX_PATH, temp);
    folder = std::wstring(temp) + L"orv_atomic_" + std::to_wstring(GetCurrentProcessId());
    CreateDirectoryW(folder.c_str(), nullptr);
    file = folder + L"\\config.ini";
  }
  void TearDown() override {
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW((folder + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
      do {
        DeleteFileW((folder + L"\\" + found.cFileName).c_str());
      } while (FindNextFileW(search, &found));
      FindClose(search);
    }
    RemoveDirectoryW(folder.c_str());
  }

  std::wstring folder;
  std::wstring file;
};

TEST_F(AtomicWrite, AKillDuringAWriteLeavesTheOldOrTheNewFileWhole) {
  // Every key there from the start, as a file the operator set up.
  for (int key = 0; key < kKeys; ++key) {
    ASSERT_TRUE(profile::WriteString(L"config", L"key" + std::to_wstring(key), Value(0), file));
  }
  std::mt19937 random(12345);
  std::uniform_int_distribution<int> delayMs(30, 150);
  int kills = 0;
  for (int round = 0; round < 12; ++round) {
    SetEnvironmentVariableW(kWriterVariable, file.c_str());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    std::wstring command = L"\"" + SelfPath() + L"\"";
    const BOOL started = CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0,
                                        nullptr, nullptr, &startup, &process);
    SetEnvironmentVariableW(kWriterVariable, nullptr);
    ASSERT_TRUE(started);
    Sleep(static_cast<DWORD>(delayMs(random)));
    kills += TerminateProcess(process.hProcess, 9) ? 1 : 0;
    WaitForSingleObject(process.hProcess, 10000);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);

    for (int key = 0; key < kKeys; ++key) {
      const std::wstring value =
          profile::GetString(L"config", L"key" + std::to_wstring(key), L"<missing>", file);
      const auto colon = value.find(L':');
      ASSERT_NE(colon, std::wstring::npos) << "round " << round << " key " << key << ": " << value;
      EXPECT_EQ(value.substr(colon + 1), std::wstring(400, L'x')) << "round " << round;
    }
  }
  EXPECT_EQ(kills, 12);
}

TEST_F(AtomicWrite, FoldersAndOversizedFilesReadAsMissingAndAreNotWritten) {
  const std::wstring asFolder = folder + L"\\folder.ini";
  ASSERT_TRUE(CreateDirectoryW(asFolder.c_str(), nullptr));
  EXPECT_EQ(profile::GetInt(L"config", L"WaitTime", -3, asFolder), -3);
  EXPECT_FALSE(profile::WriteString(L"config", L"WaitTime", L"5", asFolder));
  RemoveDirectoryW(asFolder.c_str());

  const std::wstring huge = folder + L"\\huge.ini";
  {
    const HANDLE out = CreateFileW(huge.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(out, INVALID_HANDLE_VALUE);
    std::string text = "[config]\r\nWaitTime=9\r\n" + std::string(1024 * 1024, ';') + "\r\n";
    DWORD written = 0;
    WriteFile(out, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    CloseHandle(out);
  }
  EXPECT_EQ(profile::GetInt(L"config", L"WaitTime", -3, huge), -3);
  EXPECT_EQ(profile::GetString(L"config", L"WaitTime", L"none", huge), L"none");
  EXPECT_FALSE(profile::WriteString(L"config", L"WaitTime", L"5", huge));
  WIN32_FILE_ATTRIBUTE_DATA data{};
  ASSERT_TRUE(GetFileAttributesExW(huge.c_str(), GetFileExInfoStandard, &data));
  EXPECT_GT(data.nFileSizeLow, 1024u * 1024u) << "left as it was";
}

}  // namespace
