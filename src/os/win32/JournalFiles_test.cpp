// The install journal's file layer on Win32 against the real file system
// (under Wine in CI): stamps, kept copies by hard link, the folders undo
// holds and works in, exact dates, the append-only log, whole-file
// replacement and who else could change a file.

#include "os/JournalFiles.h"

#include <gtest/gtest.h>
#include <windows.h>
#include <aclapi.h>

#include <cstdio>
#include <memory>

#include "os/FileSystem.h"
#include "support/TempFolderTest.h"
#include "os/win32/WideText.h"

namespace {

class JournalFilesWin32Test : public TempFolderTest {
 protected:
  // The full native name (UTF-8) of an entry of the test's folder.
  std::string Native(const std::wstring& name) { return win32::Utf8FromWide((dir / name).wstring()); }
  // The modification time as another program reads it, in 100 ns steps.
  int64_t WriteTime(const std::wstring& name) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (!::GetFileAttributesExW((dir / name).c_str(), GetFileExInfoStandard, &data)) return -1;
    return static_cast<int64_t>(data.ftLastWriteTime.dwHighDateTime) << 32 | data.ftLastWriteTime.dwLowDateTime;
  }
};

const wchar_t kCzechWide[] = L"\u010Ce\u0161tina.txt";

TEST_F(JournalFilesWin32Test, AStampTellsFilesFoldersAndChangesApart) {
  WriteFile(kCzechWide, "obsah");
  ASSERT_TRUE(::CreateDirectoryW(L"folder", nullptr));
  fsys::TFileStamp file = fsys::StampOf(Native(kCzechWide));
  EXPECT_TRUE(file.exists);
  EXPECT_FALSE(file.isFolder);
  EXPECT_EQ(file.size, 5);
  // Nanoseconds since 1970 from the system's 100 ns steps since 1601.
  EXPECT_EQ(file.modifiedNs, (WriteTime(kCzechWide) - 116444736000000000LL) * 100);
  EXPECT_TRUE(file.SameFileAs(fsys::StampOf(Native(kCzechWide))));

  fsys::TFileStamp folder = fsys::StampOf(Native(L"folder"));
  EXPECT_TRUE(folder.exists && folder.isFolder);
  EXPECT_FALSE(folder.SameFileAs(file));
  EXPECT_FALSE(fsys::StampOf(Native(L"missing")).exists);
  EXPECT_FALSE(fsys::StampOf(Native(L"missing")).SameFileAs(fsys::StampOf(Native(L"missing"))));

  // Asked with its folder's stamp, which spares asking the volume: the same answer.
  fsys::TFileStamp here = fsys::ReachedStampOf(Native(L""));
  fsys::TFileStamp inFolder = fsys::StampOfFileIn(Native(kCzechWide), here);
  EXPECT_TRUE(inFolder.SameFileAs(file) && file.SameFileAs(inFolder));
  EXPECT_EQ(inFolder.volumeId, here.volumeId);
  EXPECT_EQ(inFolder.size, file.size);
  EXPECT_EQ(inFolder.modifiedNs, file.modifiedNs);
  EXPECT_FALSE(inFolder.isFolder || inFolder.isLink);
  EXPECT_FALSE(fsys::StampOfFileIn(Native(L"missing"), here).exists);

  // Another file under the same name is another file.
  WriteFile(L"other", "obsah");
  ASSERT_TRUE(::MoveFileExW(L"other", kCzechWide, MOVEFILE_REPLACE_EXISTING));
  EXPECT_FALSE(fsys::StampOf(Native(kCzechWide)).SameFileAs(file));
}

TEST_F(JournalFilesWin32Test, KeptContentIsAHardLinkThatOutlivesTheNameAndNeverReplaces) {
  WriteFile(L"dialog.tlk", "talk table");
  fsys::TFileStamp original = fsys::StampOf(Native(L"dialog.tlk"));
  ASSERT_EQ(fsys::KeepContentAs(Native(L"dialog.tlk"), Native(L"kept")), fsys::TKeepResult::kLinked);
  EXPECT_TRUE(fsys::StampOf(Native(L"kept")).SameFileAs(original));
  // The name gets a new file; the kept one still holds the old content.
  WriteFile(L"new", "patched");
  ASSERT_TRUE(::MoveFileExW(L"new", L"dialog.tlk", MOVEFILE_REPLACE_EXISTING));
  EXPECT_EQ(ReadFile(L"dialog.tlk"), "patched");
  EXPECT_EQ(ReadFile(L"kept"), "talk table");

  EXPECT_EQ(fsys::KeepContentAs(Native(L"dialog.tlk"), Native(L"kept")), fsys::TKeepResult::kFailed);
  EXPECT_EQ(ReadFile(L"kept"), "talk table");
  EXPECT_EQ(fsys::KeepContentAs(Native(L"missing"), Native(L"kept2")), fsys::TKeepResult::kFailed);
  EXPECT_FALSE(Exists(L"kept2"));
}

