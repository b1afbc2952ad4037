// Modal runs: DoModal disables its owner and runs a nested loop until EndDialog; the
// open-file dialog starts in its folder, filters without regard to case and returns the
// full path.
#include <atomic>
#include <filesystem>
#include <fstream>

#include "framework/app.h"
#include "framework/file_dialog.h"
#include "framework/gtk/gtk_backend.h"
#include "framework/message_box.h"
#include "framework/system.h"
#include "gtk_fixture.h"

namespace gtktest {
namespace {

using namespace std::chrono_literals;

// Runs from the GLib loop while a modal run is in progress, until it returns true.
class Script {
 public:
  // Make it before calling DoModal, which does not return until the run ends. GLib keeps the plain
  // pointer to this object, so it must stay at its address while the timer exists.
  explicit Script(std::function<bool()> step) : step_(std::move(step)) {
    source_ = g_timeout_add(20, &Script::Tick, this);
  }
  // Needed when the run ends before the step has returned true: the timer would otherwise call
  // into a dead object. After a finished step source_ is 0 and there is nothing left to remove.
  ~Script() {
    if (source_ != 0) g_source_remove(source_);
  }
  Script(const Script&) = delete;
  Script& operator=(const Script&) = delete;

 private:
  static gboolean Tick(gpointer data) {
    auto* self = static_cast<Script*>(data);
    // The step may run a nested loop itself. GLib does not dispatch a source again while its
    // callback is still running, so a step is never entered twice.
    if (!self->step_()) return G_SOURCE_CONTINUE;
    // Returning G_SOURCE_REMOVE destroys the timer, so its id is forgotten first and the
    // destructor does not remove it a second time.
    self->source_ = 0;
    return G_SOURCE_REMOVE;
  }
  std::function<bool()> step_;
  guint source_ = 0;
};

// Returns a window on screen of the given type or one derived from it, or null if there is none
// yet, which lets scripts simply try again. With several matches the last in GTK's list wins.
GtkWidget* FindToplevel(GType type) {
  GtkWidget* found = nullptr;
  GList* windows = gtk_window_list_toplevels();
  for (GList* l = windows; l != nullptr; l = l->next) {
    if (G_TYPE_CHECK_INSTANCE_TYPE(l->data, type) && gtk_widget_get_mapped(GTK_WIDGET(l->data))) {
      found = GTK_WIDGET(l->data);
    }
  }
  // Frees the list only; the windows in it still belong to GTK.
  g_list_free(windows);
  return found;
}

class Modal : public GtkBackendTest {};

TEST_F(Modal, DoModalDisablesTheOwnerUntilEndDialogAndReturnsItsResult) {
  TestDialog owner;
  ASSERT_TRUE(owner.Create(kTestDialogId));
  owner.ShowWindow(SW_SHOW);
  TestDialog modal(kTestDialogId, &owner);
  bool ownerDisabled = false;
  bool modalFlag = false;
  Script script([&] {
    // DoModal has not made the window yet, so try again on the next tick.
    if (modal.GetSafeHwnd() == nullptr) return false;
    // Kept in locals because these states exist only during the run, while the checks come after
    // DoModal has returned.
    ownerDisabled = !gtk_widget_is_sensitive(fw::gtk::WidgetOf(owner.GetSafeHwnd()));
    modalFlag =
        modal.IsModal() && gtk_window_get_modal(GTK_WINDOW(fw::gtk::WidgetOf(modal.GetSafeHwnd())));
    EXPECT_EQ(gtk_window_get_transient_for(GTK_WINDOW(fw::gtk::WidgetOf(modal.GetSafeHwnd()))),
              GTK_WINDOW(fw::gtk::WidgetOf(owner.GetSafeHwnd())));
    // Comes last, since the dialog's window goes away with the run it ends.
    modal.EndDialog(42);
    return true;
  });
  EXPECT_EQ(modal.DoModal(), 42);
  EXPECT_TRUE(ownerDisabled);
  EXPECT_TRUE(modalFlag);
  EXPECT_FALSE(modal.IsModal());
  EXPECT_EQ(modal.GetSafeHwnd(), nullptr);  // the window went with the run
  EXPECT_TRUE(gtk_widget_is_sensitive(fw::gtk::WidgetOf(owner.GetSafeHwnd())));
}

TEST_F(Modal, WithoutAParentTheMainWindowOwnsTheDialog) {
  struct App : fw::CWinApp {
  } app;
  TestDialog main;
  ASSERT_TRUE(main.Create(kTestDialogId));
  main.ShowWindow(SW_SHOW);
  // The dialog below is given no parent, so this pointer is what leads to its owner. It has to be
  // set before DoModal.
  app.m_pMainWnd = &main;
  TestDialog modal;
  bool mainDisabled = false;
  Script script([&] {
    if (modal.GetSafeHwnd() == nullptr) return false;
    mainDisabled = !gtk_widget_is_sensitive(fw::gtk::WidgetOf(main.GetSafeHwnd()));
    modal.SendMessage(WM_CLOSE);  // the close box cancels
    return true;
  });
  EXPECT_EQ(modal.DoModal(), IDCANCEL);
  EXPECT_TRUE(mainDisabled);
  EXPECT_EQ(modal.events, (std::vector<std::wstring>{L"cancel"}));
}

// No EndDialog gives a result here. Losing the window must end the nested loop by itself, or
// DoModal would never return.
TEST_F(Modal, ADialogDestroyedWhileModalEndsTheRunWithCancel) {
  TestDialog modal;
  Script script([&] {
    if (modal.GetSafeHwnd() == nullptr) return false;
    modal.DestroyWindow();
    return true;
  });
  EXPECT_EQ(modal.DoModal(), IDCANCEL);
}

// The UI ticker (the guardian's proof that the UI thread turns) keeps ticking inside nested
// runs: a modal dialog of ours and a real message box.
std::atomic<int> g_uiTicks{0};
void CountUiTick() { ++g_uiTicks; }

TEST_F(Modal, TheUiTickerTurnsInsideAModalDialogAndAMessageBox) {
  UseRealMessageBoxes();
  // Static, so the ticker is started once per process even if the test is repeated.
  static const bool started = fw::StartUiTicker(20, &CountUiTick);
  ASSERT_TRUE(started);
  TestDialog modal;
  int ticksInDialog = 0;
  int ticksInBox = 0;
  int boxResult = 0;
  // The tick count when the current measurement began, or -1 before its first step. Both scripts
  // use it, one after the other.
  int mark = -1;
  // Each script gives up after ~5 s (250 steps of 20 ms), so a ticker that stopped fails the
  // counts below instead of hanging the test.
  int steps = 0;
  Script dialogScript([&] {
    if (modal.GetSafeHwnd() == nullptr) return false;
    if (mark < 0) mark = g_uiTicks;
    // Waits for 5 ticks. Steps are counted only while ticks are short, and the 250th ends the
    // wait, leaving a count below 5.
    if (g_uiTicks - mark < 5 && ++steps < 250) return false;
    ticksInDialog = g_uiTicks - mark;
    // Lets the box script take its own starting count, so ticks from the dialog's phase are not
    // counted again.
    mark = -1;
    // From inside the dialog's run: a message box, left up until the ticker turned in it.
    Script boxScript([&] {
      GtkWidget* box = FindToplevel(GTK_TYPE_MESSAGE_DIALOG);
      if (box == nullptr) return false;
      if (mark < 0) {
        mark = g_uiTicks;
        steps = 0;
      }
      if (g_uiTicks - mark < 5 && ++steps < 250) return false;
      ticksInBox = g_uiTicks - mark;
      gtk_dialog_response(GTK_DIALOG(box), GTK_RESPONSE_OK);
      return true;
    });
    // Blocks in its own loop until boxScript answers, so that script has to exist already.
    // Meanwhile this step is still running, and the dialog ends only after the box has closed.
    boxResult = fw::ShowMessageBox(modal.GetSafeHwnd(), L"提示", L"提示", MB_OK);
    modal.EndDialog(IDOK);
    return true;
  });
  EXPECT_EQ(modal.DoModal(), IDOK);
  EXPECT_GE(ticksInDialog, 5);
  EXPECT_GE(ticksInBox, 5);
  EXPECT_EQ(boxResult, IDOK);
}

class FileDialog : public GtkBackendTest {
 protected:
  void SetUp() override {
    GtkBackendTest::SetUp();
    // The process id in the name keeps test programs running side by side out of each other's
    // folder.
    folder = std::filesystem::temp_directory_path() /
             ("orvanta-gtk-chooser-" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    // One video in upper case, one in lower case and one file the video filter must refuse.
    for (const char* name : {"CLIP.MP4", "b.avi", "notes.txt"}) std::ofstream(folder / name) << "x";
  }
  void TearDown() override {
    std::filesystem::remove_all(folder);
    GtkBackendTest::TearDown();
  }
  std::filesystem::path folder;
};

TEST_F(FileDialog, StartsInItsFolderFiltersWithoutCaseAndReturnsTheFullPath) {
  TestDialog owner;
  ASSERT_TRUE(owner.Create(kTestDialogId));
  owner.ShowWindow(SW_SHOW);
  fw::CFileDialog dialog(TRUE, nullptr, nullptr, OFN_HIDEREADONLY,
                         L"视频文件|*.avi;*.mp4|所有文件|*.*||", &owner);
  dialog.m_initialDir = folder.wstring();
  const std::string wanted = (folder / "CLIP.MP4").string();
  std::string startFolder;
  std::vector<std::string> filterNames;
  bool videoFilterTakesUpperCase = false;
  bool videoFilterRefusesText = false;
  bool ownerDisabled = false;
  bool selected = false;
  Script script([&] {
    GtkWidget* chooser = FindToplevel(GTK_TYPE_FILE_CHOOSER_DIALOG);
    if (chooser == nullptr) return false;
    GtkFileChooser* fc = GTK_FILE_CHOOSER(chooser);
    // The first phase reads folder, filters and owner state once and selects the file; later ticks
    // only wait for the selection.
    if (!selected) {
      gchar* current = gtk_file_chooser_get_current_folder(fc);
      if (current == nullptr) return false;  // still loading the folder
      startFolder = current;
      g_free(current);
      GSList* filters = gtk_file_chooser_list_filters(fc);
      for (GSList* f = filters; f != nullptr; f = f->next) {
        filterNames.push_back(gtk_file_filter_get_name(GTK_FILE_FILTER(f->data)));
      }
      GtkFileFilter* video = GTK_FILE_FILTER(filters->data);
      GtkFileFilterInfo info{};
      // Tells GTK which fields of the info are filled in; the filter is judged on the display name
      // alone.
      info.contains = GTK_FILE_FILTER_DISPLAY_NAME;
      info.display_name = "CLIP.MP4";
      videoFilterTakesUpperCase = gtk_file_filter_filter(video, &info);
      info.display_name = "notes.txt";
      videoFilterRefusesText = !gtk_file_filter_filter(video, &info);
      // Only the list is ours to free; the filters stay with the chooser.
      g_slist_free(filters);
      ownerDisabled = !gtk_widget_is_sensitive(fw::gtk::WidgetOf(owner.GetSafeHwnd()));
      gtk_file_chooser_select_filename(fc, wanted.c_str());
      selected = true;
      // The chooser may take the selection over later, so a following tick checks it before
      // accepting.
      return false;
    }
    // Null while nothing is selected, which g_free accepts. Accepting before the wanted file is
    // reported could end the run with another path or none.
    gchar* chosen = gtk_file_chooser_get_filename(fc);
    const bool ready = chosen != nullptr && wanted == chosen;
    g_free(chosen);
    if (ready) gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_ACCEPT);
    return ready;
  });
  ASSERT_EQ(dialog.DoModal(), IDOK);
  EXPECT_EQ(startFolder, folder.string());
  EXPECT_EQ(filterNames, (std::vector<std::string>{"视频文件", "所有文件"}));
  EXPECT_TRUE(videoFilterTakesUpperCase);
  EXPECT_TRUE(videoFilterRefusesText);
  EXPECT_TRUE(ownerDisabled);
  EXPECT_EQ(dialog.GetPathName(), (folder / "CLIP.MP4").wstring());
  EXPECT_EQ(dialog.GetFileName(), L"CLIP.MP4");
}

TEST_F(FileDialog, CancelReturnsCancelAndNoPath) {
  fw::CFileDialog dialog(TRUE, nullptr, nullptr, 0, L"所有文件|*.*||", nullptr);
  Script script([&] {
    GtkWidget* chooser = FindToplevel(GTK_TYPE_FILE_CHOOSER_DIALOG);
    if (chooser == nullptr) return false;
    gtk_dialog_response(GTK_DIALOG(chooser), GTK_RESPONSE_CANCEL);
    return true;
  });
  // The path is read after a cancelled run and must be empty, so callers cannot mistake it for a
  // choice.
  EXPECT_EQ(dialog.DoModal(), IDCANCEL);
  EXPECT_EQ(dialog.GetPathName(), L"");
}

}  // namespace
}  // namespace gtktest
