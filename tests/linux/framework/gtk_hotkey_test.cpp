// System-wide hot keys with real key presses (XTest): grabs by physical key with the lock
// variants, keypad Enter as Enter, combinations held by another X client, and Enter
// reaching our own modal windows while they have the focus.
#include <X11/keysym.h>

#include "framework/gtk/gtk_backend.h"
#include "framework/message_box.h"
#include "gtk_fixture.h"

namespace gtktest {
namespace {

using namespace std::chrono_literals;

constexpr unsigned int kAllLockVariants[] = {0, kLockMask, kMod2Mask, kLockMask | kMod2Mask};

// Turns a lock key on for the test's duration.
class LockKeyOn {
 public:
  LockKeyOn(XConnection& x, unsigned long keysym) : x_(x), keysym_(keysym) { x_.Tap(keysym_); }
  ~LockKeyOn() { x_.Tap(keysym_); }
  LockKeyOn(const LockKeyOn&) = delete;
  LockKeyOn& operator=(const LockKeyOn&) = delete;

 private:
  XConnection& x_;
  unsigned long keysym_;
};

class HotKeys : public GtkBackendTest {
 protected:
  void SetUp() override {
    GtkBackendTest::SetUp();
    ASSERT_TRUE(dlg.Create(kTestDialogId));
    ASSERT_FALSE(x.NumLockOn());
  }
  bool WaitForEvent(const std::wstring& event) {
    const int before = CountEvents(dlg, event);
    return PumpUntil([&] { return CountEvents(dlg, event) > before; });
  }
  // True when a fresh client can grab the combination in every lock variant: we hold none.
  bool FreeForOthers(unsigned long keysym, unsigned int modifiers) {
    XConnection probe;
    const bool free =
        probe.GrabKey(keysym, modifiers, {0, kLockMask, kMod2Mask, kLockMask | kMod2Mask});
    if (free) probe.UngrabKey(keysym, modifiers, {0, kLockMask, kMod2Mask, kLockMask | kMod2Mask});
    return free;
  }
  TestDialog dlg;
  XConnection x;
};

TEST_F(HotKeys, ARealKeyPressArrivesAsWmHotKeyWhateverTheLockKeys) {
  ASSERT_TRUE(dlg.RegisterHotKey(5, MOD_SHIFT, VK_OEM_4));
  x.Tap(XK_bracketleft, {XK_Shift_L});
  ASSERT_TRUE(WaitForEvent(L"hotkey5:4:219"));
  {
    LockKeyOn numLock(x, XK_Num_Lock);
    ASSERT_TRUE(x.NumLockOn());
    x.Tap(XK_bracketleft, {XK_Shift_L});
    ASSERT_TRUE(WaitForEvent(L"hotkey5:4:219"));
    LockKeyOn capsLock(x, XK_Caps_Lock);
    x.Tap(XK_bracketleft, {XK_Shift_L});
    ASSERT_TRUE(WaitForEvent(L"hotkey5:4:219"));
  }
  EXPECT_FALSE(x.NumLockOn());
  // Other modifiers are not the registered combination.
  x.Tap(XK_bracketleft);
  x.Tap(XK_bracketleft, {XK_Control_L, XK_Shift_L});
  PumpFor(100ms);
  EXPECT_EQ(CountEvents(dlg, L"hotkey"), 3);
}

TEST_F(HotKeys, KeypadEnterCountsAsEnter) {
  ASSERT_TRUE(dlg.RegisterHotKey(9, 0, VK_RETURN));
  x.Tap(XK_Return);
  ASSERT_TRUE(WaitForEvent(L"hotkey9:0:13"));
  x.Tap(XK_KP_Enter);
  ASSERT_TRUE(WaitForEvent(L"hotkey9:0:13"));
  LockKeyOn numLock(x, XK_Num_Lock);
  x.Tap(XK_KP_Enter);
  ASSERT_TRUE(WaitForEvent(L"hotkey9:0:13"));
  EXPECT_TRUE(dlg.UnregisterHotKey(9));
  EXPECT_TRUE(FreeForOthers(XK_Return, 0));
  EXPECT_TRUE(FreeForOthers(XK_KP_Enter, 0));
}

TEST_F(HotKeys, ACombinationAnotherClientHoldsIsRefusedAndLeavesNothingGrabbed) {
  // The other client holds one lock variant only: the registration must still fail as a
  // whole, and the variants we could have had must not stay grabbed.
  for (const unsigned int variant : kAllLockVariants) {
    XConnection other;
    ASSERT_TRUE(other.GrabKey(XK_bracketright, kShiftMask, {variant}));
    EXPECT_FALSE(dlg.RegisterHotKey(11, MOD_SHIFT, VK_OEM_6)) << "variant " << variant;
    PumpFor(30ms);  // a late X error would end the program here
    other.UngrabKey(XK_bracketright, kShiftMask, {variant});
    EXPECT_TRUE(FreeForOthers(XK_bracketright, kShiftMask)) << "variant " << variant;
  }
  ASSERT_TRUE(dlg.RegisterHotKey(11, MOD_SHIFT, VK_OEM_6));
  EXPECT_FALSE(FreeForOthers(XK_bracketright, kShiftMask));  // now the combination is ours
  x.Tap(XK_bracketright, {XK_Shift_R});
  ASSERT_TRUE(WaitForEvent(L"hotkey11:4:221"));
}

TEST_F(HotKeys, OneRegistrationPerCombinationReleasedByUnregisterOrWithTheWindow) {
  ASSERT_TRUE(dlg.RegisterHotKey(1, MOD_SHIFT, VK_OEM_4));
  TestDialog second;
  ASSERT_TRUE(second.Create(kTestDialogId));
  EXPECT_FALSE(second.RegisterHotKey(2, MOD_SHIFT, VK_OEM_4));
  EXPECT_FALSE(second.UnregisterHotKey(1));  // not its hot key
  EXPECT_TRUE(dlg.UnregisterHotKey(1));
  EXPECT_FALSE(dlg.UnregisterHotKey(1));
  ASSERT_TRUE(second.RegisterHotKey(2, MOD_SHIFT, VK_OEM_4));
  x.Tap(XK_bracketleft, {XK_Shift_L});
  ASSERT_TRUE(PumpUntil([&] { return CountEvents(second, L"hotkey2:4:219") == 1; }));
  EXPECT_EQ(CountEvents(dlg, L"hotkey"), 0);
  second.DestroyWindow();
  EXPECT_TRUE(FreeForOthers(XK_bracketleft, kShiftMask));
}

// Steps run from the GLib loop while a modal window of ours is up.
struct ModalScript {
  std::function<bool()> step;  // true when done
  static gboolean Tick(gpointer data) {
    return static_cast<ModalScript*>(data)->step() ? G_SOURCE_REMOVE : G_SOURCE_CONTINUE;
  }
};

// As on Windows, Enter stays the hot key while our own modal dialog has the focus: the
// presence sensor's Enter must never press the dialog's default button.
TEST_F(HotKeys, EnterStaysTheHotKeyWhileOurOwnModalDialogHasTheFocus) {
  dlg.ShowWindow(SW_SHOW);
  ASSERT_TRUE(WaitForFocus(dlg.GetSafeHwnd()));
  ASSERT_TRUE(dlg.RegisterHotKey(3, 0, VK_RETURN));
  ASSERT_FALSE(FreeForOthers(XK_Return, 0));

  TestDialog modal(kTestDialogId, &dlg);
  bool ownerDisabled = false;
  bool heldWhileFocused = false;
  int stage = 0;
  ModalScript script{[&] {
    const HWND m = modal.GetSafeHwnd();
    if (m == nullptr) return false;
    GtkWidget* w = fw::gtk::WidgetOf(m);
    if (stage == 0 && gtk_widget_get_mapped(w) && gtk_window_has_toplevel_focus(GTK_WINDOW(w))) {
      ownerDisabled = !gtk_widget_is_sensitive(fw::gtk::WidgetOf(dlg.GetSafeHwnd()));
      heldWhileFocused = !FreeForOthers(XK_Return, 0);
      modal.SetItemFocus(IDOK);
      x.Tap(XK_Return);  // the hot key, not the OK button
      stage = 1;
    } else if (stage == 1 && CountEvents(dlg, L"hotkey3:0:13") > 0) {
      modal.EndDialog(IDCANCEL);
      return true;
    }
    return false;
  }};
  g_timeout_add(20, &ModalScript::Tick, &script);
  const guint safety = g_timeout_add(
      5000,
      [](gpointer d) -> gboolean {
        static_cast<TestDialog*>(d)->EndDialog(-5);
        return G_SOURCE_REMOVE;
      },
      &modal);
  EXPECT_EQ(modal.DoModal(), IDCANCEL) << "ended by the script after the hot key, not by Enter";
  g_source_remove(safety);
  EXPECT_TRUE(ownerDisabled);
  EXPECT_TRUE(heldWhileFocused);
  EXPECT_EQ(CountEvents(dlg, L"hotkey"), 1);
  EXPECT_TRUE(gtk_widget_is_sensitive(fw::gtk::WidgetOf(dlg.GetSafeHwnd())));
  EXPECT_FALSE(FreeForOthers(XK_Return, 0));
}

TEST_F(HotKeys, EnterStaysTheHotKeyOverOurRealMessageBox) {
  UseRealMessageBoxes();
  dlg.ShowWindow(SW_SHOW);
  ASSERT_TRUE(dlg.RegisterHotKey(3, 0, VK_RETURN));
  GtkWidget* box = nullptr;
  bool ownerDisabled = false;
  bool held = false;
  int okButtonHeight = 0;
  int stage = 0;
  ModalScript script{[&] {
    GList* windows = gtk_window_list_toplevels();
    for (GList* l = windows; l != nullptr; l = l->next) {
      if (GTK_IS_MESSAGE_DIALOG(l->data)) box = GTK_WIDGET(l->data);
    }
    g_list_free(windows);
    if (box == nullptr || !gtk_widget_get_mapped(box) ||
        !gtk_window_has_toplevel_focus(GTK_WINDOW(box))) {
      return false;
    }
    if (stage == 1) {
      if (CountEvents(dlg, L"hotkey3:0:13") == 0) return false;
      gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_OK);  // the operator clicks OK
      return true;
    }
    ownerDisabled = !gtk_widget_is_sensitive(fw::gtk::WidgetOf(dlg.GetSafeHwnd()));
    held = !FreeForOthers(XK_Return, 0);
    GtkWidget* ok = gtk_dialog_get_widget_for_response(GTK_DIALOG(box), GTK_RESPONSE_OK);
    okButtonHeight = ok != nullptr ? gtk_widget_get_allocated_height(ok) : 0;
    EXPECT_STREQ(gtk_window_get_title(GTK_WINDOW(box)), "提示");
    GtkMessageType type = GTK_MESSAGE_OTHER;
    g_object_get(box, "message-type", &type, nullptr);
    EXPECT_EQ(type, GTK_MESSAGE_WARNING);
    EXPECT_EQ(gtk_window_get_transient_for(GTK_WINDOW(box)),
              GTK_WINDOW(fw::gtk::WidgetOf(dlg.GetSafeHwnd())));
    x.Tap(XK_Return);  // the hot key: the box stays up
    stage = 1;
    return false;
  }};
  g_timeout_add(20, &ModalScript::Tick, &script);
  EXPECT_EQ(dlg.MessageBox(L"至少得在第一行添加待机视频", L"提示", MB_OK | MB_ICONEXCLAMATION),
            IDOK);
  EXPECT_TRUE(ownerDisabled);
  EXPECT_TRUE(held);
  // The compact style of our dialogs does not reach message boxes.
  EXPECT_GT(okButtonHeight, 26);
  EXPECT_EQ(CountEvents(dlg, L"hotkey"), 1);
  EXPECT_FALSE(FreeForOthers(XK_Return, 0));
}

}  // namespace
}  // namespace gtktest
