// CPlayCtrl: the black child window the media player draws the video into.
#pragma once

#include "framework/wnd.h"

class CPlayCtrl : public fw::CWnd {
 protected:
  BOOL OnEraseBkgnd(fw::CDC* dc);

  DECLARE_MESSAGE_MAP()
};
