// The Win32 file layer against the real file system (under Wine in CI).

#include "os/FileSystem.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "support/TempFolderTest.h"
#include "os/FileDates.h"
#include "os/FileSpace.h"
#include "os/FileView.h"
#include "os/PieceWrite.h"

namespace {

using FileSystemWin32Test = TempFolderTest;

const char kCzechName[] = "\xC8" "e\x9Atina.txt";  // "Čeština.txt" in Windows-1250
// The same name in UTF-16. Reading through it with the wide calls shows that the narrow name was
// converted, not passed on byte for byte.
const wchar_t kCzechWide[] = L"\u010Ce\u0161tina.txt";

// A trailing slash marks each folder, so one vector comparison checks names, kinds and the order
// FindEntries returned.
std::vector<std::string> Names(const std::vector<fsys::FoundEntry>& entries) {
  std::vector<std::string> names;
  for (const auto& e : entries) names.push_back(e.name + (e.isDirectory ? "/" : ""));
  return names;
}

// Written through the narrow name and read back through the wide one, so both directions of the
// conversion are exercised.
TEST_F(FileSystemWin32Test, CzechNamesReachTheSystemAsTheirCharacters) {
  std::unique_ptr<fsys::TReplacingFile> file = fsys::TReplacingFile::Create(kCzechName);
  ASSERT_TRUE(file);
  ASSERT_TRUE(file->Write("obsah", 5));
  ASSERT_TRUE(file->Commit());
  EXPECT_EQ(ReadFile(kCzechWide), "obsah");
  EXPECT_EQ(fsys::ReadWholeFile("\xC8" "E\x8ATINA.TXT"), "obsah");  // any letter case
  // The listing converts back: the stored name comes out in the same narrow spelling it was
  // created with.
  EXPECT_EQ(Names(fsys::FindEntries("*.txt")), std::vector<std::string>{kCzechName});
}

TEST_F(FileSystemWin32Test, FindEntriesListsTheFolderOwnEntriesFirstThenByName) {
  WriteFile(L"b.txt", "");
  WriteFile(L"A.txt", "");
  WriteFile(L".hidden", "");
  ::SetFileAttributesW((dir / L".hidden").c_str(), FILE_ATTRIBUTE_HIDDEN);
  ASSERT_TRUE(::CreateDirectoryW(L"Sub", nullptr));
  // After the two dot entries the order is by character value: '.' before 'A', 'S' before 'b'. A
  // case-blind order would put b.txt before Sub. The hidden file is listed like any other.
  EXPECT_EQ(Names(fsys::FindEntries("*")), (std::vector<std::string>{"./", "../", ".hidden", "A.txt", "Sub/", "b.txt"}));
  // The pattern matches without regard to case, and the names keep their stored case.
  EXPECT_EQ(Names(fsys::FindEntries("*.TXT")), (std::vector<std::string>{"A.txt", "b.txt"}));
  // A name without wildcards finds the single entry, reported in its stored case.
  EXPECT_EQ(Names(fsys::FindEntries("sub")), std::vector<std::string>{"Sub/"});
  // A trailing backslash and a missing folder both give an empty list, not an error.
  EXPECT_TRUE(fsys::FindEntries("Sub\\").empty());
  EXPECT_TRUE(fsys::FindEntries("missing\\*").empty());
  EXPECT_TRUE(fsys::FileExists("a.TXT"));
  // FileExists is false for a folder, while DirectoryExists finds it regardless of case.
  EXPECT_FALSE(fsys::FileExists("sub"));
  EXPECT_TRUE(fsys::DirectoryExists("SUB"));
}

TEST_F(FileSystemWin32Test, FolderAndCurrentDirectoryErrorsAreWindowsCodes) {
  WriteFile(L"file", "x");
  EXPECT_EQ(fsys::MakeFolder("new"), 0);
  // NEW clashes with new because folder names compare without regard to case.
  EXPECT_EQ(fsys::MakeFolder("NEW"), fsys::kErrorAlreadyExists);
  EXPECT_EQ(fsys::MakeFolder("missing\\new"), fsys::kErrorPathNotFound);
  // A missing last component, a missing folder before it, and a file named as a folder each give a
  // distinct Windows code.
  EXPECT_EQ(fsys::SetCurrentDir("missing"), fsys::kErrorFileNotFound);
  EXPECT_EQ(fsys::SetCurrentDir("missing\\deeper"), fsys::kErrorPathNotFound);
  EXPECT_EQ(fsys::SetCurrentDir("file"), fsys::kErrorDirectoryName);
  EXPECT_EQ(fsys::SetCurrentDir("New"), 0);
  EXPECT_EQ(std::filesystem::current_path().filename().wstring(), L"New");  // the case it was given, as Windows keeps it
  // The current directory is now New, so .. reaches the test folder. The second removal fails
  // because the file is already gone.
  EXPECT_TRUE(fsys::RemoveFile("..\\FILE"));
  EXPECT_FALSE(fsys::RemoveFile("..\\file"));
  // Leaves new first, since it is the process's current directory.
  ASSERT_EQ(fsys::SetCurrentDir(".."), 0);
  EXPECT_TRUE(fsys::RemoveFolder("new"));
  EXPECT_FALSE(fsys::DirectoryExists("new"));
}

TEST_F(FileSystemWin32Test, RenameNeverReplacesButChangesLetterCase) {
  WriteFile(L"a.txt", "a");
  WriteFile(L"b.txt", "b");
  // B.TXT names the existing b.txt, so the rename is refused and both files keep their content.
  EXPECT_FALSE(fsys::RenameNoReplace("a.txt", "B.TXT"));
  EXPECT_EQ(ReadFile(L"a.txt"), "a");
  EXPECT_EQ(ReadFile(L"b.txt"), "b");
  // A name differing only in case is the same file; this rename is allowed and only the stored
  // case changes.
  EXPECT_TRUE(fsys::RenameNoReplace("a.txt", "A.TXT"));
  EXPECT_EQ(Entries(), (std::vector<std::wstring>{L"A.TXT", L"b.txt"}));
  ASSERT_TRUE(::CreateDirectoryW(L"sub", nullptr));
  // The rename also moves the file into a subfolder under a converted Czech name.
  EXPECT_TRUE(fsys::RenameNoReplace("A.TXT", "sub\\" + std::string(kCzechName)));
  EXPECT_EQ(ReadFile(std::wstring(L"sub\\") + kCzechWide), "a");
}

TEST_F(FileSystemWin32Test, CopyReplacesWholeOrNotAtAll) {
  WriteFile(L"source", "new content");
  WriteFile(L"target", "old");
  // TARGET reaches the existing target, whose old content is replaced entirely.
  EXPECT_EQ(fsys::CopyFileData("source", "TARGET"), fsys::CopyResult::kCopied);
  EXPECT_EQ(ReadFile(L"target"), "new content");
  EXPECT_EQ(fsys::CopyFileData("source", "fresh"), fsys::CopyResult::kCopied);
  EXPECT_EQ(ReadFile(L"fresh"), "new content");

  // Refusals change nothing and leave nothing behind.
  ASSERT_TRUE(::CreateDirectoryW(L"folder", nullptr));
  WriteFile(L"locked", "kept");
  ::SetFileAttributesW((dir / L"locked").c_str(), FILE_ATTRIBUTE_READONLY);
  EXPECT_EQ(fsys::CopyFileData("missing", "other"), fsys::CopyResult::kSourceNotOpened);
  EXPECT_EQ(fsys::CopyFileData("folder", "other"), fsys::CopyResult::kSourceNotOpened);
  // Copying a file onto itself, by another case or by a path through a folder and back, is refused
  // as a target error; the source keeps its content.
  EXPECT_EQ(fsys::CopyFileData("source", "SOURCE"), fsys::CopyResult::kTargetNotCreated);
  EXPECT_EQ(fsys::CopyFileData("source", ".\\folder\\..\\source"), fsys::CopyResult::kTargetNotCreated);
  // A folder, a read-only file and a path through a missing folder are each refused as targets.
  EXPECT_EQ(fsys::CopyFileData("source", "folder"), fsys::CopyResult::kTargetNotCreated);
  EXPECT_EQ(fsys::CopyFileData("source", "locked"), fsys::CopyResult::kTargetNotCreated);
  EXPECT_EQ(fsys::CopyFileData("source", "missing\\file"), fsys::CopyResult::kTargetNotCreated);
  EXPECT_EQ(ReadFile(L"source"), "new content");
  EXPECT_EQ(ReadFile(L"locked"), "kept");
  // No temporary file remains from any refused copy.
  EXPECT_EQ(Entries(), (std::vector<std::wstring>{L"folder", L"fresh", L"locked", L"source", L"target"}));
}

TEST_F(FileSystemWin32Test, ReplacingFileTouchesNothingUntilCommitted) {
  WriteFile(L"target", "old");
  {
    std::unique_ptr<fsys::TReplacingFile> file = fsys::TReplacingFile::Create("target");
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->Write("new", 3));
    // Until Commit the written bytes are not in the target.
    EXPECT_EQ(ReadFile(L"target"), "old");
  }
  // Dropping the file without Commit discards the new content and leaves no extra entry.
  EXPECT_EQ(ReadFile(L"target"), "old");
  EXPECT_EQ(Entries(), std::vector<std::wstring>{L"target"});

