// GTK backend: background erasing through the window objects' WM_ERASEBKGND handlers.
#include "paint_gtk.h"

#include "window_record_gtk.h"

namespace fw::gtk {
namespace {

// Borrows the cairo context of one draw signal and never frees it.
class CairoDC final : public CDC {
 public:
  explicit CairoDC(cairo_t* cr) : cr_(cr) {}
  void FillSolidRect(const RECT& rect, COLORREF color) override {
    cairo_save(cr_);
    // Red is the lowest byte of a COLORREF: 0x000080FF gives red 255/255, green 128/255 and blue
    // 0.
    cairo_set_source_rgb(cr_, (color & 0xFF) / 255.0, ((color >> 8) & 0xFF) / 255.0,
                         ((color >> 16) & 0xFF) / 255.0);
    cairo_rectangle(cr_, rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top);
    cairo_fill(cr_);
    cairo_restore(cr_);
  }

 private:
  cairo_t* cr_;
};

bool EraseBackground(WindowRecord* r, cairo_t* cr) {
  if (!IsLive(r) || r->object == nullptr) return false;
  CairoDC dc(cr);
  // The cast to CDC* comes before the integer cast so that a handler casting back to CDC* gets the
  // right address. The object is on the stack and valid only during this dispatch.
  return DispatchTo(r, WM_ERASEBKGND, reinterpret_cast<WPARAM>(static_cast<CDC*>(&dc)), 0) != 0;
}

}  // namespace

gboolean OnToplevelDraw(GtkWidget* widget, cairo_t* cr, gpointer record) {
  auto* r = static_cast<WindowRecord*>(record);
  if (!EraseBackground(r, cr)) return FALSE;
  // Returning TRUE stops GTK's own drawing, children included, so they are drawn here.
  if (r->fixed != nullptr) gtk_container_propagate_draw(GTK_CONTAINER(widget), r->fixed, cr);
  return TRUE;
}

gboolean OnChildDraw(GtkWidget* widget, cairo_t* cr, gpointer record) {
  auto* r = static_cast<WindowRecord*>(record);
  if (EraseBackground(r, cr)) return TRUE;
  gtk_render_background(gtk_widget_get_style_context(widget), cr, 0, 0,
                        gtk_widget_get_allocated_width(widget),
                        gtk_widget_get_allocated_height(widget));
  return FALSE;
}

}  // namespace fw::gtk
