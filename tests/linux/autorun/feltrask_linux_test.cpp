// libFeltrask.so against real files: the autostart desktop entry it writes and removes, read
// back with GLib's key-file parser, checked by desktop-file-validate and started by GIO's own
// desktop-entry launcher, which must run exactly the path that was given.
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include <gio/gdesktopappinfo.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "feltrask/feltrask.h"
#include "linux_test_support.h"
#include "platform/utf8.h"

namespace {

namespace fs = std::filesystem;
using feltrask_test::ReadFile;
using feltrask_test::ScopedEnv;
using feltrask_test::StderrCapture;
using feltrask_test::TempFolder;
using namespace std::chrono_literals;

constexpr wchar_t kName[] = L"QUENDARIVE";

struct KeyFileDeleter {
  void operator()(GKeyFile* file) const { g_key_file_free(file); }
};
// GObjects are reference counted, so the owner drops its reference instead of freeing the memory.
struct ObjectDeleter {
  void operator()(gpointer object) const { g_object_unref(object); }
};

struct ParsedEntry {
  std::vector<std::string> groups;
  std::string type, name, exec;
};

// Returns the value with the key file's escapes already undone by GLib. An absent key becomes a
// marker text, so a comparison fails with a readable message instead of building a string from
// null.
std::string KeyOf(GKeyFile* file, const char* key) {
  gchar* value = g_key_file_get_string(file, "Desktop Entry", key, nullptr);
  std::string text = value ? value : "<missing>";
  g_free(value);
  return text;
}

// Parsed by GLib, independently of how Feltrask wrote it.
std::optional<ParsedEntry> ParseEntry(const fs::path& path) {
  std::unique_ptr<GKeyFile, KeyFileDeleter> file(g_key_file_new());
  // A missing file and one that GLib cannot parse both end here, so callers test the optional
  // before using the entry.
  if (!g_key_file_load_from_file(file.get(), path.c_str(), G_KEY_FILE_NONE, nullptr)) {
    return std::nullopt;
  }
  ParsedEntry entry;
  gchar** groups = g_key_file_get_groups(file.get(), nullptr);
  // The list ends with a null pointer. Its strings are copied before g_strfreev releases both them
  // and the array.
  for (gchar** group = groups; *group != nullptr; ++group) entry.groups.push_back(*group);
  g_strfreev(groups);
  entry.type = KeyOf(file.get(), "Type");
  entry.name = KeyOf(file.get(), "Name");
  entry.exec = KeyOf(file.get(), "Exec");
  return entry;
}

// desktop-file-validate's verdict: its exit code and everything it printed.
std::pair<int, std::string> Validate(const fs::path& entry, const fs::path& scratch) {
  const fs::path report = scratch / "validate.txt";
  // The single quotes keep the shell from interpreting spaces and backslashes, so neither path may
  // itself contain a single quote.
  const std::string command =
      "desktop-file-validate '" + entry.string() + "' >'" + report.string() + "' 2>&1";
  const int status = std::system(command.c_str());
  // -1 stands for a shell that did not exit normally and cannot clash with an exit code, which
  // lies between 0 and 255. If the validator is not installed, the shell's 127 comes through and
  // fails the callers' check for 0.
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadFile(report)};
}

// A script that records the path it was started as ($0) into $ORV_LAUNCH_REPORT.
void WriteReportingScript(const fs::path& script) {
  fs::create_directories(script.parent_path());
  // The script writes to a .part file and then renames it, so whoever polls for the final name
  // never reads a half-written report.
  std::ofstream(script) << "#!/bin/sh\n"
                           "printf '%s' \"$0\" > \"$ORV_LAUNCH_REPORT.part\"\n"
                           "mv \"$ORV_LAUNCH_REPORT.part\" \"$ORV_LAUNCH_REPORT\"\n";
  // The script needs its execute bit to be started, and the shell that runs it must be able to
  // read it.
  fs::permissions(script, fs::perms::owner_all | fs::perms::group_read | fs::perms::others_read);
}

