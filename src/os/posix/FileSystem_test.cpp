/*
 * Checks the POSIX fsys layer through its public calls. Script names in Windows-1250, with
 * backslashes and any letter case, must resolve to native UTF-8 paths; folders are searched by
 * Windows wildcard rules; errno values become Windows error codes; renames, copies and the
 * replacing file must leave existing entries untouched when they fail. Each test works with
 * relative names inside the fixture's fresh temporary folder, so Entries() can show that no
 * temporary or stray entry remains. Tests that need another user, a second file system or a large
 * sparse file skip on machines without them.
 */
#include "os/FileSystem.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "os/posix/FileTransfer.h"
#include "os/posix/SystemErrors.h"
#include "support/EffectiveUser.h"
#include "support/TempFolder.h"

namespace fs = std::filesystem;

namespace {

class FileSystemTest : public ::testing::Test {
 protected:
  // Opens in binary mode so embedded NUL bytes reach the file; the unnamed stream is flushed and
  // closed at the end of the statement, before the next call reads the file.
  static void Write(const fs::path& name, const std::string& content) {
    std::ofstream(name, std::ios::binary) << content;
  }
  static std::string Read(const fs::path& name) {
    std::ifstream in(name, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  // Every entry of the test folder, "partial" temporaries included.
  std::set<std::string> Entries(const fs::path& folder = ".") {
    std::set<std::string> names;
    // Only the last component is kept, and a set makes the comparison ignore the order in which
    // the directory is read.
    for (const auto& e : fs::directory_iterator(folder)) names.insert(e.path().filename().string());
    return names;
  }
  // Runs a shell command: a change made by another program.
  static void Shell(const std::string& command) { ASSERT_EQ(std::system(command.c_str()), 0) << command; }

  // temp must stay declared before dir: members are built in declaration order, so dir reads the
  // path of a folder that already exists.
  TTempFolder temp;
  fs::path dir = temp.Path();
};

// Opens a folder to every user (for TAsNobody).
void OpenToAll(const fs::path& p) { fs::permissions(p, fs::perms::all); }

// ---- names

TEST_F(FileSystemTest, NativePathResolvesEachComponentWithoutRegardToCase) {
  fs::create_directories("Data/Sub Dir");
  Write("Data/Sub Dir/File.TXT", "x");
  const struct {
    const char* script;
    const char* native;
  } cases[] = {
      {"Data\\Sub Dir\\File.TXT", "Data/Sub Dir/File.TXT"},  // exists as written
      {"data\\sub dir\\file.txt", "Data/Sub Dir/File.TXT"},
      {"DATA/SUB DIR/new.txt", "Data/Sub Dir/new.txt"},       // a new name keeps its case
      {"data\\missing\\X.txt", "Data/missing/X.txt"},         // nothing below a missing folder is looked up
      {"data\\", "Data/"},                                      // a final separator stays
      {"data/./SUB DIR", "Data/./Sub Dir"},
      {"data\\sub dir\\..\\SUB DIR\\file.txt", "Data/Sub Dir/../Sub Dir/File.TXT"},
      {"data//sub dir", "Data/Sub Dir"},
  };
  // The second case is resolved one component at a time, each matched without regard to case. In
  // the missing-folder case the walk marks the parent as missing, so "X.txt" is joined as written.
  // The "//" case works because empty components are skipped.
  for (const auto& c : cases) EXPECT_EQ(fsys::NativePath(c.script), c.native) << c.script;
  std::string absolute = (dir / "DATA" / "sub dir").string();
  // An absolute name starts the walk from "/", so every component of the temporary folder's path
  // is checked too.
  EXPECT_EQ(fsys::NativePath(absolute), (dir / "Data" / "Sub Dir").string());
}

// A name resolved once tells a new file from an existing one without another
// look at the disk; "missing" must never be said of a name that exists.
TEST_F(FileSystemTest, AResolvedPathKnowsWhenNothingHasTheName) {
  fs::create_directories("Data/Sub Dir");
  Write("Data/Sub Dir/File.TXT", "x");
  fs::create_symlink("nowhere", "Data/dangling");
  const struct {
    const char* script;
    bool missing;
  } cases[] = {
      {"Data\\Sub Dir\\File.TXT", false},  // as written
      {"data\\SUB DIR\\file.txt", false},  // in other letter case
      {"data\\sub dir", false},             // a folder
      {"data\\dangling", false},            // a link to nothing is still an entry
      {"data\\sub dir\\new.txt", true},
      {"DATA/SUB DIR/NEW.TXT", true},
      {"data\\missing\\X.txt", true},      // below a missing folder
      {"data\\missing\\..", true},         // the system cannot pass through a missing folder
      {"data\\sub dir\\.", false},
      {"", false},
  };
  for (const auto& c : cases) {
    // The constructor does the same resolution as NativePath and also records whether the walk
    // found nothing under the name, so both must agree on the native result.
    fsys::TResolvedPath path(c.script);
    EXPECT_EQ(path.KnownMissing(), c.missing) << c.script;
    EXPECT_EQ(path.Native(), fsys::NativePath(c.script)) << c.script;
  }
  // Per the test's own note, a path made from a native name is not looked up, so it never claims
  // to be missing.
  EXPECT_FALSE(fsys::TResolvedPath::OfNative("Data/none").KnownMissing());  // not looked up
}

TEST_F(FileSystemTest, NativePathPrefersTheExactNameThenTheFirstInNameOrder) {
  Write("readme.txt", "lower");
  Write("README.TXT", "upper");
  Write("ReadMe.txt", "mixed");
  EXPECT_EQ(fsys::NativePath("readme.txt"), "readme.txt");
  EXPECT_EQ(fsys::NativePath("ReadMe.txt"), "ReadMe.txt");
  // With no exact entry, the resolver takes the first entry that matches without regard to case,
  // in byte order.
  EXPECT_EQ(fsys::NativePath("README.txt"), "README.TXT");  // "README.TXT" < "ReadMe.txt" < "readme.txt"
}

TEST_F(FileSystemTest, NativePathConvertsCp1250NamesAndMatchesAccentedLetters) {
  fs::create_directory(u8"\u010C\u00E1st");  // Část
  Write(u8"\u010C\u00E1st/\u017Elu\u0165ou\u010Dk\u00FD.txt", "x");  // žluťoučký.txt
  // Windows-1250: č=E8 Č=C8 á=E1 Á=C1 ž=9E Ž=8E ť=9D Ť=8D ý=FD Ý=DD
  EXPECT_EQ(fsys::NativePath("\xE8\xC1ST\\\x8ELU\x8DOU\xC8K\xDD.TXT"),
            reinterpret_cast<const char*>(u8"\u010C\u00E1st/\u017Elu\u0165ou\u010Dk\u00FD.txt"));
  EXPECT_EQ(fsys::NativePath("\xC8\xE1st\\nov\xFD"), reinterpret_cast<const char*>(u8"\u010C\u00E1st/nov\u00FD"));
  // The pattern is matched against each entry converted back to the code page, so the result is
  // reported in Windows-1250.
  std::vector<fsys::FoundEntry> found = fsys::FindEntries("\xC8\xE1st\\*.txt");
  ASSERT_EQ(found.size(), 1u);
  EXPECT_EQ(found[0].name, "\x9Elu\x9Dou\xE8k\xFD.txt");
}

TEST_F(FileSystemTest, NativePathDropsBlanksAndDotsEndingTheName) {
  fs::create_directory("Sub");
  Write("Sub/a.txt", "x");
  // The trailing blank is dropped first, and then "A.TXT" resolves to the existing "a.txt" in
  // another case.
  EXPECT_EQ(fsys::NativePath("sub\\A.TXT "), "Sub/a.txt");
  // Blanks and dots are removed together from the end of the last component, so ". . " vanishes
  // entirely.
  EXPECT_EQ(fsys::NativePath("sub\\a.txt. . "), "Sub/a.txt");
  EXPECT_EQ(fsys::NativePath("new name  "), "new name");
  EXPECT_EQ(fsys::NativePath(" lead"), " lead");  // leading blanks are part of the name
  // A last component of "." or ".." is left as it is, so no dot is stripped from it.
  EXPECT_EQ(fsys::NativePath("sub\\.."), "Sub/..");
  EXPECT_EQ(fsys::NativePath("sub\\."), "Sub/.");
  // A name ending in a separator is left untouched by the trimming, so the blank inside stays.
  EXPECT_EQ(fsys::NativePath("trail \\"), "trail /");  // not the last component
}

// The resolver keeps folder listings; whatever changes a folder, by this
// program or another, the next resolution must see it.
TEST_F(FileSystemTest, NativePathSeesEveryChangeToAFolderItHasListed) {
  fs::create_directory("Out");
  // No entry matches yet, so the new name keeps the script's case in the last component and only
  // the folder is corrected.
  EXPECT_EQ(fsys::NativePath("out\\later.txt"), "Out/later.txt");
  Shell("touch Out/LATER.txt");
  // The file is created by another program after the folder was listed; the next resolution must
  // still find it.
  EXPECT_EQ(fsys::NativePath("out\\later.txt"), "Out/LATER.txt");
  Shell("mv Out/LATER.txt Out/Later.Txt");
  EXPECT_EQ(fsys::NativePath("out\\later.txt"), "Out/Later.Txt");
  Shell("rm Out/Later.Txt");
  // After the removal nothing matches, so the script's own spelling comes back.
  EXPECT_EQ(fsys::NativePath("out\\later.txt"), "Out/later.txt");
  // A folder replaced by another of the same name.
  Shell("mkdir Out/Deep && touch Out/Deep/One");
  EXPECT_EQ(fsys::NativePath("out\\deep\\ONE"), "Out/Deep/One");
  Shell("rm -r Out/Deep && mkdir Out/Deep && touch Out/Deep/Two");
  // Out/Deep was replaced: "One" is gone, so the new folder's listing must be used, not the old
  // one.
  EXPECT_EQ(fsys::NativePath("out\\deep\\ONE"), "Out/Deep/ONE");
  EXPECT_EQ(fsys::NativePath("out\\deep\\TWO"), "Out/Deep/Two");
  // Many changes at once, more than one read of the change queue holds.
  Shell("cd Out && for i in $(seq 1 3000); do echo > File$i; done");
  EXPECT_EQ(fsys::NativePath("out\\file2999"), "Out/File2999");
  // So many that the system's queue of changes overflows and drops the last ones.
  EXPECT_EQ(fsys::NativePath("out\\flood\\last"), "Out/flood/last");
  Shell("mkdir Out/Flood");
  EXPECT_EQ(fsys::NativePath("out\\flood\\last"), "Out/Flood/last");
  Shell("cd Out/Flood && touch $(seq -f F%g 1 20000) && touch LAST");
  EXPECT_EQ(fsys::NativePath("out\\flood\\last"), "Out/Flood/LAST");
  // The same relative name after a change of the current folder.
  fs::current_path("Out");
  // A relative name resolves against the folder that is current at call time: inside Out "DEEP"
  // finds Deep, but back in the test folder there is no such entry and the name stays as written.
  EXPECT_EQ(fsys::NativePath("DEEP"), "Deep");
  fs::current_path(dir);
  EXPECT_EQ(fsys::NativePath("DEEP"), "DEEP");
}

// ---- search

TEST_F(FileSystemTest, FindEntriesListsHiddenEntriesAndTheFolderOwnOnes) {
  fs::create_directory("f");
  Write("f/b.txt", "");
  Write("f/.hidden", "");
  Write("f/A.TXT", "");
  Write("f/noext", "");
  fs::create_directory("f/sub.d");
  std::vector<std::string> names;
  std::vector<bool> dirs;
  // The pattern has a wildcard and its folder is not the root, so "." and ".." come first, both
  // marked as folders. The listing follows in byte order, which is why ".hidden" comes before
  // "A.TXT" and "b.txt".
  for (const fsys::FoundEntry& e : fsys::FindEntries("F\\*")) {
    names.push_back(e.name);
    dirs.push_back(e.isDirectory);
  }
  EXPECT_EQ(names, (std::vector<std::string>{".", "..", ".hidden", "A.TXT", "b.txt", "noext", "sub.d"}));
  EXPECT_EQ(dirs, (std::vector<bool>{true, true, false, false, false, false, true}));

  auto namesOf = [](const std::string& pattern) {
    std::vector<std::string> r;
    for (const fsys::FoundEntry& e : fsys::FindEntries(pattern)) r.push_back(e.name);
    return r;
  };
  EXPECT_EQ(namesOf("f/*.*"), namesOf("f/*"));  // "*.*" also matches names without a dot
  EXPECT_EQ(namesOf("f/*.txt"), (std::vector<std::string>{"A.TXT", "b.txt"}));
  EXPECT_EQ(namesOf("f/?.TxT"), (std::vector<std::string>{"A.TXT", "b.txt"}));
  // Without a wildcard the exact name "B.TXT" is not in the listing, so entries are compared in
  // order until the first one that matches ignoring case.
  EXPECT_EQ(namesOf("f/B.TXT"), (std::vector<std::string>{"b.txt"}));  // no wildcard: the one entry
  EXPECT_EQ(namesOf("missing/*"), std::vector<std::string>());
  // NativePath("/") is "/" itself, which is the one folder that gets no "." or ".." entries.
  for (const std::string& n : namesOf("/*")) EXPECT_TRUE(n != "." && n != "..") << "the root has no " << n;

  EXPECT_TRUE(fsys::FileExists("F\\b.TXT"));
  // FileExists looks only at the first match, and "A.TXT" is a file.
  EXPECT_TRUE(fsys::FileExists("f\\*.txt"));
  // The entry exists but is a folder, so FileExists is false while DirectoryExists below is true.
  EXPECT_FALSE(fsys::FileExists("f\\sub.D"));
  EXPECT_TRUE(fsys::DirectoryExists("F\\SUB.D"));
  EXPECT_FALSE(fsys::DirectoryExists("f\\b.txt"));
}

TEST_F(FileSystemTest, WildcardMatchFollowsWindowsRules) {
  const struct {
    const char* pattern;
    const char* name;
    bool match;
  } cases[] = {
      {"*", "anything", true},      {"*.*", "noext", true},       {"*.*", ".", true},
      {"*.txt", "A.TXT", true},     {"*.txt", "a.txt.bak", false}, {"a?c", "abc", true},
      {"a?c", "ac", false},         {"*b*", "abc", true},          {"*.tx", "a.txt", false},
      {"\xE8*", "\xC8" "ast", true},  // č* matches Část
      {"", "", true},               {"?", "", false},
  };
  // WildcardMatch is exercised on its own: "*.*" also accepts names without a dot, "?" takes
  // exactly one character, and letters match without regard to case, including accented letters of
  // the code page.
  for (const auto& c : cases) EXPECT_EQ(fsys::WildcardMatch(c.pattern, c.name), c.match) << c.pattern << " " << c.name;
}

// ---- error codes and folders

TEST_F(FileSystemTest, ErrnoValuesBecomeTheCodesOfTheIOErrorTexts) {
  const struct {
    int err;
    int code;
  } cases[] = {
      {ENOENT, 2},      {ENOTDIR, 3},     {ENAMETOOLONG, 3}, {ELOOP, 3},  {EINVAL, 3},  {EMFILE, 4},
      {ENFILE, 4},      {EACCES, 5},      {EPERM, 5},        {EROFS, 5},  {ENOSPC, 101}, {EDQUOT, 101},
      {EEXIST, 183},    {ENOTEMPTY, 145}, {EBUSY, 32},       {EIO, 1117}, {ENOMEM, 8},
      // numbers that would read as another text of the table
      {ESRCH, 31},      {EINTR, 31},      {ENETDOWN, 53},    {ENETUNREACH, 53}, {EISCONN, 31},
      {EXDEV, EXDEV},
  };
  // On Linux ESRCH is 3, EINTR 4 and EISCONN 106, all in the list of numbers that have their own
  // text. These become the general failure code, which the test expects as 31. EXDEV is not in
  // that list and is returned unchanged.
  for (const auto& c : cases) EXPECT_EQ(fsys::ErrnoToWinError(c.err), c.code) << "errno " << c.err;
}

TEST_F(FileSystemTest, MakeFolderCreatesOneLevelAndReportsWindowsCodes) {
  Write("file", "");
  EXPECT_EQ(fsys::MakeFolder("New"), 0);
  EXPECT_TRUE(fs::is_directory("New"));
  // "new" resolves to the existing "New", so mkdir reports EEXIST, which maps to 183.
  EXPECT_EQ(fsys::MakeFolder("new"), 183);              // exists, in other letter case
  EXPECT_EQ(fsys::MakeFolder("FILE"), 183);             // a file has the name
  // Only one level is made: mkdir says ENOENT because "a" is missing, and that is reported as a
  // bad path.
  EXPECT_EQ(fsys::MakeFolder("a\\b\\c"), 3);            // parent missing: one level only
  EXPECT_FALSE(fs::exists("a"));
  // Here mkdir reports ENOTDIR, which the errno table also maps to 3.
  EXPECT_EQ(fsys::MakeFolder("file\\sub"), 3);          // parent is a file
  // An empty name resolves to an empty native path, which is refused before mkdir is called.
  EXPECT_EQ(fsys::MakeFolder(""), 3);
  EXPECT_EQ(fsys::MakeFolder("NEW\\Inner\\"), 0);       // final separator allowed
  EXPECT_TRUE(fs::is_directory("New/Inner"));

  // rmdir refuses a folder that still holds Inner, and RemoveFolder reports only success or
  // failure.
  EXPECT_FALSE(fsys::RemoveFolder("new"));               // not empty
  EXPECT_TRUE(fsys::RemoveFolder("NEW\\INNER"));
  EXPECT_FALSE(fsys::RemoveFolder("file"));
  // RemoveFile uses lstat and refuses any folder before unlinking.
  EXPECT_FALSE(fsys::RemoveFile("new"));                  // a folder is not a file
  EXPECT_TRUE(fsys::RemoveFile("FILE"));
  EXPECT_FALSE(fsys::RemoveFile("FILE"));
  EXPECT_EQ(Entries(), (std::set<std::string>{"New"}));
}

TEST_F(FileSystemTest, SetCurrentDirReportsWindowsCodes) {
  fs::create_directory("Sub");
  Write("file", "");
  // chdir says ENOENT and the name has no folder part, so the plain not-found code 2 is returned.
  EXPECT_EQ(fsys::SetCurrentDir("missing"), 2);
  // The parent "missing/" is not a folder either, so Windows' path-not-found code 3 is used.
  EXPECT_EQ(fsys::SetCurrentDir("missing\\deeper"), 3);
  // chdir says ENOTDIR for an existing file in an existing folder, giving 267.
  EXPECT_EQ(fsys::SetCurrentDir("file"), 267);
  // A failed change must leave the current folder as it was.
  EXPECT_EQ(fs::current_path(), dir);
  EXPECT_EQ(fsys::SetCurrentDir("SUB"), 0);
  EXPECT_EQ(fs::current_path(), dir / "Sub");
}

// ---- rename

TEST_F(FileSystemTest, RenameNeverReplacesAnExistingEntry) {
  Write("a", "A");
  Write("b", "B");
  fs::create_directory("D");
  fs::create_directory("E");
  EXPECT_FALSE(fsys::RenameNoReplace("a", "b"));
  // The target differs only in case, so it names the existing entry "b".
  EXPECT_FALSE(fsys::RenameNoReplace("a", "B"));  // same name to Windows
  EXPECT_FALSE(fsys::RenameNoReplace("a", "d"));  // a folder
  EXPECT_FALSE(fsys::RenameNoReplace("D", "e"));
  EXPECT_FALSE(fsys::RenameNoReplace("missing", "c"));
  EXPECT_EQ(Read("a"), "A");
  EXPECT_EQ(Read("b"), "B");
  EXPECT_EQ(Entries(), (std::set<std::string>{"a", "b", "D", "E"}));

  EXPECT_TRUE(fsys::RenameNoReplace("A", "d\\moved"));  // into another folder
  EXPECT_EQ(Read("D/moved"), "A");
  EXPECT_TRUE(fsys::RenameNoReplace("d", "Folder"));    // folders too
  EXPECT_TRUE(fs::is_directory("Folder"));
  // "folder" and "FOLDER" name the same entry, and this rename is allowed: only the spelling on
  // disk changes.
  EXPECT_TRUE(fsys::RenameNoReplace("folder", "FOLDER"));  // only the letter case changes
  // Renaming an entry to its own name succeeds and changes nothing.
  EXPECT_TRUE(fsys::RenameNoReplace("b", "b"));             // to itself: nothing to do
  EXPECT_EQ(Entries(), (std::set<std::string>{"b", "E", "FOLDER"}));
  EXPECT_EQ(Read("FOLDER/moved"), "A");
}

TEST_F(FileSystemTest, RenameMovesAFileToAnotherFileSystemByCopying) {
  struct stat here, there;
  // The move needs /dev/shm to be on another device (st_dev differs) and writable; without both
  // the test is skipped.
  if (::stat(".", &here) != 0 || ::stat("/dev/shm", &there) != 0 || here.st_dev == there.st_dev ||
      ::access("/dev/shm", W_OK) != 0)
    GTEST_SKIP() << "no second writable file system at /dev/shm";
  char tmpl[] = "/dev/shm/setup-fs-test-XXXXXX";
  ASSERT_NE(mkdtemp(tmpl), nullptr);
  fs::path other = tmpl;
  // A few megabytes plus a marker makes a truncated copy visible at its end.
  Write("big", std::string(3 << 20, 'x') + "end");
  fs::permissions("big", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // The time is set in the past so that a copy stamped with the current time would fail the check
  // below.
  fs::last_write_time("big", fs::file_time_type::clock::now() - std::chrono::hours(100));
  auto written = fs::last_write_time("big");
  Write(other / "taken", "T");
  fs::create_directory("folder");

  EXPECT_FALSE(fsys::RenameNoReplace("big", (other / "TAKEN").string()));
  // A folder is not moved across file systems, and its name stays unused on the other side.
  EXPECT_FALSE(fsys::RenameNoReplace("folder", (other / "folder").string()));  // folders do not cross
  EXPECT_TRUE(fsys::RenameNoReplace("big", (other / "moved").string()));
  EXPECT_FALSE(fs::exists("big"));
  EXPECT_EQ(Read(other / "moved"), std::string(3 << 20, 'x') + "end");
  EXPECT_EQ(fs::status(other / "moved").permissions(),
            fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  // The moved copy must keep the source's permissions and modification time, not only its bytes.
  EXPECT_EQ(fs::last_write_time(other / "moved"), written);
  EXPECT_EQ(Read(other / "taken"), "T");
  // No temporary entry may be left on the other file system.
  EXPECT_EQ(Entries(other), (std::set<std::string>{"moved", "taken"}));
  fs::remove_all(other);
}

// ---- copy

TEST_F(FileSystemTest, CopyWritesANewFileOrReplacesTheOldOneKeepingItsPermissions) {
  Write("src.bin", std::string("a\0b", 3));
  Write("empty", "");
  Write("old", "old content that is longer");
  fs::permissions("old", fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(fsys::CopyFileData("SRC.BIN", "new.bin"), fsys::CopyResult::kCopied);
  EXPECT_EQ(Read("new.bin"), std::string("a\0b", 3));
  // "OLD" resolves to the existing "old", whose content is replaced while its permissions stay as
  // they were.
  EXPECT_EQ(fsys::CopyFileData("src.bin", "OLD"), fsys::CopyResult::kCopied);
  EXPECT_EQ(Read("old"), std::string("a\0b", 3));
  EXPECT_EQ(fs::status("old").permissions(), fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
  EXPECT_EQ(fsys::CopyFileData("empty", "empty.copy"), fsys::CopyResult::kCopied);
  EXPECT_EQ(fs::file_size("empty.copy"), 0u);
  EXPECT_EQ(Entries(), (std::set<std::string>{"src.bin", "empty", "old", "new.bin", "empty.copy"}));
}

TEST_F(FileSystemTest, CopyRefusesTargetsItCannotCreateAndChangesNothing) {
  Write("src", "source");
  fs::create_directory("Folder");
  // A hard link and a symbolic link that both point at the source: copying onto either one would
  // write over the source itself.
  fs::create_hard_link("src", "hardlink");
  fs::create_symlink("src", "symlink");
  const struct {
    const char* source;
    const char* target;
    fsys::CopyResult result;
  } cases[] = {
      {"src", "src", fsys::CopyResult::kTargetNotCreated},
      {"src", "SRC", fsys::CopyResult::kTargetNotCreated},
      {"src", "hardlink", fsys::CopyResult::kTargetNotCreated},
      {"src", "symlink", fsys::CopyResult::kTargetNotCreated},
      {"src", "folder", fsys::CopyResult::kTargetNotCreated},
      {"src", "folder\\", fsys::CopyResult::kTargetNotCreated},
      {"src", "missing\\x", fsys::CopyResult::kTargetNotCreated},
      {"src", "", fsys::CopyResult::kTargetNotCreated},
      {"missing", "new", fsys::CopyResult::kSourceNotOpened},
      {"folder", "new", fsys::CopyResult::kSourceNotOpened},
      {"", "new", fsys::CopyResult::kSourceNotOpened},
  };
  for (const auto& c : cases)
    EXPECT_EQ(fsys::CopyFileData(c.source, c.target), c.result) << c.source << " -> " << c.target;
  EXPECT_EQ(Read("src"), "source");
  // No refused case may leave any entry behind, not even inside Folder.
  EXPECT_EQ(Entries(), (std::set<std::string>{"src", "Folder", "hardlink", "symlink"}));
  EXPECT_TRUE(fs::is_empty("Folder"));
}

TEST_F(FileSystemTest, CopyWritesThroughASymbolicLink) {
  Write("src", "new");
  Write("real", "old");
  fs::create_symlink("real", "link");
  // Unlike the link back to the source above, a link to another file is written through, and the
  // link itself stays in place.
  EXPECT_EQ(fsys::CopyFileData("src", "link"), fsys::CopyResult::kCopied);
  EXPECT_TRUE(fs::is_symlink("link"));
  EXPECT_EQ(Read("real"), "new");
}

TEST_F(FileSystemTest, CopyOntoAReadOnlyFileFails) {
  // The folder and the source are opened to all users so that the other user can reach them; only
  // "locked" is read-only.
  OpenToAll(dir);
  Write("src", "new");
  Write("locked", "old");
  fs::permissions("src", fs::perms::all);
  fs::permissions("locked", fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
  TAsNobody nobody;
  // The guard reports whether the permissions actually bind the user it switched to; if they do
  // not, the test is skipped.
  if (!nobody.Bound()) GTEST_SKIP() << "permissions do not bind this user";
  EXPECT_EQ(fsys::CopyFileData("src", "locked"), fsys::CopyResult::kTargetNotCreated);
  EXPECT_EQ(Read("locked"), "old");
}

// A copy that fails part way (here: the file size limit) keeps the old target
// and leaves no temporary file.
TEST_F(FileSystemTest, AFailedCopyKeepsTheOldTargetAndLeavesNoTemporaryFile) {
  Write("big", std::string(1 << 20, 'b'));
  Write("target", "precious");
  struct sigaction ignore {}, old {};
  ignore.sa_handler = SIG_IGN;
  // With SIGXFSZ ignored, a write beyond the size limit fails with an error instead of ending the
  // process.
  ASSERT_EQ(::sigaction(SIGXFSZ, &ignore, &old), 0);
  struct rlimit limit, saved;
  ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
  limit = saved;
  // A limit of 64 KiB against a 1 MiB source makes both copies fail part way.
  limit.rlim_cur = 64 * 1024;
  ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
  fsys::CopyResult result = fsys::CopyFileData("big", "target");
  // The limit and the signal are restored before any expectation, so a failure cannot affect later
  // tests.
  fsys::CopyResult fresh = fsys::CopyFileData("big", "fresh");
  ::setrlimit(RLIMIT_FSIZE, &saved);
  ::sigaction(SIGXFSZ, &old, nullptr);
  EXPECT_EQ(result, fsys::CopyResult::kWriteFailed);
  EXPECT_EQ(fresh, fsys::CopyResult::kWriteFailed);
  EXPECT_EQ(Read("target"), "precious");
  // Neither the failed replacement nor the failed new copy may leave a file, temporary or partial.
  EXPECT_EQ(Entries(), (std::set<std::string>{"big", "target"}));
}

TEST_F(FileSystemTest, CopyContentTellsAFailedReadFromAFailedWrite) {
  Write("a", std::string(100000, 'a'));
  Write("b", "");
  int writeOnly = ::open("a", O_WRONLY);
  int readOnly = ::open("b", O_RDONLY);
  int readable = ::open("a", O_RDONLY);
  int writable = ::open("b", O_WRONLY);
  // A descriptor open only for writing cannot be read, so this failure is a read failure.
  EXPECT_EQ(fsys::detail::CopyContent(writeOnly, writable, 100000), fsys::CopyResult::kReadFailed);
  EXPECT_EQ(fsys::detail::CopyContent(readable, readOnly, 100000), fsys::CopyResult::kWriteFailed);
  // A source shorter than the size given: it ended early.
  EXPECT_EQ(fsys::detail::CopyContent(readable, writable, 100001), fsys::CopyResult::kReadFailed);
  EXPECT_EQ(fsys::detail::CopyContent(readable, writable, 100000), fsys::CopyResult::kCopied);
  for (int fd : {writeOnly, readOnly, readable, writable}) ::close(fd);
  EXPECT_EQ(Read("b"), std::string(100000, 'a'));
}

// Sizes beyond 32 bits: a sparse file of 2 GiB and more, with data at the
// start, across the 2 GiB and 4 GiB marks and at the end.
TEST_F(FileSystemTest, CopyHandlesFilesOfTwoGigabytesAndMore) {
  // 4 GiB plus 4099 bytes: the size does not fit in 32 bits and does not end on a 4096-byte
  // boundary.
  const int64_t size = (int64_t{4} << 30) + 4099;
  const struct {
    int64_t offset;
    const char* data;
  } marks[] = {{0, "start"}, {(int64_t{2} << 30) - 2, "across 2G"}, {(int64_t{4} << 30) - 3, "across 4G"},
               {size - 3, "end"}};
  int fd = ::open("huge", O_CREAT | O_WRONLY, 0644);
  ASSERT_GE(fd, 0);
  // ftruncate makes the file sparse; a file system that cannot hold this size skips the test.
  if (::ftruncate(fd, size) != 0) {
    ::close(fd);
    GTEST_SKIP() << "no sparse file of this size here";
  }
  for (const auto& m : marks)
    ASSERT_EQ(::pwrite(fd, m.data, strlen(m.data), m.offset), static_cast<ssize_t>(strlen(m.data)));
  ::close(fd);
  ASSERT_EQ(fsys::CopyFileData("huge", "copy"), fsys::CopyResult::kCopied);
  EXPECT_EQ(static_cast<int64_t>(fs::file_size("copy")), size);
  int in = ::open("copy", O_RDONLY);
  for (const auto& m : marks) {
    char buf[16] = {};
    ASSERT_EQ(::pread(in, buf, strlen(m.data), m.offset), static_cast<ssize_t>(strlen(m.data)));
    EXPECT_EQ(std::string(buf), m.data);
  }
  char gap[4096];
  // The hole at 3 GiB must be read back as zeros, not skipped or filled with other data.
  ASSERT_EQ(::pread(in, gap, sizeof gap, int64_t{3} << 30), static_cast<ssize_t>(sizeof gap));
  EXPECT_EQ(std::string(gap, sizeof gap), std::string(sizeof gap, '\0'));
  ::close(in);
}

// ---- the file written beside its target

TEST_F(FileSystemTest, ReplacingFileTouchesNothingUntilCommitted) {
  Write("target", "old");
  {
    // Create takes a script name, so "TARGET" resolves to "target". Nothing is written to the
    // target until a commit.
    auto file = fsys::TReplacingFile::Create("TARGET");
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(file->Write("new", 3));
    EXPECT_EQ(Read("target"), "old");
  }
  // Dropping the file without a commit keeps the old content and removes the temporary file.
  EXPECT_EQ(Read("target"), "old");
  EXPECT_EQ(Entries(), (std::set<std::string>{"target"}));
  {
    auto file = fsys::TReplacingFile::Create("target");
    ASSERT_TRUE(file->Write("new", 3));
    // CommitNew fails because the name is taken, and the target stays as it was.
    EXPECT_FALSE(file->CommitNew());  // the name is taken
  }
  EXPECT_EQ(Read("target"), "old");
  EXPECT_EQ(Entries(), (std::set<std::string>{"target"}));
  {
    auto file = fsys::TReplacingFile::Create("target");
    ASSERT_TRUE(file->Write("new", 3));
    EXPECT_TRUE(file->Commit());
  }
  EXPECT_EQ(Read("target"), "new");
  EXPECT_EQ(Entries(), (std::set<std::string>{"target"}));
  // A temporary name left by an earlier run is neither used nor removed.
  std::string stale = ".target.partial-" + std::to_string(getpid());
  Write(stale, "stale");
  {
    auto file = fsys::TReplacingFile::Create("target");
    ASSERT_NE(file, nullptr);
    ASSERT_TRUE(file->Write("newer", 5));
    EXPECT_TRUE(file->Commit());
  }
  EXPECT_EQ(Read("target"), "newer");
  EXPECT_EQ(Read(stale), "stale");
  fs::remove(stale);
  // A name as long as a name can be still has room for its temporary file.
  std::string longName(255, 'n');
  auto file = fsys::TReplacingFile::Create(longName);
  ASSERT_NE(file, nullptr);
  EXPECT_TRUE(file->CommitNew());
  EXPECT_TRUE(fs::exists(longName));
}

}  // namespace
