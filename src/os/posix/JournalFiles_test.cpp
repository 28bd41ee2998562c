#include "os/JournalFiles.h"

#include <grp.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>
#include <string>

#include "support/TempFolder.h"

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

namespace {

std::string Slurp(const std::string& name) {
  std::string content;
  fsys::ReadNativeFile(name, 1 << 20, content);
  return content;
}

void Spit(const std::string& name, const std::string& content) {
  std::unique_ptr<fsys::TAppendFile> file = fsys::TAppendFile::Open(name);
  ASSERT_TRUE(file && file->Append(content));
}

}  // namespace

// Undo works in a held folder on entries by their last name, never through a
// symbolic link: a link is an entry like a file, and a folder that is a link
// is refused where asked.
TEST(JournalFilesTest, AHeldFolderReachesItsEntriesAndNeverFollowsALink) {
  TTempFolder temp;
  const std::string here = CurrentFolder();
  ::mkdir("inside", 0777);
  ::mkdir("outside", 0777);
  Spit("outside/target", "outside's");
  ASSERT_EQ(::symlink((here + "/outside/target").c_str(), "inside/link"), 0);
  ASSERT_EQ(::symlink((here + "/outside").c_str(), "folderlink"), 0);
  struct stat target;
  ASSERT_EQ(::stat("outside/target", &target), 0);

  EXPECT_FALSE(fsys::TUndoFolder::Open(here + "/folderlink", true));
  EXPECT_FALSE(fsys::TUndoFolder::Open(here + "/outside/target", false));
  std::unique_ptr<fsys::TUndoFolder> through = fsys::TUndoFolder::Open(here + "/folderlink", false);
  ASSERT_TRUE(through);
  EXPECT_TRUE(through->Stamp().SameFileAs(fsys::ReachedStampOf(here + "/outside")));

  std::unique_ptr<fsys::TUndoFolder> inside = fsys::TUndoFolder::Open(here + "/inside", true);
  ASSERT_TRUE(inside);
  EXPECT_TRUE(inside->StampOf("link").isLink);
  EXPECT_FALSE(inside->StampOf("../outside/target").exists);  // one name, never a path
  EXPECT_FALSE(inside->SetModifiedNs("link", 0) && fsys::StampOf(here + "/outside/target").modifiedNs == 0);
  EXPECT_TRUE(inside->RemoveFile("link"));
  EXPECT_EQ(Slurp(here + "/outside/target"), "outside's");
  EXPECT_EQ(fsys::StampOf(here + "/outside/target").modifiedNs,
            static_cast<int64_t>(target.st_mtim.tv_sec) * 1000000000 + target.st_mtim.tv_nsec);

  // Moves and copies between held folders; a copy keeps the date.
  std::unique_ptr<fsys::TUndoFolder> outside = fsys::TUndoFolder::Open(here + "/outside", true);
  ASSERT_TRUE(outside && outside->SetModifiedNs("target", 981173106123456789LL));
  ASSERT_TRUE(inside->CopyHere(*outside, "target", "copy"));
  EXPECT_EQ(Slurp(here + "/inside/copy"), "outside's");
  EXPECT_EQ(inside->StampOf("copy").modifiedNs, 981173106123456789LL);
  EXPECT_FALSE(inside->MoveHere(*outside, "target", "copy", false));
  EXPECT_TRUE(inside->MoveHere(*outside, "target", "copy", true));
  EXPECT_FALSE(outside->StampOf("target").exists);
  outside->RemoveWithFiles();
  EXPECT_FALSE(fsys::StampOf(here + "/outside").exists);
  EXPECT_TRUE(fsys::StampOf(here + "/folderlink").isLink);  // a dangling link now, left as it was
}

// Who else could change a journal: by owner and permission bits, on the
// entry and on each folder above it (one with the sticky bit lets nobody
// touch another's entries).
TEST(JournalFilesTest, OthersWhoCanChangeAreNamedByOwnerAndPermissions) {
  TTempFolder temp;
  const std::string here = CurrentFolder();
  ::chmod(here.c_str(), 0755);
  ::mkdir("open", 0777);
  ::chmod("open", 0777);
  ::mkdir("sticky", 0777);
  ::chmod("sticky", 01777);
  for (const char* name : {"mine", "open/in", "sticky/in", "all", "group"}) Spit(name, "x");
  ::chmod("mine", 0644);
  ::chmod("all", 0666);
  ::chmod("group", 0664);
  const group* other = ::getgrnam("nogroup");
  const bool root = ::geteuid() == 0;
  bool groupShown = root && other && ::chown("group", ::geteuid(), other->gr_gid) == 0;

  EXPECT_EQ(fsys::OthersWhoCanChange(here + "/mine"), "");
  EXPECT_EQ(fsys::OthersWhoCanChange(here + "/sticky/in"), "");
  EXPECT_EQ(fsys::OthersWhoCanChange(here + "/all"), "everyone (" + here + "/all is writable by all)");
  EXPECT_EQ(fsys::OthersWhoCanChange(here + "/open/in"), "everyone (" + here + "/open is writable by all)");
  if (groupShown) {
    EXPECT_EQ(fsys::OthersWhoCanChange(here + "/group"),
              std::string("group ") + other->gr_name + " (" + here + "/group is writable by its group)");
  }
  ASSERT_EQ(::symlink((here + "/all").c_str(), "link"), 0);
  EXPECT_EQ(fsys::OthersWhoCanChange(here + "/link"), "everyone (" + here + "/all is writable by all)");
}
