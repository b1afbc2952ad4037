// The settings toolkit reports its failures with message boxes. A save that no one may be asked
// about (the one right before the scheduled power-off, the program's own save that reports
// once for the whole file) turns them into event-log lines while one of these lives.
#pragma once

namespace config {

class ScopedQuietMessages {
 public:
  ScopedQuietMessages();
  ~ScopedQuietMessages();
  ScopedQuietMessages(const ScopedQuietMessages&) = delete;
  ScopedQuietMessages& operator=(const ScopedQuietMessages&) = delete;
};

}  // namespace config