  std::unique_ptr<fsys::TReplacingFile> file = fsys::TReplacingFile::Create("new");
  ASSERT_TRUE(file);
  ASSERT_TRUE(file->Write("x", 1));
  WriteFile(L"new", "someone else's");
  EXPECT_FALSE(file->CommitNew());  // never over a name taken meanwhile
  EXPECT_EQ(ReadFile(L"new"), "someone else's");
  file.reset();
  // Dropping the refused file leaves only the other writer's file and target.
  EXPECT_EQ(Entries(), (std::vector<std::wstring>{L"new", L"target"}));
  // The committed file is an ordinary one: not hidden.
  std::unique_ptr<fsys::TReplacingFile> shown = fsys::TReplacingFile::Create("shown");
  ASSERT_TRUE(shown && shown->CommitNew());
  EXPECT_EQ(::GetFileAttributesW(L"shown") & FILE_ATTRIBUTE_HIDDEN, 0u);
}

TEST_F(FileSystemWin32Test, PiecesSpaceAndSizeGoWhereTheyAreAsked) {
  std::string big(3 << 20, 'b');  // larger than a block: written as it is
  std::vector<std::string> small;
  // 5000 small pieces of 2 to 5 bytes each. The big piece is inserted at index 2500, so small and
  // oversized pieces meet in one write.
  for (int i = 0; i < 5000; ++i) small.push_back(std::to_string(i) + ",");
  std::vector<std::string_view> pieces(small.begin(), small.end());
  pieces.insert(pieces.begin() + 2500, big);
  std::string expected = "HEAD";
  for (std::string_view p : pieces) expected += p;

  std::unique_ptr<fsys::TReplacingFile> file = fsys::TReplacingFile::Create("out");
  ASSERT_TRUE(file);
  // Reserves 100 bytes more than needed; SetFileSize later trims the file to the exact length,
  // which the byte comparison checks.
  EXPECT_TRUE(fsys::ReserveFileSpace(*file, static_cast<int64_t>(expected.size()) + 100));
  // Two writes through one writer: the second reuses the first's block.
  fsys::TPieceWriter writer(*file);
  // pieces holds 5001 entries, so half is 2500. The first write ends just before the big piece and
  // the second starts with it. halfBytes places the second write right after the first, past the 4
  // bytes left for HEAD.
  const size_t half = pieces.size() / 2;
  int64_t halfBytes = 0;
  for (size_t i = 0; i < half; ++i) halfBytes += static_cast<int64_t>(pieces[i].size());
  ASSERT_TRUE(writer.WriteAt(4, pieces.data(), half));
  ASSERT_TRUE(writer.WriteAt(4 + halfBytes, pieces.data() + half, pieces.size() - half));
  // The header fills the gap at offset 0 last, out of order with the pieces.
  ASSERT_TRUE(file->WriteAt(0, "HEAD", 4));
  ASSERT_TRUE(fsys::SetFileSize(*file, static_cast<int64_t>(expected.size())));
  ASSERT_TRUE(file->Commit());
  EXPECT_TRUE(ReadFile(L"out") == expected);

  std::unique_ptr<fsys::TInputFile> in = fsys::TInputFile::Open("OUT");
  ASSERT_TRUE(in);
  EXPECT_EQ(in->Size(), static_cast<int64_t>(expected.size()));
  std::unique_ptr<fsys::TFileView> view = fsys::TFileView::Open(*in, in->Size());
  ASSERT_TRUE(view);
  EXPECT_TRUE(view->Bytes() == expected);
  char tail[8];
  // Asking for 8 bytes when 3 remain returns the 3 that exist, not an error.
  EXPECT_EQ(in->ReadAt(in->Size() - 3, tail, sizeof tail), 3);
  EXPECT_EQ(std::string(tail, 3), expected.substr(expected.size() - 3));
}

