/*
 * Decides whether a text can travel through a patch file, and writes the entries that can.
 * CarryProblem sorts a text into a problem class, and uses HoldsNulOrBreak as a quick first test,
 * so a one-line text costs a single scan. CarryProblemText puts each class into words for
 * warnings. TPatchFileWriter writes the optional byte-order mark once, when it is built. Each
 * AddEntry then writes a ">N" header and the text's lines into the shared TOutput, and converts
 * the text through Put when UTF-8 was chosen.
 */
#include "tlktool/PatchFormat.h"

#include <charconv>

#include "base/CodePage.h"
#include "base/Sse2.h"

namespace tlktool {

namespace {

// True when the text holds a NUL, CR or LF. Most texts are one line without
// any: one pass sixteen bytes at a time settles them.
bool HoldsNulOrBreak(std::string_view text) {
  // Both loops share i. The SSE2 loop leaves i after the last whole 16-byte block, and the byte
  // loop checks the 0 to 15 bytes that remain, or every byte when TEXT_SCAN_SSE2 is not defined.
  size_t i = 0;
#ifdef TEXT_SCAN_SSE2
  const __m128i nul = _mm_setzero_si128(), cr = _mm_set1_epi8('\r'), lf = _mm_set1_epi8('\n');
  for (; i + 16 <= text.size(); i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
    const __m128i hits =
        _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(bytes, nul), _mm_cmpeq_epi8(bytes, cr)), _mm_cmpeq_epi8(bytes, lf));
    // movemask takes one bit from each of the sixteen byte lanes, so any set bit means some byte
    // was a NUL, CR or LF.
    if (_mm_movemask_epi8(hits) != 0) return true;
  }
#endif
  for (; i < text.size(); ++i)
    if (text[i] == '\0' || text[i] == '\r' || text[i] == '\n') return true;
  return false;
}

}  // namespace

TCarryProblem CarryProblem(std::string_view text) {
  if (text.empty()) return TCarryProblem::EmptyText;
  // With no NUL or line break, the text is a single line, so a '>' as its first byte is the only
  // possible problem.
  if (!HoldsNulOrBreak(text)) return text.front() == '>' ? TCarryProblem::HeaderLine : TCarryProblem::None;
  // The order of these checks decides which problem is reported when several apply. For example,
  // "\r>x" is reported as LeadingEmptyLines, not LoneCr or HeaderLine.
  if (text.find('\0') != std::string_view::npos) return TCarryProblem::NulByte;
  if (text.front() == '\r' || text.front() == '\n') return TCarryProblem::LeadingEmptyLines;
  // A CR is lone when it is the last byte or is not followed by LF. In "ends with CR\r", cr + 1 ==
  // size.
  for (size_t cr = text.find('\r'); cr != std::string_view::npos; cr = text.find('\r', cr + 1))
    if (cr + 1 == text.size() || text[cr + 1] != '\n') return TCarryProblem::LoneCr;
  if (text.front() == '>') return TCarryProblem::HeaderLine;
  // A '>' right after any LF begins a later line. This also catches "a\r\n>b", because its LF is
  // followed by '>'.
  for (size_t lf = text.find('\n'); lf != std::string_view::npos; lf = text.find('\n', lf + 1))
    if (lf + 1 < text.size() && text[lf + 1] == '>') return TCarryProblem::HeaderLine;
  return TCarryProblem::None;
}

const char* CarryProblemText(TCarryProblem problem) {
  switch (problem) {
    case TCarryProblem::None: return "none";
    case TCarryProblem::HeaderLine: return "a line begins with '>' and would be read as an entry number";
    case TCarryProblem::LeadingEmptyLines: return "the text begins with an empty line, which a patch drops";
    case TCarryProblem::NulByte: return "the text holds a NUL byte, which ends a patch file";
    case TCarryProblem::LoneCr: return "the text holds a CR without LF, which a patch reads as a line break";
    case TCarryProblem::EmptyText: return "the text is empty, and a patch cannot empty a text";
  }
  // Reached only for a value outside the enumerators.
  return "";
}

TPatchFileWriter::TPatchFileWriter(TOutput& output, bool utf8) : output_(output), utf8_(utf8) {
  // The mark is written once, before any entry.
  if (utf8_) output_.Write("\xEF\xBB\xBF");
}

void TPatchFileWriter::AddEntry(int32_t number, std::string_view text) {
  char digits[16];
  line_.assign(1, '>');
  // to_chars returns the end of the digits it wrote. An int32 needs at most 11 characters with its
  // sign, so 16 is enough; for example, -5 gives ">-5".
  line_.append(digits, std::to_chars(digits, digits + sizeof digits, number).ptr);
  line_ += "\r\n";
  output_.Write(line_);
  // Line by line: CR LF and LF breaks both become CR LF, the text's end too.
  size_t from = 0;
  for (;;) {
    size_t lf = text.find('\n', from);
    size_t end = lf == std::string_view::npos ? text.size() : lf;
    // A CR just before the LF is dropped, and end > from guards an empty line. Trace for "c\r\n":
    // LF is at 2, so the line is "c"; then from is 3, no LF is found, and an empty line follows.
    // The output is "c\r\n\r\n".
    size_t lineEnd = end > from && text[end - 1] == '\r' ? end - 1 : end;
    Put(text.substr(from, lineEnd - from));
    output_.Write("\r\n");
    if (lf == std::string_view::npos) break;
    from = lf + 1;
  }
}

void TPatchFileWriter::Put(std::string_view bytes) {
  if (!utf8_) {
    output_.Write(bytes);
    return;
  }
  // Only text lines pass through Put. Headers and CR LF are ASCII, so they are the same bytes in
  // both encodings and go straight to output_.
  output_.Write(codepage::Cp1250ToUtf8(bytes));
}

}  // namespace tlktool
