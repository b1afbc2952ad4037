// The single-instance flag across real processes under Wine: this test executable starts
// copies of itself (and of a copy of itself at another path), which take the flag and
// report. The flag lives in the shared data section of the .exe image.
#include "platform/single_instance.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <utility>

#include <gtest/gtest.h>
#include <windows.h>

namespace {

using namespace std::chrono_literals;

constexpr wchar_t kReportVariable[] = L"ORV_INSTANCE_REPORT";

std::wstring Environment(const wchar_t* name) {
  wchar_t buffer[MAX_PATH] = {};
  const DWORD n = GetEnvironmentVariableW(name, buffer, MAX_PATH);
  return n > 0 && n < MAX_PATH ? std::wstring(buffer, n) : std::wstring();
}

void WriteReport(const std::wstring& path, const char* text) {
  const std::wstring part = path + L".part";
  const HANDLE file = CreateFileW(part.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  WriteFile(file, text, static_cast<DWORD>(std::char_traits<char>::length(text)), &written,
            nullptr);
  CloseHandle(file);
  MoveFileExW(part.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING);
}

// Child mode, before any test runs: take the flag and report "first" or "other" to the
// file named by ORV_INSTANCE_REPORT; a first instance then holds its process (and so the
// section) until it is terminated, for at most a minute.
[[maybe_unused]] const bool kRanAsChild = [] {
  const std::wstring report = Environment(kReportVariable);
  if (report.empty()) return false;
  const bool other = platform::TestAndSetInstanceFlag();
  WriteReport(report, other ? "other" : "first");
  if (!other) Sleep(60'000);
  ExitProcess(0);
}();

std::wstring TempFolder() {
  wchar_t base[MAX_PATH] = {};
  GetTempPathW(MAX_PATH, base);
  const std::wstring folder = std::wstring(base) + L"orv-instance-" +
                              std::to_wstring(GetCurrentProcessId()) + L"-" +
                              std::to_wstring(GetTickCount());
  CreateDirectoryW(folder.c_str(), nullptr);
  return folder;
}

std::wstring SelfPath() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  return path;
}

// One started instance; terminated and waited for at the latest when this goes away.
class Instance {
 public:
  Instance(const std::wstring& exe, std::wstring report) : report_(std::move(report)) {
    DeleteFileW(report_.c_str());
    SetEnvironmentVariableW(kReportVariable, report_.c_str());
    std::wstring commandLine = L"\"" + exe + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION process{};
    if (CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                       nullptr, &startup, &process)) {
      CloseHandle(process.hThread);
      process_ = process.hProcess;
    }
    SetEnvironmentVariableW(kReportVariable, nullptr);
  }
  Instance(const Instance&) = delete;
  Instance& operator=(const Instance&) = delete;
  ~Instance() { Kill(); }

  // "first" or "other"; empty when nothing came in time.
  std::string Report() const {
    for (const auto deadline = std::chrono::steady_clock::now() + 30s;
         process_ != nullptr && std::chrono::steady_clock::now() < deadline;
         std::this_thread::sleep_for(10ms)) {
      std::ifstream in{std::filesystem::path(report_)};
      if (in) {
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
      }
    }
    return {};
  }

  void Kill() {
    if (process_ == nullptr) return;
    TerminateProcess(process_, 9);
    WaitForSingleObject(process_, 30'000);
    CloseHandle(std::exchange(process_, nullptr));
  }

 private:
  std::wstring report_;
  HANDLE process_ = nullptr;
};

class SingleInstance : public testing::Test {
 protected:
  ~SingleInstance() override {
    WIN32_FIND_DATAW found{};
    const HANDLE search = FindFirstFileW((folder_ + L"\\*").c_str(), &found);
    if (search != INVALID_HANDLE_VALUE) {
      do {
        DeleteFileW((folder_ + L"\\" + found.cFileName).c_str());
      } while (FindNextFileW(search, &found));
      FindClose(search);
    }
    RemoveDirectoryW(folder_.c_str());
  }

  std::wstring Report(const wchar_t* name) const { return folder_ + L"\\" + name; }

  const std::wstring self_ = SelfPath();
  const std::wstring folder_ = TempFolder();
};

TEST_F(SingleInstance, SecondProcessOfTheSameExecutableSeesTheFlag) {
  Instance holder(self_, Report(L"a"));
  ASSERT_EQ(holder.Report(), "first");
  Instance second(self_, Report(L"b"));
  EXPECT_EQ(second.Report(), "other");

  // The section stays mapped (this test process runs the same .exe), so the flag stays
  // set after the holder ends: it falls back to 0 only with the last process.
  holder.Kill();
  Instance third(self_, Report(L"c"));
  EXPECT_EQ(third.Report(), "other");
}

TEST_F(SingleInstance, CopyAtAnotherPathHasItsOwnFlagReleasedWithItsLastProcess) {
  const std::wstring copy = folder_ + L"\\instance-copy.exe";
  ASSERT_TRUE(CopyFileW(self_.c_str(), copy.c_str(), FALSE));
  {
    Instance copied(copy, Report(L"a"));
    ASSERT_EQ(copied.Report(), "first") << "this executable's flag is not the copy's";
    Instance secondCopy(copy, Report(L"b"));
    EXPECT_EQ(secondCopy.Report(), "other");
  }  // both copies terminated: no process maps the copy's section any more
  Instance again(copy, Report(L"c"));
  EXPECT_EQ(again.Report(), "first");
}

}  // namespace
