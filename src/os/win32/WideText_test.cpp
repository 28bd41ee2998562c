/*
 * Tests the text edges of the Win32 layer: Windows-1250 to UTF-16 and back, UTF-16 to UTF-8, the
 * widening of script paths, and the mapping of Windows error numbers to I/O error codes. Each test
 * checks its results against fixed expectations, or against base/CodePage's own UTF-8 conversion
 * so both edges agree.
 */
#include "os/win32/WideText.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "base/CodePage.h"
#include "os/FileSystem.h"

TEST(WideTextTest, EveryByteOfTheCodePageSurvivesTheRoundTrip) {
  std::string all;
  // Bytes 1 to 255, each once, in one string.
  for (int b = 1; b < 256; ++b) all += static_cast<char>(b);
  std::wstring wide = win32::Widen(all);
  // Equal lengths show each byte became exactly one UTF-16 unit, with none dropped and none turned
  // into a pair.
  ASSERT_EQ(wide.size(), all.size());
  EXPECT_EQ(win32::Narrow(wide), all);
  // The same characters as the UTF-8 edge gives.
  EXPECT_EQ(win32::Utf8FromWide(wide), codepage::Cp1250ToUtf8(all));
}

TEST(WideTextTest, CzechLettersAreTheirUnicodeCharacters) {
  EXPECT_EQ(win32::Widen("\xC8\x9A\xF8\xEC"), L"\u010C\u0161\u0159\u011B");  // Č š ř ě
  EXPECT_EQ(win32::Narrow(L"\u017D\u016F\u010F"), "\x8E\xF9\xEF");          // Ž ů ď
}

TEST(WideTextTest, CharactersOutsideTheCodePageBecomeOneQuestionMarkEach) {
  EXPECT_EQ(win32::Narrow(L"a\u4E2Db"), "a?b");
  EXPECT_EQ(win32::Narrow(L"a\U0001F600b"), "a?b");  // a surrogate pair is one character
  EXPECT_EQ(win32::Narrow(L"\xD800"), "?");          // a lone surrogate too
}

TEST(WideTextTest, PathsGetBackslashesAndLongOnesTheLongForm) {
  // Mixed separators all become backslashes, and a trailing "/" stays as a trailing backslash.
  EXPECT_EQ(win32::WidePath("a/b\\c/"), L"a\\b\\c\\");
  std::string deep;
  // 150 pieces of "a/" make 300 characters, past kShortLimit (MAX_PATH - 12 = 248), so WidePath
  // asks GetFullPathNameW for the full name instead of returning the text as it is.
  for (int i = 0; i < 150; ++i) deep += "a/";
  std::wstring wide = win32::WidePath(deep + "./x.txt");
  EXPECT_EQ(wide.rfind(L"\\\\?\\", 0), 0u) << "the long form, whatever the system's limit";
  // The expected end of the result: the last 149 folders and the file name with backslashes, with
  // no "./" between them.
  std::wstring tail = win32::Widen(deep.substr(2)) + L"x.txt";
  for (wchar_t& c : tail)
    if (c == L'/') c = L'\\';
  EXPECT_EQ(wide.substr(wide.size() - tail.size()), tail) << "full, without the \".\" the long form cannot take";
}

TEST(WideTextTest, WindowsErrorsBecomeTheCodesOfTheIOErrorTexts) {
  struct Case {
    unsigned long error;
    int code;
  } cases[] = {
      {ERROR_FILE_NOT_FOUND, fsys::kErrorFileNotFound},
      {ERROR_PATH_NOT_FOUND, fsys::kErrorPathNotFound},
      {ERROR_ACCESS_DENIED, fsys::kErrorAccessDenied},
      {ERROR_DISK_FULL, fsys::kIoErrorDiskFull},
      {ERROR_HANDLE_DISK_FULL, fsys::kIoErrorDiskFull},
      {ERROR_ALREADY_EXISTS, fsys::kErrorAlreadyExists},
      {ERROR_DIRECTORY, fsys::kErrorDirectoryName},
      {100, fsys::kErrorGenFailure},  // numbers whose texts in the table name other causes
      {101, fsys::kErrorGenFailure},
      {106, fsys::kErrorGenFailure},
      {ERROR_WRITE_PROTECT, 19},  // any other keeps its number
  };
  // The error number is printed with a failure; for example 100 goes through the switch's shared
  // case to kErrorGenFailure.
  for (const Case& c : cases) EXPECT_EQ(win32::IoErrorCode(c.error), c.code) << c.error;
}
