// GETFILEDATE and SETFILEDATE in a time zone of the test's choosing, given
// through TZ, which only the POSIX layer's conversions follow (Windows uses
// the system's zone).

#include <fcntl.h>
#include <sys/stat.h>
#include <time.h>

#include <optional>

#include "support/EffectiveUser.h"
#include "support/EnvironmentVariable.h"
#include "support/ScriptFixture.h"

namespace fs = std::filesystem;

namespace {

// Central European time: UTC+1, summer time UTC+2 from the last Sunday of
// March 2:00 to the last Sunday of October 3:00.
const char kZone[] = "CET-1CEST,M3.5.0,M10.5.0/3";

class FileDateCommandsTest : public ScriptFixture {
 protected:
  void SetUp() override {
    ScriptFixture::SetUp();
    zone_.emplace("TZ");
    zone_->Set(kZone);
    tzset();
    WriteFile("a", "a");
    WriteFile("b", "b");
  }
  void TearDown() override {
    zone_.reset();
    tzset();
    ScriptFixture::TearDown();
  }

  // Seconds since 1970 for a time given in UTC.
  static time_t Utc(int year, int month, int day, int hour, int minute, int second) {
    struct tm t {};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return timegm(&t);
  }
  void SetModified(const char* name, time_t seconds, long nanoseconds = 0) {
    const struct timespec times[2] = {{seconds, 0}, {seconds, nanoseconds}};
    ASSERT_EQ(utimensat(AT_FDCWD, name, times, 0), 0);
  }
  time_t Modified(const char* name) {
    struct stat st;
    EXPECT_EQ(stat(name, &st), 0);
    return st.st_mtim.tv_sec;
  }
  std::string RunLines(const std::string& body) {
    Load("[S]\n" + body);
    return Run("S");
  }