// Starts the entry the way a desktop session does (GIO's launcher, no session bus) and
// returns the path the started program saw as its own; nothing when it did not start.
std::optional<std::string> LaunchAndReport(const fs::path& entry, const fs::path& scratch) {
  const fs::path report = scratch / "launched.txt";
  // Callers reuse the same scratch folder for many launches, so an old report would otherwise be
  // taken for the new one.
  fs::remove(report);
  // The started program inherits this variable. That is how the script learns where to write
  // without any argument in the entry.
  ScopedEnv reportTo("ORV_LAUNCH_REPORT", report.string());
  ScopedEnv noBus("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + (scratch / "no-bus").string());
  std::unique_ptr<GDesktopAppInfo, ObjectDeleter> app(
      g_desktop_app_info_new_from_filename(entry.c_str()));
  if (!app) return std::nullopt;
  GError* error = nullptr;
  if (!g_app_info_launch(G_APP_INFO(app.get()), nullptr, nullptr, &error)) {
    ADD_FAILURE() << "launch failed: " << (error ? error->message : "?");
    g_clear_error(&error);
    return std::nullopt;
  }
  // The launcher does not wait for the program to finish, so the report is polled every 10 ms for
  // up to 20 s. A script that never reports ends in an empty result.
  for (const auto deadline = std::chrono::steady_clock::now() + 20s;
       std::chrono::steady_clock::now() < deadline; std::this_thread::sleep_for(10ms)) {
    if (fs::exists(report)) return ReadFile(report);
  }
  return std::nullopt;
}

// Gives bare file names, so tests can compare them without the temporary path. The order is
// unspecified, which does not matter to callers that expect a single item.
std::vector<fs::path> FolderContents(const fs::path& folder) {
  std::vector<fs::path> names;
  for (const auto& item : fs::directory_iterator(folder)) names.push_back(item.path().filename());
  return names;
}

// Sends each test's entries to a configuration folder inside its own temporary folder, away from
// the settings of the user who runs the tests.
class FeltraskLinux : public testing::Test {
 protected:
  fs::path Autostart() const { return config_ / "autostart"; }
  fs::path Entry(const std::string& name = "QUENDARIVE") const {
    return Autostart() / (name + ".desktop");
  }

  // The order of these members matters. config_ is built from temp_ and xdg_ from config_, and
  // destruction in reverse restores the variable before the folder is removed.
  TempFolder temp_;
  fs::path config_ = temp_.path() / "home" / "config";  // made by the first add
  ScopedEnv xdg_{"XDG_CONFIG_HOME", config_.string()};
};

TEST_F(FeltraskLinux, EntryIsValidAndLaunchesExactlyTheGivenPath) {
  // Folder names with every character the Exec quoting and the string escapes must handle.
  const std::vector<std::string> folders = {
      "plain",
      "with space",
      "展馆 播放器",
      "quote\"d and 'single'",
      "back\\slash\\\\double",
      "dollar$HOME and back`tick`",
      "shell ;&#=()<>|~*?[]{}!",
      "tab\there",
      "new\nline",
      " leading space",
  };
  for (const auto& folder : folders) {
    SCOPED_TRACE(testing::PrintToString(folder));
    const fs::path program = temp_.path() / "programs" / folder / "run me.sh";
    WriteReportingScript(program);
    const std::wstring path = platform::FromUtf8(program.string());
    // As given, and wrapped in double quotes the way a Windows command line would be.
    for (const std::wstring& data : {path, L"\"" + path + L"\""}) {
      ASSERT_TRUE(AutoRunAppilaction(data.c_str(), kName));
      const auto parsed = ParseEntry(Entry());
      ASSERT_TRUE(parsed.has_value());
      EXPECT_EQ(parsed->groups, std::vector<std::string>{"Desktop Entry"});
      EXPECT_EQ(parsed->type, "Application");
      EXPECT_EQ(parsed->name, "QUENDARIVE");
      const auto [status, complaints] = Validate(Entry(), temp_.path());
      EXPECT_EQ(status, 0) << complaints;
      EXPECT_EQ(complaints, "");
      // The comparison is exact, so a $HOME that got expanded, a lost backslash or a changed line
      // break in the folder name would show up here.
      EXPECT_EQ(LaunchAndReport(Entry(), temp_.path()), program.string())
          << "Exec=" << parsed->exec;
    }
  }
}

// GIO checks that the program exists before it undoes the "%%" escape, so it refuses to
// start a program whose path holds '%'; the entry is still what the format requires.
TEST_F(FeltraskLinux, PercentSignsAreDoubledInsideTheQuotedProgram) {
  ASSERT_TRUE(AutoRunAppilaction(L"/opt/percent %u %% %/Orvanta", kName));
  // Each percent sign is doubled on its own: %u becomes %%u, the pair %% becomes %%%%, and the
  // single one before the slash becomes %%. Undoubled, %u would be read as a field code and not as
  // part of the path.
  EXPECT_EQ(ParseEntry(Entry())->exec, "\"/opt/percent %%u %%%% %%/Orvanta\"");
  const auto [status, complaints] = Validate(Entry(), temp_.path());
  EXPECT_EQ(status, 0) << complaints;
  EXPECT_EQ(complaints, "");
}

TEST_F(FeltraskLinux, ValueNameBecomesTheFileNameAndTheNameKey) {
  // The name is used unchanged in the file name but has to survive escaping inside the file. The
  // leading space and the backslash are the cases where the parsed Name would differ if the
  // escaping were wrong.
  for (const std::string name : {"QUENDARIVE", " leading space", "展馆播放", "back\\slash"}) {
    SCOPED_TRACE(testing::PrintToString(name));
    const std::wstring wide = platform::FromUtf8(name);
    ASSERT_TRUE(AutoRunAppilaction(L"/opt/Orvanta", wide.c_str()));
    const auto parsed = ParseEntry(Entry(name));
    ASSERT_TRUE(parsed.has_value());
    EXPECT_EQ(parsed->name, name);
    const auto [status, complaints] = Validate(Entry(name), temp_.path());
    EXPECT_EQ(status, 0) << complaints;
    EXPECT_EQ(CancelAutoRunApplication(wide.c_str()), 0);
  }
}

TEST_F(FeltraskLinux, AddCreatesTheFoldersAndReplacingLeavesOneEntry) {
  // Makes sure the folder is really absent, since otherwise finding it later would not prove that
  // the add created it.
  ASSERT_FALSE(fs::exists(config_));
  ASSERT_TRUE(AutoRunAppilaction(L"/opt/old place/Orvanta", kName));
  ASSERT_TRUE(fs::is_directory(Autostart()));
  EXPECT_EQ(ParseEntry(Entry())->exec, "\"/opt/old place/Orvanta\"");

  // The second path is shorter than the first, so remains of the old content would show in the
  // file if it were overwritten without being cut.
  ASSERT_TRUE(AutoRunAppilaction(L"/opt/Orvanta", kName));
  EXPECT_EQ(ParseEntry(Entry())->exec, "\"/opt/Orvanta\"");
  EXPECT_EQ(FolderContents(Autostart()), std::vector<fs::path>{"QUENDARIVE.desktop"})
      << "no temporary file left behind";
  struct stat info {};
  ASSERT_EQ(stat(Entry().c_str(), &info), 0);
  // The mask drops the file type and keeps the permission bits: the owner may write, and everyone
  // else may only read.
  EXPECT_EQ(info.st_mode & 0777, 0644u);
}

TEST_F(FeltraskLinux, EmptyDataWritesAnEntryWithAnEmptyProgram) {
  ASSERT_TRUE(AutoRunAppilaction(L"", kName));
  // The parsed value is two quote characters with nothing between them, which differs from a
  // missing Exec key.
  EXPECT_EQ(ParseEntry(Entry())->exec, "\"\"");
  const auto [status, complaints] = Validate(Entry(), temp_.path());
  EXPECT_EQ(status, 0) << complaints;
}

TEST_F(FeltraskLinux, RemoveDeletesTheEntryThenReportsItMissing) {
  ASSERT_TRUE(AutoRunAppilaction(L"/opt/Orvanta", kName));
  // A second entry shows that removal goes by name and does not clear the folder.
  ASSERT_TRUE(AutoRunAppilaction(L"/opt/Other", L"Neighbour"));
  EXPECT_EQ(CancelAutoRunApplication(kName), 0);
  EXPECT_FALSE(fs::exists(Entry()));
  EXPECT_TRUE(fs::exists(Entry("Neighbour")));
  // The same call now finds no entry and answers 2, so callers can tell this from the 0 of a real
  // removal.
  EXPECT_EQ(CancelAutoRunApplication(kName), 2);
}

TEST_F(FeltraskLinux, RemoveWithoutTheFolderReportsMissingAndCreatesNothing) {
  EXPECT_EQ(CancelAutoRunApplication(kName), 2);
  EXPECT_FALSE(fs::exists(config_));
  // Nor when the configuration "folder" is a file.
  fs::create_directories(config_.parent_path());
  std::ofstream(config_) << "not a folder";
  EXPECT_EQ(CancelAutoRunApplication(kName), 2);
}

TEST_F(FeltraskLinux, ConfigFolderFallsBackToHomeWhenUnsetOrRelative) {
  const fs::path home = temp_.path() / "user";
  ScopedEnv homeEnv("HOME", home.string());
  const fs::path expected = home / ".config" / "autostart" / "QUENDARIVE.desktop";
  // An empty optional unsets the variable, and the second round gives it a relative path. Both
  // must end up in .config under HOME.
  for (const std::optional<std::string>& xdg :
       {std::optional<std::string>{}, std::optional<std::string>{"relative/config"}}) {
    SCOPED_TRACE(xdg.value_or("<unset>"));
    // Replaces the fixture's value for one round only. Its destructor puts the fixture's folder
    // back before the next round.
    ScopedEnv xdgEnv("XDG_CONFIG_HOME", xdg);
    ASSERT_TRUE(AutoRunAppilaction(L"/opt/Orvanta", kName));
    EXPECT_TRUE(fs::exists(expected));
    EXPECT_EQ(CancelAutoRunApplication(kName), 0);
    EXPECT_FALSE(fs::exists(expected));
  }
  EXPECT_FALSE(fs::exists("relative")) << "a relative XDG_CONFIG_HOME is ignored";
}

TEST_F(FeltraskLinux, UnusableNamesAreRefusedAndTouchNothing) {
  // None of these can name a file directly inside the autostart folder: the empty name and the dot
  // names are no file names, and a slash would lead into another folder.
  for (const wchar_t* name : {L"", L".", L"..", L"a/b", L"/QUENDARIVE"}) {
    SCOPED_TRACE(testing::PrintToString(platform::ToUtf8(name)));
    EXPECT_FALSE(AutoRunAppilaction(L"/opt/Orvanta", name));
    // 22 keeps a refused name apart from the 2 given for an entry that does not exist.
    EXPECT_EQ(CancelAutoRunApplication(name), 22);
  }
  EXPECT_FALSE(AutoRunAppilaction(L"/opt/Orvanta", nullptr));
  EXPECT_FALSE(AutoRunAppilaction(nullptr, kName));
  EXPECT_EQ(CancelAutoRunApplication(nullptr), 22);
  // Refusal has to come before any folder is created, so even the configuration folder must still
  // be absent.
  EXPECT_FALSE(fs::exists(config_));
}

TEST_F(FeltraskLinux, FolderThatCannotBeCreatedFailsWithoutAMessage) {
  fs::create_directories(config_.parent_path());
  // A plain file in the folder's place blocks creation even for root, which permission bits would
  // not do.
  std::ofstream(config_) << "not a folder";
  StderrCapture captured(temp_.path());
  EXPECT_FALSE(AutoRunAppilaction(L"/opt/Orvanta", kName));
  EXPECT_EQ(captured.Stop(), "");
}

TEST_F(FeltraskLinux, EntryThatCannotBeWrittenShowsTheWarning) {
  // This also creates the autostart folder, so the attempt gets past folder creation and fails
  // only at the entry itself.
  fs::create_directories(Entry());  // a folder where the entry file belongs
  StderrCapture captured(temp_.path());
  EXPECT_FALSE(AutoRunAppilaction(L"/opt/Orvanta", kName));
  // Here the warning is printed to stderr as the caption, a colon and the text.
  EXPECT_EQ(captured.Stop(), "友情提示: 添加自启动失败\n可能是360拦截\n");
  EXPECT_EQ(FolderContents(Autostart()), std::vector<fs::path>{"QUENDARIVE.desktop"})
      << "the temporary file is removed again";
  // The folder in the entry's place is neither removed (0) nor missing (2). The exact status is
  // left open.
  const auto status = CancelAutoRunApplication(kName);
  EXPECT_NE(status, 0);
  EXPECT_NE(status, 2);
}

}  // namespace
