/*
 * Tests the regional date-time text forms: FormatDateTime writes day.month.four-digit year plus an
 * h:mm:ss time unless the time is midnight, and ParseDateTime reads a date, a time or both, with
 * blanks and leading zeros allowed. Bad text must fail and leave the target untouched. A round
 * trip over many dates and times checks that every formatted value parses back to itself. A time
 * alone lands on 30.12.1899, and a one-digit year is placed in the current century.
 */
#include "base/RegionalDates.h"

#include <gtest/gtest.h>

#include <ctime>

namespace {

using regional::TDateTimeParts;

// The time defaults to midnight, so Parts(2024, 1, 5) is 5.1.2024 0:00:00 and formats with no time
// part.
TDateTimeParts Parts(int y, int mo, int d, int h = 0, int mi = 0, int s = 0) { return {y, mo, d, h, mi, s}; }

// Only an exact midnight drops the time: 0:00:02 keeps it. The hour is not padded, but minutes and
// seconds are, as in 9:05:02.
TEST(RegionalDatesTest, FormatsDayMonthFourDigitYearAndTimeUnlessMidnight) {
  EXPECT_EQ(regional::FormatDateTime(Parts(2024, 1, 5)), "5.1.2024");
  EXPECT_EQ(regional::FormatDateTime(Parts(2024, 12, 31, 9, 5, 2)), "31.12.2024 9:05:02");
  EXPECT_EQ(regional::FormatDateTime(Parts(1980, 1, 1, 0, 0, 2)), "1.1.1980 0:00:02");
  EXPECT_EQ(regional::FormatDateTime(Parts(2107, 12, 31, 23, 59, 58)), "31.12.2107 23:59:58");
}

TEST(RegionalDatesTest, ParsesDatesTimesAndBoth) {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  // The century of the local clock: in 2025 this is (125 + 1900) / 100 * 100 = 2000, so "1.2.5" is
  // expected as 2005.
  int thisCentury = (local.tm_year + 1900) / 100 * 100;
  const struct {
    const char* text;
    TDateTimeParts value;
  } cases[] = {
      {"5.1.2024", Parts(2024, 1, 5)},
      {"31.12.2024 9:05:02", Parts(2024, 12, 31, 9, 5, 2)},
      {"  05.01.2024   09:05  ", Parts(2024, 1, 5, 9, 5, 0)},
      {"5. 1. 2024", Parts(2024, 1, 5)},
      {"29.2.2024", Parts(2024, 2, 29)},
      {"10:00:00", Parts(1899, 12, 30, 10, 0, 0)},  // a time alone lies on day zero
      {"0:0", Parts(1899, 12, 30)},
      {"1.2.0099", Parts(99, 2, 1)},                   // four digits are the year as written
      {"1.2.5", Parts(thisCentury + 5, 2, 1)},        // a short year lies near today
  };
  for (const auto& c : cases) {
    TDateTimeParts value;
    // ASSERT stops this case at once, because comparing a value that was never parsed would prove
    // nothing.
    ASSERT_TRUE(regional::ParseDateTime(c.text, value)) << c.text;
    EXPECT_TRUE(value == c.value) << c.text << " gave " << regional::FormatDateTime(value);
  }
}

// Wrong separators, missing or extra parts, out-of-range fields, 29.2 of a non-leap year, a time
// before the date, signs and year 0000 must all fail.
TEST(RegionalDatesTest, RejectsAnythingElse) {
  for (const char* bad : {"", " ", "abc", "2024-01-05", "5/1/2024", "5.1", "5.1.2024.", "32.1.2024", "29.2.2023",
                          "0.1.2024", "5.13.2024", "5.1.12024", "5.1.2024 24:00", "5.1.2024 10:60", "5.1.2024 10:00:60",
                          "5.1.2024 10", "5.1.2024 10:00 x", "10:00 5.1.2024", "-5.1.2024", "5.1.2024 -1:00",
                          "1.1.0000"}) {
    TDateTimeParts value = Parts(2000, 6, 6);
    EXPECT_FALSE(regional::ParseDateTime(bad, value)) << bad;
    // A failed parse must keep the caller's old value, so a caller can fall back on it.
    EXPECT_TRUE(value == Parts(2000, 6, 6)) << "changed by " << bad;
  }
}

// The years include both ends of the range, 1980 and 2107. IsValidDate skips days a month lacks,
// such as 30.2 or 31.4.
TEST(RegionalDatesTest, EveryFormattedValueParsesBack) {
  for (int year : {1980, 1999, 2000, 2024, 2099, 2107})
    for (int month = 1; month <= 12; ++month)
      for (int day : {1, 9, 10, 28, 29, 30, 31}) {
        if (!regional::IsValidDate(year, month, day)) continue;
        // A step one second short of an hour gives 25 times a day with varied fields: 0 (midnight,
        // no time part), 3599 = 0:59:59, 7198 = 1:59:58, and so on.
        for (int seconds = 0; seconds < 86400; seconds += 3599) {
          TDateTimeParts value = Parts(year, month, day, seconds / 3600, seconds / 60 % 60, seconds % 60);
          TDateTimeParts back;
          ASSERT_TRUE(regional::ParseDateTime(regional::FormatDateTime(value), back)) << regional::FormatDateTime(value);
          EXPECT_TRUE(back == value) << regional::FormatDateTime(value);
        }
      }
}

}  // namespace