 private:
  std::optional<TEnvironmentVariable> zone_;
};

TEST_F(FileDateCommandsTest, GetFileDateWritesLocalTimeToTheEvenSecond) {
  const struct {
    time_t utc;
    const char* text;
  } cases[] = {
      {Utc(2024, 6, 15, 8, 0, 3), "15.6.2024 10:00:02"},    // summer: +2, odd second cut down
      {Utc(2024, 1, 1, 23, 0, 0), "2.1.2024"},              // local midnight: no time part
      {Utc(2024, 12, 31, 23, 59, 59), "1.1.2025 0:59:58"},  // winter: +1
      {Utc(1979, 12, 31, 23, 0, 0), "1.1.1980"},            // the first DOS day
      {Utc(2107, 12, 31, 22, 59, 59), "31.12.2107 23:59:58"},  // and its last second
  };
  for (const auto& c : cases) {
    SetModified("a", c.utc, 999999999);
    EXPECT_EQ(RunLines("GETFILEDATE D a"), "") << c.text;
    EXPECT_EQ(Var("D"), c.text);
  }
}

TEST_F(FileDateCommandsTest, GetFileDateRaisesForTimesTheDosFormCannotHold) {
  GlobalParams().SetParam("D", "kept");
  for (time_t outside : {Utc(1979, 12, 31, 22, 59, 59), Utc(2107, 12, 31, 23, 0, 0), time_t{0}}) {
    SetModified("a", outside);
    EXPECT_EQ(RunLines("GETFILEDATE D a"), "Chyba na radku 2 - Invalid argument to date encode");
  }
  EXPECT_EQ(Var("D"), "kept");
}

TEST_F(FileDateCommandsTest, GetFileDateRefreshesTheWindowOnlyForReservedNames) {
  int before = desktop.repaints;
  EXPECT_EQ(RunLines("GETFILEDATE d a"), "");
  EXPECT_EQ(desktop.repaints, before);
  EXPECT_EQ(RunLines("GETFILEDATE _D a"), "");
  EXPECT_EQ(desktop.repaints, before + 1);
  EXPECT_EQ(Var("_D"), Var("D"));
}

TEST_F(FileDateCommandsTest, OpenFailuresNameTheFileInQuotes) {
  fs::create_directory("folder");
  GlobalParams().SetParam("D", "1.1.2000");
  const struct {
    const char* line;
    std::string error;
  } cases[] = {
      {"GETFILEDATE D missing", "GetFileDate: nemuzu otevrit soubor \"missing\""},
      {"GETFILEDATE D folder", "GetFileDate: nemuzu otevrit soubor \"folder\""},
      {"SETFILEDATE D missing", "SetFileDate: nemuzu otevrit soubor \"missing\""},
      {"SETFILEDATE D folder", "SetFileDate: nemuzu otevrit soubor \"folder\""},
      // the file is opened before the variable is read
      {"SETFILEDATE UNDEFINED missing", "SetFileDate: nemuzu otevrit soubor \"missing\""},
      {"SETFILEDATE UNDEFINED a", kUnknownVariable + "UNDEFINED"},
      {"GETFILEDATE D ${UNDEFINED}", kUnknownVariable + "UNDEFINED"},
  };
  for (const auto& c : cases) EXPECT_EQ(RunLines(c.line), "Chyba na radku 2 - " + c.error) << c.line;
  EXPECT_FALSE(fs::exists("missing"));
}

TEST_F(FileDateCommandsTest, SetFileDateOnAReadOnlyFileRaisesItsOpenError) {
  fs::permissions(dir, fs::perms::all);
  fs::permissions("a", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  GlobalParams().SetParam("D", "1.1.2000");
  TAsNobody nobody;
  if (!nobody.Bound()) GTEST_SKIP() << "permissions do not bind this user";
  EXPECT_EQ(RunLines("SETFILEDATE D a"), "Chyba na radku 2 - SetFileDate: nemuzu otevrit soubor \"a\"");
  EXPECT_EQ(RunLines("GETFILEDATE D a"), "");  // reading needs no write access
}

TEST_F(FileDateCommandsTest, SetFileDateSetsWhatItCanAndIgnoresTheRest) {
  const time_t before = Utc(2010, 5, 5, 5, 5, 5);
  const struct {
    const char* value;
    time_t expected;  // before: unchanged
    std::string error;
  } cases[] = {
      {"15.6.2024 10:00:03", Utc(2024, 6, 15, 8, 0, 2), ""},
      {"1.1.1980", Utc(1979, 12, 31, 23, 0, 0), ""},
      {"31.12.2099 23:59:59", Utc(2099, 12, 31, 22, 59, 58), ""},
      {"1.1.2100", before, ""},                 // no DOS form when written
      {"31.12.1979 23:59:59", before, ""},
      {"10:00:00", before, ""},                 // a time alone: day zero
      {"", before, "'' is not a valid date and time"},
      {"abc", before, "'abc' is not a valid date and time"},
      {"31.2.2024", before, "'31.2.2024' is not a valid date and time"},
      {"1.1.2024 25:00", before, "'1.1.2024 25:00' is not a valid date and time"},
  };
  for (const auto& c : cases) {
    SetModified("a", before);
    GlobalParams().SetParam("D", c.value);
    std::string error = RunLines("SETFILEDATE D a");
    EXPECT_EQ(error, c.error.empty() ? "" : "Chyba na radku 2 - " + c.error) << c.value;
    EXPECT_EQ(Modified("a"), c.expected) << c.value;
  }
}

// What GETFILEDATE writes, SETFILEDATE reads back: over two years in steps
// that meet every hour of the day, both changes of summer time included, the
// text survives unchanged and the moment to the even second. The one hour
// that occurs twice when summer time ends names two moments; its text is
// read as the first.
TEST_F(FileDateCommandsTest, SetFileDateReadsBackEveryTextGetFileDateWrites) {
  std::vector<time_t> moments;
  for (time_t t = Utc(2023, 1, 1, 0, 0, 0); t < Utc(2025, 1, 1, 0, 0, 0); t += 3 * 3600 + 7) moments.push_back(t);
  for (time_t t = Utc(2023, 10, 28, 23, 0, 0); t < Utc(2023, 10, 29, 3, 0, 0); t += 601) moments.push_back(t);
  for (time_t t = Utc(2024, 3, 31, 0, 0, 0); t < Utc(2024, 3, 31, 2, 0, 0); t += 599) moments.push_back(t);
  // The second time 2:00 to 3:00 comes: 1:00 to 2:00 UTC on the last Sunday of October.
  auto secondOfTwo = [](time_t t) {
    for (time_t from : {Utc(2023, 10, 29, 1, 0, 0), Utc(2024, 10, 27, 1, 0, 0)})
      if (t >= from && t < from + 3600) return true;
    return false;
  };
  Load("[S]\nGETFILEDATE D a\nSETFILEDATE D b\nGETFILEDATE E b");
  for (time_t t : moments) {
    SetModified("a", t);
    ASSERT_EQ(Run("S"), "") << t;
    EXPECT_EQ(Var("E"), Var("D")) << t;
    time_t even = t - t % 2;
    EXPECT_EQ(Modified("b"), secondOfTwo(t) ? even - 3600 : even) << Var("D");
  }
}

}  // namespace