// Undo works in a held folder, on entries by their last name.
TEST_F(JournalFilesWin32Test, AHeldFolderRenamesReplaceOrNotAsAskedAndCopiesKeepTheDate) {
  ASSERT_TRUE(::CreateDirectoryW(L"backup", nullptr));
  WriteFile(L"a", "a");
  WriteFile(L"b", "b");
  WriteFile(L"backup\\5", "kept");
  std::unique_ptr<fsys::TUndoFolder> here = fsys::TUndoFolder::Open(Native(L""), true);
  std::unique_ptr<fsys::TUndoFolder> backup = fsys::TUndoFolder::Open(Native(L"backup"), true);
  ASSERT_TRUE(here && backup);
  EXPECT_TRUE(here->Stamp().SameFileAs(fsys::ReachedStampOf(Native(L""))));
  EXPECT_FALSE(here->MoveHere(*here, "a", "b", false));
  EXPECT_EQ(ReadFile(L"b"), "b");
  EXPECT_TRUE(here->MoveHere(*here, "a", "b", true));
  EXPECT_EQ(ReadFile(L"b"), "a");
  EXPECT_TRUE(here->MoveHere(*here, "b", win32::Utf8FromWide(kCzechWide), false));
  EXPECT_EQ(ReadFile(kCzechWide), "a");
  EXPECT_FALSE(here->MoveHere(*here, "missing", "c", true));
  EXPECT_FALSE(here->StampOf("..\\backup").exists);  // one name, never a path

  ASSERT_TRUE(backup->SetModifiedNs("5", 981173106123456700LL));
  ASSERT_TRUE(here->CopyHere(*backup, "5", win32::Utf8FromWide(kCzechWide)));
  EXPECT_EQ(ReadFile(kCzechWide), "kept");
  EXPECT_EQ(here->StampOf(win32::Utf8FromWide(kCzechWide)).modifiedNs, 981173106123456700LL);
  EXPECT_TRUE(backup->StampOf("5").exists);
  EXPECT_TRUE(here->RemoveFile(win32::Utf8FromWide(kCzechWide)));
  EXPECT_FALSE(here->RemoveFile(win32::Utf8FromWide(kCzechWide)));
  EXPECT_FALSE(here->RemoveFile("backup"));  // a folder is no file
}

TEST_F(JournalFilesWin32Test, DatesAreSetToTheSystemsFullPrecisionAndFoldersToo) {
  WriteFile(L"file", "x");
  ASSERT_TRUE(::CreateDirectoryW(L"folder", nullptr));
  std::unique_ptr<fsys::TUndoFolder> here = fsys::TUndoFolder::Open(Native(L""), false);
  ASSERT_TRUE(here);
  const int64_t dates[] = {1044072306000000000LL, 981173106123456700LL, 0, -1000000000LL};  // 2003, 2001, 1970, 1969
  for (int64_t ns : dates) {
    for (const wchar_t* name : {L"file", L"folder"}) {
      ASSERT_TRUE(here->SetModifiedNs(win32::Utf8FromWide(name), ns)) << ns;
      EXPECT_EQ(fsys::StampOf(Native(name)).modifiedNs, ns) << ns;
      EXPECT_EQ(WriteTime(name), ns / 100 + 116444736000000000LL) << ns;
    }
  }
  EXPECT_FALSE(here->SetModifiedNs("missing", 0));
}

TEST_F(JournalFilesWin32Test, FoldersAreMadeEmptiedAndRemovedOnlyWhenEmpty) {
  ASSERT_TRUE(fsys::MakeFolderNative(Native(L"backup")));
  EXPECT_FALSE(fsys::MakeFolderNative(Native(L"backup")));
  EXPECT_TRUE(fsys::FolderIsEmpty(Native(L"backup")));
  WriteFile(L"backup\\1", "one");
  WriteFile(L"backup\\2", "two");
  EXPECT_FALSE(fsys::FolderIsEmpty(Native(L"backup")));
  EXPECT_FALSE(fsys::FolderIsEmpty(Native(L"missing")));
  std::unique_ptr<fsys::TUndoFolder> here = fsys::TUndoFolder::Open(Native(L""), false);
  ASSERT_TRUE(here);
  EXPECT_FALSE(here->RemoveEmptyFolder("backup"));
  EXPECT_TRUE(here->MakeFolder("empty"));
  EXPECT_TRUE(here->RemoveEmptyFolder("empty"));

  std::unique_ptr<fsys::TUndoFolder> backup = fsys::TUndoFolder::Open(Native(L"backup"), true);
  ASSERT_TRUE(backup);
  // Held, the folder cannot be renamed away (Windows refuses; so may Wine).
  bool renamed = ::MoveFileExW(L"backup", L"moved", 0) != 0;
  if (renamed) {
    std::printf("(this system renames a folder held open: only the held folder's identity protects undo)\n");
    ASSERT_TRUE(::MoveFileExW(L"moved", L"backup", 0));
  }
  backup->RemoveWithFiles();
  EXPECT_FALSE(Exists(L"backup"));
  EXPECT_TRUE(Entries().empty());
}

