// GTK backend: a GtkFixed subclass reporting its size request as its preferred size.
#include "client_area_gtk.h"

#include <algorithm>

namespace fw::gtk {
namespace {

struct ClientArea {
  // GObject requires the parent structure to come first.
  GtkFixed parent;
};

struct ClientAreaClass {
  GtkFixedClass parentClass;
};

// Declares the init functions defined below and generates orv_client_area_get_type, which
// registers the type on first use.
G_DEFINE_TYPE(ClientArea, orv_client_area, GTK_TYPE_FIXED)

void PreferredWidth(GtkWidget* widget, gint* minimum, gint* natural) {
  gint width = 0;
  // An unset request is reported as -1, hence the clamp to 0. Equal minimum and natural sizes keep
  // the children out of the answer.
  gtk_widget_get_size_request(widget, &width, nullptr);
  *minimum = *natural = std::max(width, 0);
}

void PreferredHeight(GtkWidget* widget, gint* minimum, gint* natural) {
  gint height = 0;
  gtk_widget_get_size_request(widget, nullptr, &height);
  *minimum = *natural = std::max(height, 0);
}

void orv_client_area_class_init(ClientAreaClass* cls) {
  GtkWidgetClass* widgetClass = GTK_WIDGET_CLASS(cls);
  widgetClass->get_preferred_width = &PreferredWidth;
  widgetClass->get_preferred_height = &PreferredHeight;
}

// Nothing to set up, but G_DEFINE_TYPE needs the function.
void orv_client_area_init(ClientArea*) {}

}  // namespace

GtkWidget* NewClientArea(int width, int height) {
  GtkWidget* area = GTK_WIDGET(g_object_new(orv_client_area_get_type(), nullptr));
  gtk_widget_set_size_request(area, width, height);
  return area;
}

}  // namespace fw::gtk
