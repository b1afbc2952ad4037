/*
 * Runs the settings file's read and write paths against a real Linux file system and checks what
 * is left on disk: bytes, permissions, links and stray names. Relative paths such as
 * Bin/config.ini resolve inside the scratch folder. The crash tests fork a child that writes and
 * dies by SIGKILL; the parent reaps it before reading, so no writer is active during the check.
 * The descriptor wrapper is tested on its own at the end.
 */
#include "config/profile_file.h"

#include <cstring>
#include <filesystem>
#include <string>

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "config/file_handle.h"
#include "config/profile.h"
#include "config/profile_encoding.h"
#include "config/profile_engine.h"
#include "config_test_support.h"

namespace {

using config_test::ReadBytes;
using config_test::ScratchFolder;
using config_test::WriteBytes;
namespace fs = std::filesystem;

// Directory iteration has no defined order, so the names are sorted to compare with a fixed list.
// A leftover temp file would show up as an extra name.
std::vector<std::string> FolderEntries(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename());
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ProfileFileLinux, AWriteLeavesNoTempFileAndKeepsThePermissions) {
  ScratchFolder scratch;
  const fs::path file = scratch.Path() / "Bin" / "config.ini";
  WriteBytes(file, "[config]\nPlayVolume=5\n");
  // 0640 is neither the 0600 of mkstemp nor the 0644 that the common umask 022 gives, so a
  // replacement file that did not take over the old mode would be noticed.
  ASSERT_EQ(chmod(file.c_str(), 0640), 0);
  ASSERT_TRUE(profile::WriteString(L"config", L"PlayVolume", L"6", L"Bin/config.ini"));
  EXPECT_EQ(ReadBytes(file), "[config]\nPlayVolume=6\n");
  EXPECT_EQ(FolderEntries(scratch.Path() / "Bin"), std::vector<std::string>{"config.ini"});
  struct stat info {};
  ASSERT_EQ(stat(file.c_str(), &info), 0);
  // The mask drops the file type bits that st_mode also carries.
  EXPECT_EQ(info.st_mode & 07777, 0640u);
}

TEST(ProfileFileLinux, ANewFileIsUtf8WithLineFeeds) {
  ScratchFolder scratch;
  fs::create_directory(scratch.Path() / "Bin");
  ASSERT_TRUE(profile::WriteString(L"config", L"PowerOffHour", L"24", L"Bin/config.ini"));
  ASSERT_TRUE(profile::WriteString(L"WaitList", L"one", L"/视频/a.mp4", L"Bin/config.ini"));
  EXPECT_EQ(ReadBytes(scratch.Path() / "Bin" / "config.ini"),
            "[config]\nPowerOffHour=24\n[WaitList]\none=/\xE8\xA7\x86\xE9\xA2\x91/a.mp4\n");
}

TEST(ProfileFileLinux, ASymbolicLinkStaysAndItsTargetChanges) {
  ScratchFolder scratch;
  const fs::path target = scratch.Path() / "real.ini";
  WriteBytes(target, "[config]\nPlayVolume=5\n");
  fs::create_directory(scratch.Path() / "Bin");
  // Renaming a new file over the link's own path would replace the link and leave the target at 5;
  // the checks below catch both.
  fs::create_symlink(target, scratch.Path() / "Bin" / "config.ini");
  ASSERT_TRUE(profile::WriteString(L"config", L"PlayVolume", L"9", L"Bin/config.ini"));
  EXPECT_TRUE(fs::is_symlink(scratch.Path() / "Bin" / "config.ini"));
  EXPECT_EQ(ReadBytes(target), "[config]\nPlayVolume=9\n");
}

TEST(ProfileFileLinux, AFolderInThePlaceOfTheFileIsNotReplaced) {
  ScratchFolder scratch;
  fs::create_directories(scratch.Path() / "Bin" / "config.ini");
  EXPECT_FALSE(profile::WriteString(L"config", L"PlayVolume", L"9", L"Bin/config.ini"));
  EXPECT_TRUE(fs::is_directory(scratch.Path() / "Bin" / "config.ini"));
  EXPECT_FALSE(profile::ReplaceFileAtomically("", "x"));
}

// A FIFO (or a link to one) would hang the start in a read that waits for a writer; a huge
// file is no settings file. Both read as missing and are left alone by writes.
TEST(ProfileFileLinux, FifosLinksToThemAndHugeFilesReadAsMissing) {
  ScratchFolder scratch;
  const fs::path bin = scratch.Path() / "Bin";
  fs::create_directories(bin);
  ASSERT_EQ(mkfifo((bin / "fifo.ini").c_str(), 0600), 0);
  fs::create_symlink(bin / "fifo.ini", bin / "link.ini");
  // The file is 20 + 1048576 + 1 bytes, just over 1 MiB, and holds a valid WaitTime=9. Getting the
  // default back therefore shows that it was refused, not that the key was absent.
  WriteBytes(bin / "huge.ini", "[config]\nWaitTime=9\n" + std::string(1024 * 1024, ';') + "\n");
  WriteBytes(bin / "fine.ini", "[config]\nWaitTime=9\n");
  for (const char* name : {"fifo.ini", "link.ini", "huge.ini"}) {
    SCOPED_TRACE(name);
    // Widens the name char by char, which is right only because these names are ASCII.
    const std::wstring file = L"Bin/" + std::wstring(name, name + std::strlen(name));
    std::string bytes;
    EXPECT_EQ(profile::ReadFileBytes((bin / name).string(), bytes), profile::ReadResult::kRefused);
    EXPECT_EQ(profile::GetInt(L"config", L"WaitTime", -4, file), -4);
    EXPECT_EQ(profile::GetString(L"config", L"WaitTime", L"none", file), L"none");
    EXPECT_FALSE(profile::WriteString(L"config", L"WaitTime", L"5", file));
  }
  EXPECT_EQ(fs::status(bin / "fifo.ini").type(), fs::file_type::fifo);
  EXPECT_GT(fs::file_size(bin / "huge.ini"), 1024u * 1024u);
  // The same key in a small regular file is read, so the refusals above do not come from the key
  // or the folder.
  EXPECT_EQ(profile::GetInt(L"config", L"WaitTime", -4, L"Bin/fine.ini"), 9);
}

