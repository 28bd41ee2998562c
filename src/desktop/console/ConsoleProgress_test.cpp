#include "desktop/console/ConsoleProgress.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

// Everything written to a temporary file, as a terminal would receive it.
std::string Written(std::FILE* file) {
  std::fflush(file);
  std::rewind(file);
  std::string all;
  for (int c; (c = std::fgetc(file)) != EOF;) all += static_cast<char>(c);
  return all;
}

TEST(ConsoleProgressTest, ShowsEachAdvanceInPlaceAndClearsAtTheEnd) {
  std::FILE* terminal = std::tmpfile();
  ASSERT_NE(terminal, nullptr);
  {
    TConsoleProgress progress(terminal);
    progress.Show(0, 200);   // no advance yet: nothing shown
    progress.Show(50, 200);
    progress.Show(50, 200);  // unchanged: not rewritten
    progress.Show(150, 0);   // a bar without a picture shows pixels only
  }
  EXPECT_EQ(Written(terminal), "\r\x1B[Kprogress: 25% (50 of 200)\r\x1B[Kprogress: 150\r\x1B[K");
  std::fclose(terminal);
}

TEST(ConsoleProgressTest, NothingShownNothingCleared) {
  std::FILE* terminal = std::tmpfile();
  ASSERT_NE(terminal, nullptr);
  {
    TConsoleProgress progress(terminal);
    progress.Clear();
  }
  EXPECT_EQ(Written(terminal), "");
  std::fclose(terminal);
}

}  // namespace
