/*
 * Reads and writes the d.m.yyyy and h:mm:ss texts. ParseDateTime runs a TScanner over the text: a
 * lookahead decides whether a date comes first, ScanDate and ScanTime each read their part and
 * check its ranges, and only a full, valid read is copied to the caller's value. FormatDateTime
 * uses the same separators, so its output parses back.
 */
#include "base/RegionalDates.h"

#include <ctime>

#include "base/Text.h"

namespace regional {
namespace {

constexpr char kDateSeparator = '.';
constexpr char kTimeSeparator = ':';

// Reads the characters of one textual value, skipping blanks before each item.
class TScanner {
 public:
  // Keeps a reference, so the text must outlive the scanner.
  explicit TScanner(const std::string& text) : text_(text) {}

  bool AtEnd() {
    SkipBlanks();
    return pos_ == text_.size();
  }
  bool Peek(char c) {
    SkipBlanks();
    return pos_ < text_.size() && text_[pos_] == c;
  }
  bool Take(char c) {
    if (!Peek(c)) return false;
    ++pos_;
    return true;
  }
  // An unsigned decimal number of 1 to maxDigits digits.
  bool Number(int maxDigits, int& value, int& digits) {
    SkipBlanks();
    value = 0;
    digits = 0;
    while (pos_ < text_.size() && text_[pos_] >= '0' && text_[pos_] <= '9') {
      if (++digits > maxDigits) return false;
      value = value * 10 + (text_[pos_++] - '0');
    }
    return digits > 0;
  }
  // True when the next number is followed by sep, without consuming anything.
  bool NumberFollowedBy(char sep) {
    // Nine digits keep value * 10 within int. pos_ is restored, skipped blanks included, so
    // ScanDate starts from the same place.
    size_t saved = pos_;
    int value, digits;
    bool result = Number(9, value, digits) && Peek(sep);
    pos_ = saved;
    return result;
  }

 private:
  // Only the space character counts as a blank; a tab ends the item.
  void SkipBlanks() {
    while (pos_ < text_.size() && text_[pos_] == ' ') ++pos_;
  }
  const std::string& text_;
  size_t pos_ = 0;
};

int CurrentYear() {
  std::time_t now = std::time(nullptr);
  std::tm local{};
  localtime_r(&now, &local);
  return local.tm_year + 1900;
}

// A short year names the year of those digits in the hundred years from fifty years back.
int ExpandShortYear(int year) {
  // Example: in 2024 base is 1974; 30 gives 1930, below base, so 2030; 80 stays 1980.
  int base = CurrentYear() - 50;
  int expanded = base / 100 * 100 + year;
  return expanded < base ? expanded + 100 : expanded;
}

bool ScanDate(TScanner& in, TDateTimeParts& value) {
  int day, month, year, digits;
  if (!in.Number(2, day, digits) || !in.Take(kDateSeparator)) return false;
  if (!in.Number(2, month, digits) || !in.Take(kDateSeparator)) return false;
  if (!in.Number(4, year, digits)) return false;
  // digits holds the year's digit count here, so "0024" stays year 24 while "24" is expanded.
  if (digits <= 2) year = ExpandShortYear(year);
  if (!IsValidDate(year, month, day)) return false;
  value.year = year;
  value.month = month;
  value.day = day;
  return true;
}

bool ScanTime(TScanner& in, TDateTimeParts& value) {
  int hour, minute, second = 0, digits;
  if (!in.Number(2, hour, digits) || !in.Take(kTimeSeparator) || !in.Number(2, minute, digits)) return false;
  // A second colon must be followed by seconds; without one, second stays 0.
  if (in.Take(kTimeSeparator) && !in.Number(2, second, digits)) return false;
  if (hour > 23 || minute > 59 || second > 59) return false;
  value.hour = hour;
  value.minute = minute;
  value.second = second;
  return true;
}

}  // namespace

bool operator==(const TDateTimeParts& a, const TDateTimeParts& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour && a.minute == b.minute &&
         a.second == b.second;
}

bool IsValidDate(int year, int month, int day) {
  static const int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1) return false;
  // Gregorian rule: 1900 is not a leap year, 2000 is.
  bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return day <= kDays[month - 1] + (month == 2 && leap ? 1 : 0);
}

std::string FormatDateTime(const TDateTimeParts& v) {
  // %04d pads only the year; day, month and hour have no leading zero, e.g. 31.12.2024 9:05:02.
  std::string result = text::Format("%d%c%d%c%04d", v.day, kDateSeparator, v.month, kDateSeparator, v.year);
  // Midnight writes no time, and parsing a date alone leaves 0:00:00, so the value still
  // round-trips.
  if (v.hour != 0 || v.minute != 0 || v.second != 0)
    result += text::Format(" %d%c%02d%c%02d", v.hour, kTimeSeparator, v.minute, kTimeSeparator, v.second);
  return result;
}

bool ParseDateTime(const std::string& text, TDateTimeParts& value) {
  TScanner in(text);
  // Starts at day zero, so a time alone keeps that date.
  TDateTimeParts parsed;
  // A text whose first number ends at a date separator starts with a date.
  bool hasDate = in.NumberFollowedBy(kDateSeparator);
  if (hasDate && !ScanDate(in, parsed)) return false;
  // A time is required without a date, and after a date only when more text follows; an empty text
  // fails here.
  if ((!hasDate || !in.AtEnd()) && !ScanTime(in, parsed)) return false;
  if (!in.AtEnd()) return false;
  value = parsed;
  return true;
}

}  // namespace regional
