// Which paths the DirectShow player opens: first by their text alone, then real files on this
// computer's drive, on the network drive N: and on the share \\orvanta-test\clips, which
// scripts/wine-setup.sh gives the Wine prefix.
#include "local_file.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <windows.h>

#include "support/test_clips.h"

namespace {

using playback::detail::LocalFileStamp;
using playback::detail::PathRoot;
using playback::detail::RootOf;
using playback::testing::ClipPath;

std::string Narrow(const std::wstring& text) { return std::string(text.begin(), text.end()); }

TEST(PlayerPathRoot, DrivesAndSharesAreFullPathsAndDevicesStreamsAndAddressesAreNot) {
  constexpr PathRoot kDrive = PathRoot::kDrive;
  constexpr PathRoot kShare = PathRoot::kShare;
  constexpr PathRoot kRefused = PathRoot::kRefused;
  const struct {
    const wchar_t* path;
    PathRoot root;
  } cases[] = {
      {L"C:\\clips\\blue.mp4", kDrive},
      {L"c:/clips/blue.mp4", kDrive},
      {L"N:\\blue.mp4", kDrive},
      {L"C:\\clips\\..\\blue.mp4", kDrive},
      {L"\\\\mediasrv\\clips\\blue.mp4", kShare},
      {L"//mediasrv/clips/blue.mp4", kShare},
      {L"\\\\mediasrv/clips\\sub/blue.mp4", kShare},
      {L"\\\\media-srv.example\\clips$\\blue.mp4", kShare},  // a hidden share
      {L"\\\\10.0.0.5\\clips\\blue.mp4", kShare},
      {L"\\\\mediasrv@SSL\\DavWWWRoot\\blue.mp4", kShare},  // a web folder
      // Not full paths.
      {L"", kRefused},
      {L"blue.mp4", kRefused},
      {L"clips\\blue.mp4", kRefused},
      {L"\\clips\\blue.mp4", kRefused},
      {L"C:blue.mp4", kRefused},
      {L"C:", kRefused},
      {L"1:\\blue.mp4", kRefused},
      // Streams of a file.
      {L"C:\\clips\\blue.mp4:hidden", kRefused},
      {L"C:\\clips\\blue.mp4::$DATA", kRefused},
      {L"\\\\mediasrv\\clips\\blue.mp4:hidden", kRefused},
      // Devices and raw paths.
      {L"\\\\.\\C:\\clips\\blue.mp4", kRefused},
      {L"\\\\?\\C:\\clips\\blue.mp4", kRefused},
      {L"//?/C:/clips/blue.mp4", kRefused},
      {L"\\\\?\\UNC\\mediasrv\\clips\\blue.mp4", kRefused},
      {L"\\\\.\\pipe\\orvanta", kRefused},
      {L"//./PhysicalDrive0", kRefused},
      {L"\\\\..\\clips\\blue.mp4", kRefused},
      {L"\\\\. \\clips\\blue.mp4", kRefused},
      {L"\\??\\C:\\clips\\blue.mp4", kRefused},
      {L"\\\\mediasrv\\pipe\\orvanta", kRefused},
      {L"\\\\mediasrv\\PIPE\\orvanta", kRefused},
      {L"\\\\mediasrv\\mailslot\\orvanta", kRefused},
      {L"\\\\mediasrv\\IPC$\\orvanta", kRefused},
      // A share without a file in it, or no server or share named.
      {L"\\\\mediasrv", kRefused},
      {L"\\\\mediasrv\\", kRefused},
      {L"\\\\mediasrv\\clips", kRefused},
      {L"\\\\mediasrv\\clips\\", kRefused},
      {L"\\\\mediasrv\\clips\\\\blue.mp4", kRefused},
      {L"\\\\mediasrv\\\\clips\\blue.mp4", kRefused},
      {L"\\\\\\mediasrv\\clips\\blue.mp4", kRefused},
      {L"\\\\mediasrv\\..\\blue.mp4", kRefused},
      {L"\\\\*\\clips\\blue.mp4", kRefused},
      // Addresses.
      {L"http://mediasrv/clips/blue.mp4", kRefused},
      {L"mms://mediasrv/blue", kRefused},
      {L"file://mediasrv/clips/blue.mp4", kRefused},
      {L"file:///C:/clips/blue.mp4", kRefused},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(RootOf(c.path), c.root) << Narrow(c.path);
  }
}

// A drive letter this prefix does not have.
std::wstring UnusedDrive() {
  const DWORD used = GetLogicalDrives();
  for (int i = 25; i >= 3; --i) {
    if (!(used & (1u << i))) return std::wstring(1, static_cast<wchar_t>(L'A' + i)) + L":";
  }
  return L"";
}

// Files on network drives and shares need a prefix that has them (the shares scenarios make
// one); here the local forms and the raw and device paths of the same file.
TEST(PlayerFileStamp, LocalFilesOpenAndDevicePathsDoNot) {
  const std::wstring local = ClipPath(L"short.mpg");
  const std::optional stamp = LocalFileStamp(local.c_str());
  ASSERT_TRUE(stamp);
  const std::wstring unused = UnusedDrive();
  ASSERT_FALSE(unused.empty());

  const struct {
    std::wstring path;
    bool there;  // the system finds something under that name
    bool plays;
  } cases[] = {
      {local, true, true},
      // Nothing there, or no file.
      {unused + L"\\short.mpg", false, false},
      {ClipPath(L""), true, false},
      // The same files by raw and device paths: there, but not opened that way.
      {L"\\\\?\\" + local, true, false},
      {L"\\\\.\\" + local, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Narrow(c.path));
    EXPECT_EQ(GetFileAttributesW(c.path.c_str()) != INVALID_FILE_ATTRIBUTES, c.there);
    const std::optional found = LocalFileStamp(c.path.c_str());
    ASSERT_EQ(found.has_value(), c.plays);
    if (found) {
      EXPECT_EQ(found->size, stamp->size);
    }
  }
}

}  // namespace