// With 40-character values this gives a file of about 146 KB: long enough for a cut to show, yet
// well below the size of the refused file above.
constexpr int kKeys = 3000;

std::string LargeSettings() {
  std::string text = "[config]\nmarker=start\n";
  // The value depends on the index, so misplaced content shows as well: key27 holds forty times
  // 'b', as 27 % 26 is 1.
  for (int i = 0; i < kKeys; ++i) {
    text +=
        "key" + std::to_string(i) + "=" + std::string(40, static_cast<char>('a' + i % 26)) + "\n";
  }
  return text;
}

// Every key of LargeSettings() is there with its value: the file is one whole version.
void ExpectWholeFile(const fs::path& file) {
  std::string bytes;
  // A failed ASSERT leaves only this helper; the calling test is marked as failed but goes on.
  ASSERT_EQ(profile::ReadFileBytes(file.string(), bytes), profile::ReadResult::kOk);
  const profile::IniDocument doc(profile::DecodeText(bytes, profile::SystemLegacyCodec()).text);
  // A torn file loses its end: the last key is always among those checked.
  for (int i = kKeys - 1; i >= 0; i -= 37) {
    // Samples every 37th key, from 2999 down to 2, which is 82 lookups instead of 3000.
    ASSERT_EQ(doc.FindValue(L"config", L"key" + std::to_wstring(i)),
              std::wstring(40, static_cast<wchar_t>(L'a' + i % 26)))
        << i;
  }
  // Only the presence of marker is checked, because the number it holds depends on when the writer
  // was killed.
  EXPECT_TRUE(doc.FindValue(L"config", L"marker").has_value());
}

// SIGKILL cannot be caught, so no destructor or exit handler gets to tidy up, as in a real crash.
void KillMyself() { raise(SIGKILL); }

TEST(ProfileFileLinux, ACrashInTheMiddleOfAWriteLeavesTheOldFile) {
  ScratchFolder scratch;
  const fs::path file = scratch.Path() / "config.ini";
  const std::string before = LargeSettings();
  WriteBytes(file, before);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Set after the fork, so the hook exists only in the child's copy of memory and the parent's
    // later writes are unaffected.
    profile::SetMidWriteHookForTesting(&KillMyself);
    profile::WriteString(L"config", L"marker", L"changed", file.wstring());
    _exit(0);  // not reached: the hook ends the process half-way through the write
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // A child that got past the write would exit normally and fail here, so the comparison below is
  // known to follow a death by SIGKILL.
  ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
  EXPECT_EQ(ReadBytes(file), before);
}

TEST(ProfileFileLinux, WritersKilledAtAnyPointLeaveAWholeFile) {
  ScratchFolder scratch;
  const fs::path file = scratch.Path() / "config.ini";
  WriteBytes(file, LargeSettings());
  for (int round = 0; round < 8; ++round) {
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(ready[0]);
      // Sends one byte per finished write. The child leaves this loop only by dying, so it never
      // returns into the test runner.
      for (int i = 0;; ++i) {
        profile::WriteString(L"config", L"marker", std::to_wstring(i), file.wstring());
        if (write(ready[1], "w", 1) != 1) _exit(1);
      }
    }
    // With the parent's copy of the write end closed, a child that dies early makes read return 0
    // and the assertion fail, instead of blocking forever.
    close(ready[1]);
    // Let the writer finish a few writes, then kill it during the next one.
    char done[8];
    // Over the eight rounds this is 1, 2, 3, 4, 1, 2, 3, 4, which varies the moment of the kill
    // and stays within the 8-byte buffer.
    const std::size_t wanted = 1 + static_cast<std::size_t>(round % 4);
    std::size_t got = 0;
    while (got < wanted) {
      const ssize_t n = read(ready[0], done, wanted - got);
      ASSERT_GT(n, 0);
      got += static_cast<std::size_t>(n);
    }
    kill(child, SIGKILL);
    int status = 0;
    waitpid(child, &status, 0);
    close(ready[0]);
    // The file is not reset between rounds, so the next writer starts from whatever the killed one
    // left.
    ExpectWholeFile(file);
  }
}

TEST(FileHandleLinux, ClosesItsDescriptorOnceAndMovesOwnership) {
  const int fd = open("/dev/null", O_RDONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  {
    _FILE::FileHandle first(fd);
    _FILE::FileHandle second(std::move(first));
    EXPECT_FALSE(first.IsValid());
    EXPECT_TRUE(second.IsValid());
    // F_GETFD serves as a probe: it fails only if the descriptor is closed, so the move has not
    // closed it.
    EXPECT_NE(fcntl(fd, F_GETFD), -1);
  }
  EXPECT_EQ(fcntl(fd, F_GETFD), -1);
  // 0 is a valid descriptor, so validity cannot be tested as non-zero.
  EXPECT_TRUE(_FILE::FileHandle(0).IsValid());
  EXPECT_EQ(_FILE::FileHandle(0).Release(), 0);
}

}  // namespace
