#include "os/FileRefusals.h"

#include <gtest/gtest.h>

#include <numeric>

#include "os/FileSystem.h"

namespace {

// What each refusal means: a holder is waited for, missing rights are told,
// anything else fails at once. A replace over a held file is refused as
// access denied, so that code alone does not decide.
TEST(FileRefusalsTest, RefusalsAreToldApartByCodeHolderAndPlace) {
  struct Case {
    int code;
    bool holderFound, placeRefusesUs;
    fsys::TRefusal expected;
  };
  const Case cases[] = {
      {fsys::kErrorSharingViolation, false, false, fsys::TRefusal::kHeld},
      {fsys::kErrorSharingViolation, false, true, fsys::TRefusal::kHeld},
      {fsys::kErrorLockViolation, false, false, fsys::TRefusal::kHeld},
      {fsys::kErrorAccessDenied, true, false, fsys::TRefusal::kHeld},
      {fsys::kErrorAccessDenied, true, true, fsys::TRefusal::kHeld},      // a holder found wins
      {fsys::kErrorAccessDenied, false, false, fsys::TRefusal::kHeld},    // a scanner gone before it was asked
      {fsys::kErrorAccessDenied, false, true, fsys::TRefusal::kRights},   // the place itself refuses
      {fsys::kErrorFileNotFound, true, false, fsys::TRefusal::kOther},
      {fsys::kErrorPathNotFound, false, true, fsys::TRefusal::kOther},
      {fsys::kIoErrorDiskFull, false, false, fsys::TRefusal::kOther},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "code " << c.code << " holder " << c.holderFound << " refuses " << c.placeRefusesUs);
    EXPECT_EQ(fsys::ClassifyRefusal(c.code, c.holderFound, c.placeRefusesUs), c.expected);
  }
}

TEST(FileRefusalsTest, HeldFilesAreWaitedForACoupleOfSecondsWithGrowingWaits) {
  const std::vector<int>& waits = fsys::HeldFileWaits();
  ASSERT_GE(waits.size(), 3u);
  for (size_t i = 1; i < waits.size(); ++i) EXPECT_GE(waits[i], waits[i - 1]) << "wait " << i;
  int total = std::accumulate(waits.begin(), waits.end(), 0);
  EXPECT_GE(total, 1500);
  EXPECT_LE(total, 3000);
}

TEST(FileRefusalsTest, MessagesNameThePlaceAndSayWhatToDo) {
  std::string held = fsys::HeldFileText("C:\\Hry\\dialog.tlk", {"Hra.exe"});
  EXPECT_NE(held.find("C:\\Hry\\dialog.tlk is in use by Hra.exe"), std::string::npos) << held;
  EXPECT_NE(held.find("close the game first"), std::string::npos) << held;
  std::string two = fsys::HeldFileText("a.txt", {"Hra.exe", "Scanner"});
  EXPECT_NE(two.find("by Hra.exe, Scanner. Close them"), std::string::npos) << two;
  std::string unknown = fsys::HeldFileText("a.txt", {});
  EXPECT_NE(unknown.find("a.txt is in use by another program"), std::string::npos) << unknown;

  // Without full rights, how to start with them; with them, the command's own error stands.
  std::string rights = fsys::RightsText("The folder C:\\Program Files (x86)\\Hra", false);
  EXPECT_EQ(rights.rfind("The folder C:\\Program Files (x86)\\Hra needs administrator rights", 0), 0u) << rights;
  EXPECT_NE(rights.find("Run as administrator"), std::string::npos) << rights;
  EXPECT_EQ(fsys::RightsText("The folder C:\\Program Files (x86)\\Hra", true), "");

  std::string name = fsys::UnwritableNameText("C:\\????\\Hra");
  EXPECT_NE(name.find("The folder C:\\????\\Hra has a name"), std::string::npos) << name;
  EXPECT_NE(name.find("Rename it"), std::string::npos) << name;
}

}  // namespace
