// The GTK backend's conversion tables: key values to virtual keys, virtual keys to the
// US key symbols grabbed for hot keys, and Windows filter strings to GTK globs.
#include <gdk/gdkkeysyms.h>
#include <gtest/gtest.h>

#include "framework/gtk/file_filter.h"
#include "framework/gtk/key_map.h"

namespace {

TEST(KeyMap, KeyValuesBecomeTheVirtualKeysOurHandlersCompare) {
  struct Case {
    unsigned int keyval;
    UINT vk;
  } cases[] = {
      {GDK_KEY_Return, VK_RETURN},
      {GDK_KEY_KP_Enter, VK_RETURN},
      {GDK_KEY_Escape, VK_ESCAPE},
      {GDK_KEY_space, VK_SPACE},
      {GDK_KEY_bracketleft, VK_OEM_4},
      {GDK_KEY_braceleft, VK_OEM_4},
      {GDK_KEY_bracketright, VK_OEM_6},
      {GDK_KEY_braceright, VK_OEM_6},
      {GDK_KEY_a, 'A'},
      {GDK_KEY_Z, 'Z'},
      {GDK_KEY_0, '0'},
      {GDK_KEY_9, '9'},
      {GDK_KEY_Tab, 0},
      {GDK_KEY_Left, 0},
      {GDK_KEY_Shift_L, 0},
      {GDK_KEY_exclam, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(fw::gtk::KeyvalToVirtualKey(c.keyval), c.vk) << c.keyval;
}

TEST(KeyMap, HotKeysGrabTheUsLayoutKeyOfTheVirtualKey) {
  struct Case {
    UINT vk;
    unsigned long keysym;
  } cases[] = {
      {VK_RETURN, GDK_KEY_Return},
      {VK_OEM_4, GDK_KEY_bracketleft},
      {VK_OEM_6, GDK_KEY_bracketright},
      {VK_ESCAPE, GDK_KEY_Escape},
      {VK_SPACE, GDK_KEY_space},
      {'A', GDK_KEY_a},
      {'Q', GDK_KEY_q},
      {'7', GDK_KEY_7},
      {0x70 /* VK_F1 */, 0},
      {0, 0},
  };
  for (const Case& c : cases) EXPECT_EQ(fw::gtk::VirtualKeyToUsKeysym(c.vk), c.keysym) << c.vk;
}

TEST(FileFilter, WindowsPatternsBecomeCaseInsensitiveGlobs) {
  struct Case {
    const wchar_t* pattern;
    const char* glob;
  } cases[] = {
      {L"*.avi", "*.[aA][vV][iI]"},
      {L"*.MP4", "*.[mM][pP]4"},
      {L"*.*", "*"},
      {L"*", "*"},
      {L"clip?.mkv", "[cC][lL][iI][pP]?.[mM][kK][vV]"},
      {L"a[1].mov", "[aA][[]1].[mM][oO][vV]"},
  };
  for (const Case& c : cases) EXPECT_EQ(fw::gtk::CaseInsensitiveGlob(c.pattern), c.glob);
}

TEST(FileFilter, FilterStringsSplitIntoNamedFilters) {
  const auto filters =
      fw::gtk::ParseFileFilter(L"视频文件(*.avi;*.mp4)|*.avi; *.mp4|所有文件 (*.*)|*.*||");
  ASSERT_EQ(filters.size(), 2u);
  EXPECT_EQ(filters[0].name, "视频文件(*.avi;*.mp4)");
  EXPECT_EQ(filters[0].patterns, (std::vector<std::string>{"*.[aA][vV][iI]", "*.[mM][pP]4"}));
  EXPECT_EQ(filters[1].name, "所有文件 (*.*)");
  EXPECT_EQ(filters[1].patterns, (std::vector<std::string>{"*"}));

  struct Case {
    const wchar_t* filter;
    std::size_t count;
  } cases[] = {
      {L"", 0},                       // no filter at all
      {L"Video|*.avi", 1},            // without the closing "||"
      {L"Video|*.avi|", 1},           // a single closing bar
      {L"Video||Other|*.txt||", 1},   // an entry without patterns is dropped
      {L"Video|;;|Text|*.txt||", 1},  // an entry whose patterns are all empty is dropped
      {L"Video", 0},                  // a name without its patterns
  };
  for (const Case& c : cases) {
    EXPECT_EQ(fw::gtk::ParseFileFilter(c.filter).size(), c.count) << std::wstring(c.filter).size();
  }
}

}  // namespace