TEST_F(FileSystemWin32Test, FileDatesRoundTripInLocalTimeToTheSecond) {
  WriteFile(L"f", "x");
  // Nonzero seconds check that the round trip keeps seconds, not only minutes.
  regional::TDateTimeParts set{2003, 7, 14, 13, 5, 59};
  {
    // Opened by an upper-case name; the scope closes it before the time is read.
    std::unique_ptr<fsys::TDatedFile> file = fsys::TDatedFile::OpenForWriting("F");
    ASSERT_TRUE(file);
    ASSERT_TRUE(file->SetLastWriteTime(set));
  }
  std::unique_ptr<fsys::TDatedFile> file = fsys::TDatedFile::OpenForReading("f");
  ASSERT_TRUE(file);
  regional::TDateTimeParts got{};
  ASSERT_TRUE(file->LastWriteTime(got));
  EXPECT_TRUE(got == set);

  ::SetFileAttributesW(L"f", FILE_ATTRIBUTE_READONLY);
  // A read-only file refuses writing but still opens for reading; a folder and a missing name
  // refuse reading too.
  EXPECT_FALSE(fsys::TDatedFile::OpenForWriting("f"));
  EXPECT_TRUE(fsys::TDatedFile::OpenForReading("f"));
  ASSERT_TRUE(::CreateDirectoryW(L"d", nullptr));
  EXPECT_FALSE(fsys::TDatedFile::OpenForReading("d"));
  EXPECT_FALSE(fsys::TDatedFile::OpenForReading("missing"));
}

}  // namespace
