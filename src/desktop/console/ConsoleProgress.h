#pragma once
// The console runner's progress line: while the progress bar advances, one
// line on the terminal (standard error) shows how far it is, rewritten in
// place and cleared before anything else is printed and at the end.

#include <cstdio>
#include <string>

class TConsoleProgress {
 public:
  explicit TConsoleProgress(std::FILE* terminal) : terminal_(terminal) {}
  ~TConsoleProgress() { Clear(); }
  TConsoleProgress(const TConsoleProgress&) = delete;
  TConsoleProgress& operator=(const TConsoleProgress&) = delete;

  // The bar uncovers width pixels of a picture pictureWidth wide (0 when it
  // has none). Shown only when the width changed since the last call.
  void Show(int width, int pictureWidth);
  void Clear();

  // The line's text, apart for testing.
  static std::string Text(int width, int pictureWidth);

 private:
  std::FILE* terminal_;
  int lastWidth_ = 0;
  bool shown_ = false;
};
