/*
 * Fills the video surface with black on each background erase.
 */
#include "playback/play_ctrl.h"

BEGIN_MESSAGE_MAP(CPlayCtrl, fw::CWnd)
ON_WM_ERASEBKGND()
END_MESSAGE_MAP()

BOOL CPlayCtrl::OnEraseBkgnd(fw::CDC* dc) {
  RECT rect;
  GetClientRect(&rect);
  if (dc != nullptr) dc->FillSolidRect(rect, RGB(0, 0, 0));
  // Nonzero tells Windows the background needs no further erasing.
  return TRUE;
}
