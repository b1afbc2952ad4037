// The playlist editor of the main dialog: which slot and edit each browse and delete button
// serves, the open-file dialog it asks for, the current directory around it, and slots that
// change in memory at once and reach the file only when the dialog ends.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "config/ini.h"
#include "config/settings_keys.h"
#include "framework/file_dialog.h"
#include "framework/null/null_backend.h"
#include "platform/process_paths.h"
#include "playback/testing/player_log.h"
#include "presentation/orvanta_dlg.h"
#include "presentation_fixture.h"

namespace producttest {
namespace {

enum class Ring { Standby, Sensor };
enum class Button { Browse, Delete };

// The display edits of rows 1 to 5, as the dialog's layout places them.
constexpr int kStandbyEdits[5] = {1007, 1008, 1009, 1010, 1006};
constexpr int kSensorEdits[5] = {1021, 1022, 1023, 1024, 1025};

struct MappingRow {
  int button;
  Button kind;
  Ring ring;
  int row;  // 0..4
  int edit;
};

const MappingRow kMapping[] = {
    {1011, Button::Browse, Ring::Standby, 0, 1007}, {1012, Button::Browse, Ring::Standby, 1, 1008},
    {1013, Button::Browse, Ring::Standby, 2, 1009}, {1014, Button::Browse, Ring::Standby, 3, 1010},
    {1015, Button::Browse, Ring::Standby, 4, 1006}, {1026, Button::Browse, Ring::Sensor, 0, 1021},
    {1027, Button::Browse, Ring::Sensor, 1, 1022},  {1028, Button::Browse, Ring::Sensor, 2, 1023},
    {1029, Button::Browse, Ring::Sensor, 3, 1024},  {1030, Button::Browse, Ring::Sensor, 4, 1025},
    {1017, Button::Delete, Ring::Standby, 0, 1007}, {1016, Button::Delete, Ring::Standby, 1, 1008},
    {1018, Button::Delete, Ring::Standby, 2, 1009}, {1019, Button::Delete, Ring::Standby, 3, 1010},
    {1020, Button::Delete, Ring::Standby, 4, 1006}, {1032, Button::Delete, Ring::Sensor, 0, 1021},
    {1031, Button::Delete, Ring::Sensor, 1, 1022},  {1033, Button::Delete, Ring::Sensor, 2, 1023},
    {1034, Button::Delete, Ring::Sensor, 3, 1024},  {1035, Button::Delete, Ring::Sensor, 4, 1025},
};

// Every slot and every edit of the dialog, to see exactly which one a button changed.
struct Snapshot {
  std::vector<std::wstring> slots;  // standby 1..5, then sensor 1..5
  std::vector<std::wstring> edits;  // in the same order

  bool operator==(const Snapshot&) const = default;
};

class PlaylistEditor : public PresentationTest {
 protected:
  void TearDown() override {
    fw::null::SetFileDialogHandler(nullptr);
    PresentationTest::TearDown();
  }

  Snapshot Take() const {
    Snapshot s;
    for (int i = 0; i < 5; ++i) s.slots.push_back(dlg->m_strWaitList[i]);
    for (int i = 0; i < 5; ++i) s.slots.push_back(dlg->m_strPlayList[i]);
    for (int id : kStandbyEdits) s.edits.push_back(dlg->GetDlgItemText(id));
    for (int id : kSensorEdits) s.edits.push_back(dlg->GetDlgItemText(id));
    return s;
  }

  // Every slot and edit filled, each with its own clip.
  void FillAllSlots() {
    for (int i = 0; i < 5; ++i) {
      const std::string w = "W" + std::to_string(i + 1) + ".mp4";
      const std::string s = "S" + std::to_string(i + 1) + ".mp4";
      dlg->m_strWaitList[i] = MakeClip(w);
      dlg->SetDlgItemText(kStandbyEdits[i], std::wstring(w.begin(), w.end()).c_str());
      dlg->m_strPlayList[i] = MakeClip(s);
      dlg->SetDlgItemText(kSensorEdits[i], std::wstring(s.begin(), s.end()).c_str());
    }
  }

  void Click(int id) { fw::null::ClickButton(dlg->GetSafeHwnd(), id); }

  // Answers every file dialog with `chosen` and notes what it was asked.
  void AnswerFileDialogs(std::optional<std::wstring> chosen) {
    fw::null::SetFileDialogHandler([this, chosen](const fw::CFileDialog& d) {
      requests.push_back({d.IsOpenDialog() != FALSE, d.DefaultExt(), d.InitialFileName(), d.Flags(),
                          d.Filter(), d.m_initialDir});
      return chosen;
    });
  }

