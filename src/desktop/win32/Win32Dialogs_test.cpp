#include "desktop/win32/Win32Dialogs.h"

#include <gtest/gtest.h>

namespace {

using namespace std::string_literals;
using win32ui::OpenFileFilter;

TEST(OpenFileFilterTest, PairsBecomeNulSeparatedEntries) {
  struct TCase {
    std::string filter;
    std::wstring expected;
  };
  const TCase cases[] = {
      {"Hra (*.exe)|*.exe|V\x9A" "echny|*.*", L"Hra (*.exe)\0*.exe\0V\u0161echny\0*.*\0\0"s},
      {"Pictures|*.bmp;*.jpg", L"Pictures\0*.bmp;*.jpg\0\0"s},
      // The patterns as the shared reading leaves them: no blanks, no empty ones.
      {"Pictures| *.bmp ;;*.jpg", L"Pictures\0*.bmp;*.jpg\0\0"s},
      // A description with no pattern list after it is dropped.
      {"Games|*.exe|Orphan", L"Games\0*.exe\0\0"s},
      {"Empty||Games|*.exe", L"Games\0*.exe\0\0"s},
      // Nothing usable: no filter at all, so every file shows.
      {"", L""},
      {"Just a description", L""},
  };
  for (const TCase& c : cases) EXPECT_EQ(OpenFileFilter(c.filter), c.expected) << c.filter;
}

}  // namespace
