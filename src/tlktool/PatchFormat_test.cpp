#include "tlktool/PatchFormat.h"

#include <gtest/gtest.h>

#include <sstream>

#include "base/ScriptError.h"
#include "tlk/PatchLoader.h"

namespace tlktool {
namespace {

// The patch file that the writer makes of these texts (numbered 0, 1, ...).
std::string PatchOf(const std::vector<std::string>& texts, bool utf8 = false) {
  std::ostringstream stream;
  TOutput output(stream);
  TPatchFileWriter writer(output, utf8);
  for (size_t n = 0; n < texts.size(); ++n) writer.AddEntry(static_cast<int32_t>(n), texts[n]);
  output.Finish();
  return stream.str();
}

std::string LfBreaks(std::string text) {
  for (size_t at; (at = text.find("\r\n")) != std::string::npos;) text.erase(at, 1);
  return text;
}

TEST(CarryProblemTest, NamesWhatThePatchLoaderWouldChange) {
  const struct {
    std::string text;
    TCarryProblem problem;
  } cases[] = {
      {"plain", TCarryProblem::None},
      {"two\r\nlines\nmixed", TCarryProblem::None},
      {"trailing breaks\n\n", TCarryProblem::None},
      {" >a blank first is text", TCarryProblem::None},
      {"a > inside", TCarryProblem::None},
      {">12 at the start", TCarryProblem::HeaderLine},
      {"first\n>later line", TCarryProblem::HeaderLine},
      {"first\r\n>later line", TCarryProblem::HeaderLine},
      {"\nafter an empty line", TCarryProblem::LeadingEmptyLines},
      {"\r\n\r\ntwo of them", TCarryProblem::LeadingEmptyLines},
      {"\n", TCarryProblem::LeadingEmptyLines},
      {std::string("nul\0inside", 10), TCarryProblem::NulByte},
      {"lone\rcarriage return", TCarryProblem::LoneCr},
      {"ends with CR\r", TCarryProblem::LoneCr},
      {"", TCarryProblem::EmptyText},
      // Past the first sixteen bytes, where texts are searched many bytes at a time.
      {std::string(37, 'x') + "\rlate lone CR", TCarryProblem::LoneCr},
      {std::string(50, 'y') + "\n>late header", TCarryProblem::HeaderLine},
      {std::string(33, 'z') + std::string(1, '\0') + "late NUL", TCarryProblem::NulByte},
      {std::string(100, 'w') + "\r\nfine" + std::string(20, 'w'), TCarryProblem::None},
  };
  for (const auto& c : cases) EXPECT_EQ(CarryProblem(c.text), c.problem) << "text: " << c.text;
}

// The writer and the installer's loader agree: every text without a problem
// comes back with its line breaks as LF, and every text with one does not
// come back as it was (so the warnings are needed).
TEST(PatchFileWriterTest, LoaderReadsBackExactlyTheTextsWithoutProblems) {
  const std::vector<std::string> texts = {
      "one line",
      "CR LF\r\nlines\r\n",
      "LF\nlines\n\n\n",
      "  blanks kept  \n\tand tabs\t",
      "<CHARNAME> \xe8\x9e\xed ends here",
      "line\n \n >not a header, it begins with a blank",
      "last entry\r\n\r\n",
  };
  TPatchLoader loader;
  loader.LoadPatchData(PatchOf(texts));
  ASSERT_EQ(loader.Count(), texts.size());
  for (size_t n = 0; n < texts.size(); ++n) {
    ASSERT_EQ(CarryProblem(texts[n]), TCarryProblem::None);
    EXPECT_EQ(loader.FindText(static_cast<int32_t>(n)), LfBreaks(texts[n])) << "entry " << n;
  }
}

TEST(PatchFileWriterTest, TextsWithProblemsWouldNotComeBackUnchanged) {
  const std::vector<std::string> texts = {
      "keep\n>7", "keep\n>seven", "\nleading", std::string("nul\0cut", 7), "lone\rCR",
  };
  for (const std::string& text : texts) {
    ASSERT_NE(CarryProblem(text), TCarryProblem::None);
    // Read back wrongly, or not at all (a header line that is no number fails the load).
    TPatchLoader loader;
    try {
      loader.LoadPatchData(PatchOf({text, "next entry"}));
      EXPECT_NE(loader.FindText(0), LfBreaks(text)) << text;
    } catch (const ScriptError& e) {
      EXPECT_EQ(e.Message(), "'seven' is not a valid integer value");
    }
  }
}

TEST(PatchFileWriterTest, WritesHeadersAndCrLfLines) {
  EXPECT_EQ(PatchOf({"a\nb", "c\r\n"}), ">0\r\na\r\nb\r\n>1\r\nc\r\n\r\n");
}

TEST(PatchFileWriterTest, Utf8OutputHasAByteOrderMarkAndConvertsTexts) {
  // "čas" in Windows-1250, then the same in UTF-8.
  EXPECT_EQ(PatchOf({"\xe8" "as"}, true), "\xEF\xBB\xBF>0\r\n\xC4\x8D" "as\r\n");
  EXPECT_EQ(PatchOf({"\xe8" "as"}, false), ">0\r\n\xe8" "as\r\n");
}

}  // namespace
}  // namespace tlktool
