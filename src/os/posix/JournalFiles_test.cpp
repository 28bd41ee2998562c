#include "os/JournalFiles.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace {

std::string CurrentFolder() {
  char buffer[4096];
  return ::getcwd(buffer, sizeof buffer) ? buffer : "";
}

}  // namespace

// The journal names one place by one name, however the script wrote it.
TEST(JournalFilesTest, FullNativeNameDropsDotsByTheLetter) {
  const struct {
    const char* given;
    const char* full;
  } cases[] = {
      {"/g/override/a.itm", "/g/override/a.itm"},
      {"/g/./override//a.itm", "/g/override/a.itm"},
      {"/g/data/../override/a.itm", "/g/override/a.itm"},
      {"/g/a/b/../../c", "/g/c"},
      {"/../../x", "/x"},
      {"/g/..", "/"},
      {"/", "/"},
      {"/g/override/", "/g/override"},
      {"/g/..hidden/.x/...", "/g/..hidden/.x/..."},  // only "." and ".." themselves are special
  };
  for (const auto& c : cases) EXPECT_EQ(fsys::FullNativeName(c.given), c.full) << c.given;

  std::string here = CurrentFolder();
  ASSERT_FALSE(here.empty());
  EXPECT_EQ(fsys::FullNativeName("a.txt"), here == "/" ? "/a.txt" : here + "/a.txt");
  EXPECT_EQ(fsys::FullNativeName("."), here);
  EXPECT_EQ(fsys::FullNativeName("sub/../b"), here == "/" ? "/b" : here + "/b");
}
