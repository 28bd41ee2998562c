/*
 * Each text written to the terminal stream starts with a carriage return and an
 * erase-to-end-of-line escape, so it overwrites the previous one in place. shown_ records whether
 * there is anything left to erase.
 */
#include "desktop/console/ConsoleProgress.h"

#include "base/Text.h"

std::string TConsoleProgress::Text(int width, int pictureWidth) {
  if (pictureWidth <= 0) return text::Format("progress: %d", width);
  // The 64-bit product cannot overflow; 50 of 200 gives 25, and fractions are dropped.
  int64_t percent = static_cast<int64_t>(width) * 100 / pictureWidth;
  return text::Format("progress: %lld%% (%d of %d)", static_cast<long long>(percent), width, pictureWidth);
}

void TConsoleProgress::Show(int width, int pictureWidth) {
  // lastWidth_ starts at 0, so Show(0, ...) before any advance prints nothing.
  if (width == lastWidth_) return;
  lastWidth_ = width;
  std::fputs(("\r\x1B[K" + Text(width, pictureWidth)).c_str(), terminal_);
  std::fflush(terminal_);
  shown_ = true;
}

void TConsoleProgress::Clear() {
  if (!shown_) return;
  std::fputs("\r\x1B[K", terminal_);
  std::fflush(terminal_);
  shown_ = false;
}
