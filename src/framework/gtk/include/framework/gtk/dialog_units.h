// GTK backend: dialog units to pixels, the way Windows maps a dialog template: the base
// units come from the dialog font (average width of A-Z a-z, and the font height).
#pragma once

#include <string>
#include <string_view>

namespace fw::gtk {

struct BaseUnits {
  int x = 0;  // average character width in pixels
  int y = 0;  // font height in pixels
};

// From the pixel width of the 52 letters A-Z a-z and the font height (rounded as Windows does).
BaseUnits BaseUnitsFromMeasure(int widthOf52Letters, int fontHeight);
// x px = x du * base.x / 4, y px = y du * base.y / 8, rounded to the nearest pixel.
int DialogUnitsToPixelsX(int du, const BaseUnits& base);
int DialogUnitsToPixelsY(int du, const BaseUnits& base);

// The installed family that stands in for a template's face name ("MS Shell Dlg" and the
// other Windows dialog faces map to WenQuanYi Micro Hei, which also has the Chinese glyphs).
std::string DialogFontFamily(std::wstring_view templateFace);
// Measures the font at the point size on the default screen (GTK must be initialised).
BaseUnits MeasureBaseUnits(std::wstring_view templateFace, int pointSize);

}  // namespace fw::gtk
