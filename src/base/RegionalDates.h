#pragma once
// Dates and times as the user reads and writes them: the regional short-date
// format d.m.yyyy (31.12.2024, no leading zeros, four-digit year) and the
// long-time format h:mm:ss (24-hour clock, 9:05:02). Every text that
// FormatDateTime writes, ParseDateTime reads back to the same value.

#include <string>

namespace regional {

// A calendar date and time of day, no time zone attached. The default value
// is day zero of the date values (30.12.1899, 0:00:00): what a time without a
// date stands for.
struct TDateTimeParts {
  int year = 1899;
  int month = 12;
  int day = 30;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

bool operator==(const TDateTimeParts& a, const TDateTimeParts& b);

// The short date; when the time of day is not exactly 0:00:00, one blank and
// the long time follow.
std::string FormatDateTime(const TDateTimeParts& value);

// A date followed by an optional time, or a time alone (the date is then day
// zero). Blanks around the whole and around the numbers are allowed. The date
// is day.month.year; a one- or two-digit year lies in the hundred years from
// fifty years back. The time is hours:minutes with optional :seconds. False
// for anything else, an impossible date or time included.
bool ParseDateTime(const std::string& text, TDateTimeParts& value);

bool IsValidDate(int year, int month, int day);

}  // namespace regional