  struct Request {
    bool open;
    std::wstring defaultExt, fileName;
    DWORD flags;
    std::wstring filter, initialDir;
  };
  std::vector<Request> requests;
};

TEST_F(PlaylistEditor, EachButtonServesItsOwnSlotAndEdit) {
  OpenDialog(StandardConfig());
  const std::wstring startDir = platform::GetCurrentDir();
  for (const MappingRow& m : kMapping) {
    SCOPED_TRACE("button " + std::to_string(m.button));
    FillAllSlots();
    Snapshot expected = Take();
    const std::size_t index = (m.ring == Ring::Standby ? 0 : 5) + static_cast<std::size_t>(m.row);
    requests.clear();
    if (m.kind == Button::Browse) {
      const std::wstring picked = MakeClip("picked-" + std::to_string(m.button) + ".mkv");
      AnswerFileDialogs(picked);
      expected.slots[index] = picked;
      expected.edits[index] = L"picked-" + std::to_wstring(m.button) + L".mkv";
    } else {
      AnswerFileDialogs(MakeClip("unexpected.mp4"));
      expected.slots[index].clear();
      expected.edits[index].clear();
    }
    Click(m.button);
    EXPECT_EQ(Take(), expected);
    if (m.kind == Button::Browse) {
      ASSERT_EQ(requests.size(), 1u);
      const wchar_t* folder = m.ring == Ring::Standby ? L"待机视频" : L"感应视频";
      EXPECT_EQ(requests[0].initialDir, startDir + fw::kPathSeparator + folder);
    } else {
      EXPECT_TRUE(requests.empty());  // deleting asks nothing
    }
    EXPECT_EQ(platform::GetCurrentDir(), startDir);
  }
  EXPECT_TRUE(boxes.empty());
}

TEST_F(PlaylistEditor, FileDialogIsAnOpenDialogWithTheVideoFilter) {
  OpenDialog(StandardConfig());
  AnswerFileDialogs(std::nullopt);
  Click(1015);
  ASSERT_EQ(requests.size(), 1u);
  const Request& r = requests[0];
  EXPECT_TRUE(r.open);
  EXPECT_EQ(r.defaultExt, L"");
  EXPECT_EQ(r.fileName, L"");
  EXPECT_EQ(r.flags, 0x800004u);
  EXPECT_EQ(r.filter, L"视频文件(*.avi;*.mp4;*.mov;*.mkv;*.mpg) |*.avi;*.mp4;*.mov;*.mkv;*.mpg;||");
  EXPECT_EQ(g_strVideoFilter, r.filter);
}

// Removes the long folder made below `top`, one level at a time by short relative names. The
// Windows C runtime's file functions take no path longer than MAX_PATH, and a recursive removal
// of such a folder there can list the wrong folder and never end; relative names stay short.
void RemoveLongFolder(const std::filesystem::path& top) {
  std::filesystem::path level = top;
  std::vector<std::filesystem::path> names;
  std::error_code ignored;
  for (const std::wstring name = std::wstring(60, L'd');
       platform::SetCurrentDir((level / name).wstring());) {
    level /= name;
    names.push_back(name);
  }
  std::filesystem::remove(std::filesystem::path("Bin") / "config.ini", ignored);
  std::filesystem::remove("Bin", ignored);
  while (!names.empty()) {
    level = level.parent_path();
    platform::SetCurrentDir(level.wstring());
    std::filesystem::remove(names.back(), ignored);
    names.pop_back();
  }
}

TEST_F(PlaylistEditor, CurrentDirectoryIsPutBackWhateverTheFileDialogDid) {
  struct Case {
    const char* name;
    int button;
    bool pick;
    bool longFolder;  // the program's folder path is longer than 500 characters
  };
  const Case cases[] = {
      {"cancel on a filled slot", 1011, false, false},
      {"cancel on an empty slot", 1012, false, false},
      {"pick from another folder", 1028, true, false},
      {"pick while the current folder is a long one", 1028, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    OpenDialog(StandardConfig());
    if (c.longFolder) {
      std::filesystem::path deep = Folder();
      while (deep.wstring().size() <= 520) deep /= std::wstring(60, L'd');
      std::filesystem::create_directories(deep / "Bin");
      std::filesystem::copy_file(std::filesystem::path("Bin") / "config.ini",
                                 deep / "Bin" / "config.ini");
      ASSERT_TRUE(platform::SetCurrentDir(deep.wstring()));
    }
    const std::wstring startDir = platform::GetCurrentDir();
    ASSERT_EQ(startDir.size() > 500, c.longFolder);
    // The settings file by its relative name, quietly. Windows' profile functions take no
    // path longer than MAX_PATH, so from a long folder the file is out of their reach there
    // whatever the editor does; that row then checks the current directory alone.
    const auto settingsFound = [this] {
      boxes.clear();
      CIni ini(settings::kConfigFilePath);
      return ini.GetInt(settings::kSectionConfig, settings::kKeyWaitTime) == 5 && boxes.empty();
    };
    const bool settingsReachable = settingsFound();
    ASSERT_TRUE(settingsReachable || c.longFolder);
    const std::filesystem::path elsewhere = std::filesystem::path(Folder()) / "elsewhere";
    std::filesystem::create_directories(elsewhere);
    const std::wstring picked = (elsewhere / "far.mp4").wstring();
    const Snapshot before = Take();
    // The real dialog may leave the process in the folder the operator browsed to.
    fw::null::SetFileDialogHandler([&](const fw::CFileDialog&) -> std::optional<std::wstring> {
      std::filesystem::current_path(elsewhere);
      if (!c.pick) return std::nullopt;
      return picked;
    });
    Click(c.button);
    EXPECT_EQ(platform::GetCurrentDir(), startDir);
    Snapshot expected = before;
    if (c.pick) {
      expected.slots[7] = picked;
      expected.edits[7] = L"far.mp4";
    }
    EXPECT_EQ(Take(), expected);
    // The settings file is still found by its relative name.
    if (settingsReachable) {
      EXPECT_TRUE(settingsFound());
    }
    if (c.longFolder) RemoveLongFolder(Folder());
  }
}

TEST_F(PlaylistEditor, SlotsJoinTheRingsAtOnceAndReachTheFileOnlyAtTheEnd) {
  OpenDialog(StandardConfig());
  const std::string fileAtStart = ReadConfig();
  Start();
  const std::wstring w2 = MakeClip("W2.mp4");
  AnswerFileDialogs(w2);
  Click(1012);  // standby row 2 while W1 plays
  EndClip();    // W2 now comes before W3
  Click(1018);  // standby row 3 cleared while W2 plays
  EndClip();    // W3 is gone: back to W1
  AnswerFileDialogs(MakeClip("S3.mp4"));
  Click(1028);  // sensor row 3
  Click(1032);  // sensor rows 1 and 2 cleared
  Click(1031);
  Trigger();  // the sensor ring starts at its first filled slot
  std::vector<std::wstring> names;
  for (const auto& path : OpenedClips()) names.push_back(ClipName(path));
  EXPECT_EQ(names, (std::vector<std::wstring>{L"W1", L"W2", L"W1", L"S3"}));
  EXPECT_EQ(ReadConfig(), fileAtStart);

  CloseDialog();
  EXPECT_EQ(ConfigValue(settings::kSectionWaitList, L"two"), w2);
  EXPECT_EQ(ConfigValue(settings::kSectionWaitList, L"three"), L"");
  EXPECT_EQ(ConfigValue(settings::kSectionPlayList, L"one"), L"");
  EXPECT_EQ(ConfigValue(settings::kSectionPlayList, L"two"), L"");
  EXPECT_EQ(ConfigValue(settings::kSectionPlayList, L"three"), MakeClip("S3.mp4"));
}

TEST(GetFileNameFromPath, NameAfterTheLastSeparatorOrTheWholeText) {
  const std::wstring sep(1, fw::kPathSeparator);
  const wchar_t other = fw::kPathSeparator == L'/' ? L'\\' : L'/';
  struct Case {
    std::wstring path;
    std::wstring name;
  };
  const Case cases[] = {
      {L"D:" + sep + L"media" + sep + L"intro.mp4", L"intro.mp4"},
      {L"intro.mp4", L"intro.mp4"},
      {sep + L"待机视频" + sep + L"欢迎 1.avi", L"欢迎 1.avi"},
      {L"media" + sep, L""},
      {L"", L""},
      {std::wstring(L"a") + other + L"b.mp4", std::wstring(L"a") + other + L"b.mp4"},
  };
  for (const Case& c : cases) EXPECT_EQ(GetFileNameFromPath(c.path), c.name);
}

}  // namespace
}  // namespace producttest
