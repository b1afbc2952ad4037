// The main dialog's rules around the state machine: ring selection, the start checks, the
// hot-key dispatch, its start-up read and end write of the settings, automatic start.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "framework/null/null_backend.h"
#include "presentation_fixture.h"
#include "resources/resource.h"

namespace producttest {
namespace {

using PresentationRules = PresentationTest;

// NextWaitClip starts looking at slot m_nWaitIndex, counted from 0, and afterwards stores the
// picked slot counted from 1, which is also where the next look begins. First case: index 0 gives
// A and stores 1; from 1 the empty slot is skipped, C is given and 3 stored; from 3 two empty
// slots are skipped and the ring wraps to A.
TEST_F(PresentationRules, RingSelectionSkipsEmptySlotsAndWraps) {
  OpenDialog("");
  boxes.clear();
  struct Case {
    std::vector<std::wstring> slots;
    int index;
    std::vector<std::wstring> expected;
    std::vector<int> indexes;
  } cases[] = {
      {{L"A", L"", L"C", L"", L""}, 0, {L"A", L"C", L"A", L"C"}, {1, 3, 1, 3}},
      {{L"A", L"", L"", L"", L""}, 0, {L"A", L"A"}, {1, 1}},
      {{L"A", L"B", L"C", L"D", L"E"}, 4, {L"E", L"A"}, {5, 1}},
      {{L"", L"", L"", L"", L""}, 2, {L"", L""}, {3, 4}},  // all empty: still returns
      {{L"", L"", L"", L"", L"E"}, 7, {L"E"}, {5}},
  };
  for (const Case& c : cases) {
    for (int i = 0; i < settings::kSlotCount; ++i)
      dlg->m_strWaitList[i] = c.slots[static_cast<std::size_t>(i)];
    // Set once per case, not per pick, because each pick has to carry on from the index the one
    // before it left.
    dlg->m_nWaitIndex = c.index;
    for (std::size_t n = 0; n < c.expected.size(); ++n) {
      EXPECT_EQ(dlg->NextWaitClip(), c.expected[n])
          << "case starting at " << c.index << ", pick " << n;
      // After the last slot the index stays at 5 and is not turned into 0, so the next call must
      // wrap by itself. The case that starts at 7 shows that an index beyond the ring still ends
      // at a filled slot.
      EXPECT_EQ(dlg->m_nWaitIndex, c.indexes[n]);
    }
  }
}

TEST_F(PresentationRules, StartInsistsOnSlotOneOfBothRings) {
  OpenDialog(StandardConfig());
  // Drops whatever was reported while opening, so that the count below covers the two starts
  // alone.
  boxes.clear();
  dlg->m_strWaitList[0].clear();
  Start();
  // Slot one of the standby ring is filled again so that only the sensor ring can stop the second
  // start. Any non-empty text will do here.
  dlg->m_strWaitList[0] = L"x";
  dlg->m_strPlayList[0].clear();
  Start();
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, L"至少得在第一行添加待机视频");
  EXPECT_EQ(boxes[1].text, L"至少得在第一行添加感应视频");
  for (const auto& box : boxes) {
    EXPECT_EQ(box.caption, L"提示");
    EXPECT_EQ(box.type, static_cast<UINT>(MB_OK));
    EXPECT_TRUE(box.owned);
  }
  // A refused start has to leave no trace: no playback window and no clip opened.
  EXPECT_FALSE(dlg->m_dlgPlay.IsWindowVisible());
  EXPECT_TRUE(OpenedClips().empty());
}

// The left brace needs its id, its key and exactly Shift. Enter needs its id and key but takes any
// modifiers. The right brace triggers nothing even when it matches.
TEST_F(PresentationRules, HotKeyDispatch) {
  struct Case {
    const char* name;
    int which;  // 0 "{", 1 Enter, 2 "}", 3 another id
    UINT modifiers;
    UINT vk;
    bool triggers;
  } cases[] = {
      {"shift+[", 0, MOD_SHIFT, VK_OEM_4, true},
      {"ctrl+shift+[", 0, MOD_SHIFT | MOD_CONTROL, VK_OEM_4, false},
      {"brace id with another key", 0, MOD_SHIFT, VK_RETURN, false},
      {"enter", 1, 0, VK_RETURN, true},
      {"enter id, any modifiers", 1, MOD_ALT, VK_RETURN, true},
      {"enter id with another key", 1, 0, VK_OEM_4, false},
      {"shift+]", 2, MOD_SHIFT, VK_OEM_6, false},
      {"unknown id", 3, 0, VK_RETURN, false},
  };
  for (const Case& c : cases) {
    // Opened anew for each case, since the presence set by one trigger would make the next case
    // look triggered.
    OpenDialog(StandardConfig());
    Start();
    // Listed in the order of Case::which and read from the dialog just opened.
    const int ids[] = {dlg->m_nHotKeyLeftBrace, dlg->m_nHotKeyEnter, dlg->m_nHotKeyRightBrace,
                       0x1234};
    // WM_HOTKEY carries the id in wParam, the modifiers in the low word of lParam and the key in
    // the high word.
    dlg->SendMessage(WM_HOTKEY, static_cast<WPARAM>(ids[c.which]),
                     MAKELPARAM(static_cast<WORD>(c.modifiers), static_cast<WORD>(c.vk)));
    EXPECT_EQ(dlg->m_bPresence == 1, c.triggers) << c.name;
  }
}

TEST_F(PresentationRules, HotKeysAreRegisteredAndTakenOnesReported) {
  OpenDialog(StandardConfig());
  EXPECT_TRUE(fw::null::IsHotKeyRegistered(MOD_SHIFT, VK_OEM_4));
  EXPECT_TRUE(fw::null::IsHotKeyRegistered(MOD_SHIFT, VK_OEM_6));
  EXPECT_TRUE(fw::null::IsHotKeyRegistered(0, VK_RETURN));
  EXPECT_NE(dlg->m_nHotKeyEnter, dlg->m_nHotKeyLeftBrace);
  EXPECT_NE(dlg->m_nHotKeyEnter, dlg->m_nHotKeyRightBrace);
  CloseDialog();
  EXPECT_FALSE(fw::null::IsHotKeyRegistered(0, VK_RETURN));

  fw::null::Reset();
  // Both keys are taken before Create, because that is where the dialog registers its keys and
  // reports the ones it can't get.
  fw::null::SetHotKeyHeldElsewhere(MOD_SHIFT, VK_OEM_6, true);
  fw::null::SetHotKeyHeldElsewhere(0, VK_RETURN, true);
  boxes.clear();
  WriteConfig(StandardConfig());
  dlg = std::make_unique<COrvantaDlg>();
  app.m_pMainWnd = dlg.get();
  ASSERT_TRUE(dlg->Create(IDD_ORVANTA_DIALOG));
  // A taken key is reported and passed over: Create still succeeds, and Enter is tried after the
  // right brace has failed.
  ASSERT_EQ(boxes.size(), 2u);
  EXPECT_EQ(boxes[0].text, L"}被占用");
  EXPECT_EQ(boxes[1].text, L"回车被占用");
  EXPECT_EQ(boxes[0].caption, L"信息提示");
  EXPECT_TRUE(fw::null::IsHotKeyRegistered(MOD_SHIFT, VK_OEM_4));  // the rest works
}

TEST_F(PresentationRules, KeyFilterTurnsEnterEscAndSpaceIntoNothing) {
  // Both rings are filled, so an Enter that did reach the start button would really start playback
  // and not be stopped by the start checks.
  OpenDialog(StandardConfig());
  for (UINT vk : {VK_RETURN, VK_ESCAPE, VK_SPACE}) fw::null::KeyDown(dlg->GetSafeHwnd(), vk);
  EXPECT_FALSE(dlg->m_dlgPlay.IsWindowVisible());  // Enter did not press "开始播放"
  EXPECT_NE(dlg->GetSafeHwnd(), nullptr);          // Esc did not close the dialog
}

}  // namespace
}  // namespace producttest
