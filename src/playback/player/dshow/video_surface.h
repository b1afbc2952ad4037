// The window one clip's picture is drawn in: a child of the video window, filling it, hidden
// until its clip is made current. Each filter graph keeps its own, so a clip prepared ahead
// already has a picture when it is brought to the top.
#pragma once

#include <windows.h>

namespace playback::detail {

class VideoSurface {
 public:
  VideoSurface() = default;
  ~VideoSurface();
  VideoSurface(const VideoSurface&) = delete;
  VideoSurface& operator=(const VideoSurface&) = delete;

  // Makes the hidden child of the video window, its size; false when it cannot be made.
  bool Create(HWND videoWindow);
  HWND hwnd() const { return m_hwnd; }
  // Sized to the video window again, then placed above its siblings and shown. True when
  // the size changed (the picture inside must follow).
  bool ShowOnTop();
  void Hide();

 private:
  HWND m_hwnd = nullptr;
};

}  // namespace playback::detail
