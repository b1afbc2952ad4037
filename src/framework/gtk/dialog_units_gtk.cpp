// GTK backend: base units of a dialog font measured with Pango, and dialog units to pixels.
#include <array>
#include <cwctype>

#include <gtk/gtk.h>

#include "framework/gtk/dialog_units.h"
#include "platform/utf8.h"

namespace fw::gtk {
namespace {

// Turns a template's face name and point size into base units, and scales dialog units by them to
// pixels. MeasureBaseUnits picks the family through DialogFontFamily, lays out the 52 letters with
// Pango and hands their width and the font height to BaseUnitsFromMeasure. The DialogUnitsToPixels
// functions then apply those units through ScaleRounded.
constexpr const char* kChineseDialogFamily = "WenQuanYi Micro Hei";

// MulDiv for non-negative values: rounded to the nearest integer.
int ScaleRounded(int value, int numerator, int denominator) {
  // Widened before multiplying so that the product cannot overflow an int. Halves go away from
  // zero on either side: 3 units at base 6 over 4 are 4.5 and give 5, and -3 units give -5.
  const long long product = static_cast<long long>(value) * numerator;
  if (product >= 0) return static_cast<int>((product + denominator / 2) / denominator);
  return -static_cast<int>((-product + denominator / 2) / denominator);
}

bool SameFace(std::wstring_view a, std::wstring_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (std::towlower(a[i]) != std::towlower(b[i])) return false;
  }
  return true;
}

}  // namespace

BaseUnits BaseUnitsFromMeasure(int widthOf52Letters, int fontHeight) {
  // Dividing by 26 gives twice the average width, and adding 1 before halving rounds it: 390
  // pixels give 15, then 8 for an average of 7.5.
  return BaseUnits{(widthOf52Letters / 26 + 1) / 2, fontHeight};
}

int DialogUnitsToPixelsX(int du, const BaseUnits& base) { return ScaleRounded(du, base.x, 4); }

int DialogUnitsToPixelsY(int du, const BaseUnits& base) { return ScaleRounded(du, base.y, 8); }

std::string DialogFontFamily(std::wstring_view templateFace) {
  static constexpr std::array<std::wstring_view, 6> kWindowsDialogFaces = {
      L"MS Shell Dlg", L"MS Shell Dlg 2", L"Tahoma", L"Microsoft Sans Serif", L"宋体", L"SimSun"};
  if (templateFace.empty()) return kChineseDialogFamily;
  for (const std::wstring_view face : kWindowsDialogFaces) {
    if (SameFace(face, templateFace)) return kChineseDialogFamily;
  }
  return platform::ToUtf8(templateFace);
}

BaseUnits MeasureBaseUnits(std::wstring_view templateFace, int pointSize) {
  GdkScreen* screen = gdk_screen_get_default();
  // Units of 0 by 0 would scale every dialog size to 0, so a screen has to exist before measuring.
  if (screen == nullptr) return BaseUnits{};
  PangoContext* context = gdk_pango_context_get_for_screen(screen);
  PangoFontDescription* font = pango_font_description_new();
  const std::string family = DialogFontFamily(templateFace);
  pango_font_description_set_family(font, family.c_str());
  // Pango counts sizes in 1/PANGO_SCALE of a point; a size of 0 or less falls back to 9 points.
  pango_font_description_set_size(font, (pointSize > 0 ? pointSize : 9) * PANGO_SCALE);

  PangoLayout* layout = pango_layout_new(context);
  pango_layout_set_font_description(layout, font);
  pango_layout_set_text(layout, "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz", -1);
  int width = 0;
  int lineHeight = 0;
  pango_layout_get_pixel_size(layout, &width, &lineHeight);

  PangoFontMetrics* metrics = pango_context_get_metrics(context, font, nullptr);
  const int height = PANGO_PIXELS(pango_font_metrics_get_ascent(metrics) +
                                  pango_font_metrics_get_descent(metrics));
  pango_font_metrics_unref(metrics);
  g_object_unref(layout);
  pango_font_description_free(font);
  g_object_unref(context);
  // The height of the laid-out line is used only when the font metrics yield none.
  return BaseUnitsFromMeasure(width, height > 0 ? height : lineHeight);
}

}  // namespace fw::gtk
