// GTK backend: the compact style of our dialogs and their fonts, as CSS scoped by class.
#include "style_gtk.h"

#include <map>
#include <utility>

namespace fw::gtk {
namespace {

constexpr const char* kDialogClass = "orvanta-dialog";

// Sizes come from the dialog template; the theme's minimum heights and paddings must not
// enlarge them.
constexpr const char* kCompactCss =
    ".orvanta-dialog entry { min-height: 0; padding: 0 3px; }\n"
    ".orvanta-dialog button { min-height: 0; min-width: 0; padding: 0 4px; }\n"
    ".orvanta-dialog checkbutton, .orvanta-dialog radiobutton { min-height: 0; padding: 0; }\n"
    ".orvanta-dialog check, .orvanta-dialog radio {\n"
    "  min-width: 13px; min-height: 13px; margin: 0 4px 0 0; padding: 0; }\n";

void AddScreenCss(const std::string& css) {
  GdkScreen* screen = gdk_screen_get_default();
  if (screen == nullptr) return;
  GtkCssProvider* provider = gtk_css_provider_new();
  gtk_css_provider_load_from_data(provider, css.c_str(), -1, nullptr);
  gtk_style_context_add_provider_for_screen(screen, GTK_STYLE_PROVIDER(provider),
                                            GTK_STYLE_PROVIDER_PRIORITY_APPLICATION);
  g_object_unref(provider);
}

// One class per dialog font, made on first use.
std::string FontClass(const std::string& family, int pointSize) {
  static std::map<std::pair<std::string, int>, std::string> classes;
  const auto key = std::make_pair(family, pointSize);
  const auto it = classes.find(key);
  if (it != classes.end()) return it->second;
  const std::string name = "orvanta-font-" + std::to_string(classes.size());
  std::string quoted;
  for (const char c : family) {
    if (c == '"' || c == '\\') quoted += '\\';
    quoted += c;
  }
  AddScreenCss("." + name + ", ." + name + " * { font-family: \"" + quoted +
               "\"; font-size: " + std::to_string(pointSize) + "pt; }\n");
  classes.emplace(key, name);
  return name;
}

}  // namespace

void StyleDialogWindow(GtkWidget* window, const std::string& family, int pointSize) {
  static const bool installed = [] {
    AddScreenCss(kCompactCss);
    return true;
  }();
  (void)installed;
  GtkStyleContext* style = gtk_widget_get_style_context(window);
  gtk_style_context_add_class(style, kDialogClass);
  gtk_style_context_add_class(style, FontClass(family, pointSize > 0 ? pointSize : 9).c_str());
}

}  // namespace fw::gtk
