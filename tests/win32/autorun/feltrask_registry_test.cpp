// Feltrask.dll against Wine's real registry: the Run value it writes and deletes, the missing
// Run key, and that no key handle outlives a call.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <windows.h>

#include "feltrask/feltrask.h"
#include "registry_fixture.h"

namespace {

using feltrask_test::Key;
using feltrask_test::kRunKey;
using feltrask_test::ReadValue;
using feltrask_test::ScratchCurrentUser;
using feltrask_test::TestValueName;

// Removes the test's value from the real Run key however the test ends.
class RunValue {
 public:
  explicit RunValue(const wchar_t* purpose) : name_(TestValueName(purpose)) { Delete(); }
  RunValue(const RunValue&) = delete;
  RunValue& operator=(const RunValue&) = delete;
  ~RunValue() { Delete(); }

  const std::wstring& name() const { return name_; }
  const wchar_t* c_str() const { return name_.c_str(); }

 private:
  void Delete() {
    const Key run = Key::Open(HKEY_CURRENT_USER, kRunKey, KEY_SET_VALUE);
    if (run) RegDeleteValueW(run.get(), name_.c_str());
  }
  std::wstring name_;
};

void ExpectStoredString(HKEY root, const std::wstring& name, const std::wstring& data) {
  const auto stored = ReadValue(root, kRunKey, name);
  ASSERT_TRUE(stored.has_value()) << "no value " << testing::PrintToString(name);
  EXPECT_EQ(stored->type, static_cast<DWORD>(REG_SZ));
  EXPECT_EQ(stored->byteCount, 2 * (data.size() + 1)) << "data with its terminating null";
  EXPECT_EQ(stored->bytesAsText, data + L'\0');
}

TEST(FeltraskRegistry, AddWritesTheDataExactlyAsGiven) {
  // What the program passes (its path, quoted when it has a space), and the edges.
  const std::vector<std::wstring> cases = {
      L"C:\\Orvanta\\Orvanta.exe",
      L"\"C:\\Program Files\\Orvanta\\Orvanta.exe\"",
      L"C:\\展馆 播放\\Orvanta.exe",
      L"",
      L"C:\\" + std::wstring(245, L'd') + L"\\O.exe",  // MAX_PATH - 1 characters
  };
  for (const auto& data : cases) {
    SCOPED_TRACE(testing::PrintToString(data));
    RunValue value(L"add");
    ASSERT_FALSE(ReadValue(HKEY_CURRENT_USER, kRunKey, value.name()).has_value());
    EXPECT_TRUE(AutoRunAppilaction(data.c_str(), value.c_str()));
    ExpectStoredString(HKEY_CURRENT_USER, value.name(), data);
  }
}

TEST(FeltraskRegistry, AddAgainReplacesTheData) {
  RunValue value(L"replace");
  ASSERT_TRUE(AutoRunAppilaction(L"C:\\old place\\Orvanta.exe", value.c_str()));
  EXPECT_TRUE(AutoRunAppilaction(L"D:\\Orvanta.exe", value.c_str()));
  ExpectStoredString(HKEY_CURRENT_USER, value.name(), L"D:\\Orvanta.exe");
}

TEST(FeltraskRegistry, RemoveDeletesTheValueThenReportsItMissing) {
  RunValue value(L"remove");
  RunValue neighbour(L"neighbour");
  ASSERT_TRUE(AutoRunAppilaction(L"C:\\Orvanta.exe", value.c_str()));
  ASSERT_TRUE(AutoRunAppilaction(L"C:\\Other.exe", neighbour.c_str()));

  EXPECT_EQ(CancelAutoRunApplication(value.c_str()), ERROR_SUCCESS);
  EXPECT_FALSE(ReadValue(HKEY_CURRENT_USER, kRunKey, value.name()).has_value());
  ExpectStoredString(HKEY_CURRENT_USER, neighbour.name(), L"C:\\Other.exe");

  EXPECT_EQ(CancelAutoRunApplication(value.c_str()), ERROR_FILE_NOT_FOUND);
}

TEST(FeltraskRegistry, MissingRunKeyIsReportedOnRemoveAndCreatedOnAdd) {
  ScratchCurrentUser user;
  ASSERT_TRUE(user.ok()) << "HKEY_CURRENT_USER could not be redirected";
  const std::wstring name = TestValueName(L"missing-key");

  EXPECT_EQ(CancelAutoRunApplication(name.c_str()), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(user.SubKeyCount(), 0u) << "removing must not create the Run key";

  EXPECT_TRUE(AutoRunAppilaction(L"C:\\Orvanta.exe", name.c_str()));
  ExpectStoredString(user.root(), name, L"C:\\Orvanta.exe");
  EXPECT_EQ(CancelAutoRunApplication(name.c_str()), ERROR_SUCCESS);
}

TEST(FeltraskRegistry, RefusesUnusableArgumentsWithoutTouchingTheRunKey) {
  ScratchCurrentUser user;
  ASSERT_TRUE(user.ok());
  EXPECT_FALSE(AutoRunAppilaction(L"C:\\Orvanta.exe", L""));
  EXPECT_FALSE(AutoRunAppilaction(L"C:\\Orvanta.exe", nullptr));
  EXPECT_FALSE(AutoRunAppilaction(nullptr, L"QUENDARIVE"));
  EXPECT_EQ(CancelAutoRunApplication(L""), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(CancelAutoRunApplication(nullptr), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(user.SubKeyCount(), 0u);
}

// The handle the next opened key gets. The system reuses a freed handle slot, so any
// handle a call leaves open shows up as a different value here. (HKEY_LOCAL_MACHINE: not
// affected by the scratch stand-in for the current user.)
HKEY NextKeyHandle() {
  HKEY key = nullptr;
  RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software", 0, KEY_READ, &key);
  RegCloseKey(key);
  return key;
}

TEST(FeltraskRegistry, NoKeyHandleStaysOpen) {
  const HKEY free = NextKeyHandle();
  ASSERT_NE(free, nullptr);
  {
    // The probe does see a handle left open.
    const Key held = Key::Open(HKEY_CURRENT_USER, kRunKey);
    ASSERT_TRUE(held);
    ASSERT_NE(NextKeyHandle(), free);
  }
  ASSERT_EQ(NextKeyHandle(), free);

  RunValue value(L"handles");
  EXPECT_TRUE(AutoRunAppilaction(L"C:\\Orvanta.exe", value.c_str()));
  EXPECT_EQ(NextKeyHandle(), free) << "after adding";
  EXPECT_TRUE(AutoRunAppilaction(L"C:\\Orvanta2.exe", value.c_str()));
  EXPECT_EQ(NextKeyHandle(), free) << "after replacing";
  EXPECT_EQ(CancelAutoRunApplication(value.c_str()), ERROR_SUCCESS);
  EXPECT_EQ(NextKeyHandle(), free) << "after removing";
  EXPECT_EQ(CancelAutoRunApplication(value.c_str()), ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(NextKeyHandle(), free) << "after removing a missing value";
  {
    ScratchCurrentUser user;
    ASSERT_TRUE(user.ok());
    const HKEY scratchFree = NextKeyHandle();
    ASSERT_NE(scratchFree, nullptr);
    EXPECT_EQ(CancelAutoRunApplication(value.c_str()), ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(NextKeyHandle(), scratchFree) << "after removing without a Run key";
  }
}

}  // namespace