// The journal's file and folders are trusted as far as their access lists
// and owners allow only the runner and the administrators to change them.
TEST_F(JournalFilesWin32Test, OthersWhoCanChangeAreNamedFromTheAccessList) {
  WriteFile(L"journal.log", "x");
  std::string before = fsys::OthersWhoCanChange(Native(L"journal.log"));
  if (!before.empty()) std::printf("(this system's own folders let others write: %s)\n", before.c_str());
  // An access list that lets everyone write the journal.
  PSID everyone = nullptr;
  SID_IDENTIFIER_AUTHORITY world = SECURITY_WORLD_SID_AUTHORITY;
  ASSERT_TRUE(::AllocateAndInitializeSid(&world, 1, SECURITY_WORLD_RID, 0, 0, 0, 0, 0, 0, 0, &everyone));
  EXPLICIT_ACCESSW access{};
  access.grfAccessPermissions = FILE_GENERIC_WRITE;
  access.grfAccessMode = SET_ACCESS;
  access.Trustee.TrusteeForm = TRUSTEE_IS_SID;
  access.Trustee.ptstrName = static_cast<LPWSTR>(everyone);
  PACL acl = nullptr;
  ASSERT_EQ(::SetEntriesInAclW(1, &access, nullptr, &acl), ERROR_SUCCESS);
  std::wstring name = (dir / L"journal.log").wstring();
  DWORD set = ::SetNamedSecurityInfoW(name.data(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION, nullptr, nullptr, acl,
                                      nullptr);
  ::LocalFree(acl);
  ::FreeSid(everyone);
  ASSERT_EQ(set, static_cast<DWORD>(ERROR_SUCCESS));
  std::string who = fsys::OthersWhoCanChange(Native(L"journal.log"));
  EXPECT_NE(who.find("Everyone"), std::string::npos) << who;
  EXPECT_NE(who.find(Native(L"journal.log") + " lets it write"), std::string::npos) << who;
}

TEST_F(JournalFilesWin32Test, TheLogIsOnlyAppendedToAndAReplacedFileIsWhole) {
  WriteFile(L"journal.log", "1 earlier\n");
  {
    std::unique_ptr<fsys::TAppendFile> log = fsys::TAppendFile::Open(Native(L"journal.log"));
    ASSERT_TRUE(log);
    EXPECT_TRUE(log->Append("2 next\n"));
    EXPECT_TRUE(log->Append("3 last\n"));
    EXPECT_TRUE(log->Sync());
    // Readers see every line while it is open.
    std::string content;
    EXPECT_TRUE(fsys::ReadNativeFile(Native(L"journal.log"), 1000, content));
    EXPECT_EQ(content, "1 earlier\n2 next\n3 last\n");
    EXPECT_FALSE(fsys::ReadNativeFile(Native(L"journal.log"), 10, content));  // longer than allowed
  }
  {
    // Cut back to a length (a torn last line away), then appended to the end.
    std::unique_ptr<fsys::TAppendFile> log = fsys::TAppendFile::Open(Native(L"journal.log"));
    ASSERT_TRUE(log && log->CutTo(10));
    EXPECT_TRUE(log->Append("2 again\n"));
  }
  EXPECT_EQ(ReadFile(L"journal.log"), "1 earlier\n2 again\n");
  EXPECT_TRUE(fsys::TAppendFile::Open(Native(L"new.log")));  // made when missing
  EXPECT_FALSE(fsys::TAppendFile::Open(Native(L"missing\\x.log")));

  ASSERT_TRUE(fsys::ReplaceNativeFile(Native(L"journal.log"), "1 kept\n"));
  EXPECT_EQ(ReadFile(L"journal.log"), "1 kept\n");
  EXPECT_EQ(Entries(), (std::vector<std::wstring>{L"journal.log", L"new.log"}));  // no temporary file left
  EXPECT_FALSE(fsys::ReplaceNativeFile(Native(L"missing\\x.log"), "x"));
}

TEST_F(JournalFilesWin32Test, FullNamesDropDotsByTheLetterAndTimesAreUtc) {
  EXPECT_EQ(fsys::FullNativeName("a\\.\\b\\..\\c.txt"), Native(L"a\\c.txt"));
  EXPECT_EQ(fsys::FullNativePath("sub/\xC8" "e\x9Atina.txt"), Native(std::wstring(L"sub\\") + kCzechWide));
  WriteFile(L"plain", "x");
  EXPECT_EQ(fsys::WrittenFile(Native(L"plain")), Native(L"plain"));
  std::string now = fsys::UtcTimeText();
  ASSERT_EQ(now.size(), 23u) << now;
  EXPECT_EQ(now.substr(19), " UTC");
  SYSTEMTIME utc;
  ::GetSystemTime(&utc);
  EXPECT_EQ(now.substr(0, 4), std::to_string(utc.wYear));
}

}  // namespace
