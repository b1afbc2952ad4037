// The one application object; the window layer's entry point runs it.
#include "app/orvanta_app.h"

COrvantaApp theApp;
