// GTK backend: raising the first instance of the program from a second one.
#pragma once

namespace fw::gtk {

// Our top-level windows answer a "present yourself" client message from another process
// by showing and presenting themselves. Installed with the first top-level window.
void EnsurePresentRequestHandler();

}  // namespace fw::gtk
