/*
 * Turns each dialog request of the engine into one event written through TConsoleOutput: either a
 * text line converted to UTF-8, or one JSON object per line. Messages and errors carry the trace's
 * position fields when a trace is set, and errors are counted. Questions take answers from the
 * front of the queue in call order, one per question. Repaints pass the main progress bar's width
 * to the progress line, which Event clears before it writes.
 */
#include "desktop/console/ConsoleDesktop.h"

#include "desktop/console/ConsoleProgress.h"
#include "desktop/console/ConsoleTrace.h"
#include "ui/MainForm.h"

namespace {
using TFields = std::vector<std::pair<std::string, std::string>>;
}
#include "base/CodePage.h"
#include "base/Text.h"

std::string TConsoleOutput::JsonString(const std::string& cp1250) {
  std::string utf8 = codepage::Cp1250ToUtf8(cp1250);
  std::string r = "\"";
  for (unsigned char c : utf8) {
    switch (c) {
      case '"': r += "\\\""; break;
      case '\\': r += "\\\\"; break;
      case '\n': r += "\\n"; break;
      case '\r': r += "\\r"; break;
      case '\t': r += "\\t"; break;
      default:
        if (c < 0x20)
          r += text::Format("\\u%04x", c);
        else
          r += static_cast<char>(c);
    }
  }
  return r + "\"";
}

void TConsoleOutput::Event(const std::string& event, const std::string& caption, const std::string& text,
                           const std::vector<std::pair<std::string, std::string>>& fields) {
  // Clearing first keeps a half-drawn progress line from being mixed into the event's output.
  if (progress_) progress_->Clear();
  if (json_) {
    std::string line = "{\"event\":" + JsonString(event) + ",\"caption\":" + JsonString(caption) +
                       ",\"text\":" + JsonString(text);
    for (const auto& [key, value] : fields) {
      line += "," + JsonString(key) + ":";
      // A value marked by Raw is written without quotes, so Raw("false") gives the JSON literal
      // false. An empty value cannot carry the mark and is written as "".
      line += (!value.empty() && value[0] == '\x01') ? value.substr(1) : JsonString(value);
    }
    line += "}\n";
    std::fputs(line.c_str(), out_);
  } else {
    // Line breaks inside a text continue on indented lines.
    std::string shown = text::ReplaceAll(text::ReplaceAll(text, "\r\n", "\n"), "\r", "\n");
    // For example "a\r\nb" becomes "a\n    b", putting the continuation under the caption with a
    // four-space indent.
    shown = text::ReplaceAll(shown, "\n", "\n    ");
    std::string line = event + " [" + caption + "]: " + shown;
    for (const auto& [key, value] : fields)
      line += "\n    " + key + ": " + ((!value.empty() && value[0] == '\x01') ? value.substr(1) : value);
    line += "\n";
    // The whole line, keys included, is converted at once because the engine's texts are
    // Windows-1250.
    std::fputs(codepage::Cp1250ToUtf8(line).c_str(), out_);
  }
  // Flushing after every event lets a program reading a pipe see each event as it happens.
  std::fflush(out_);
}

void TConsoleDesktop::ShowMessage(const std::string& caption, const std::string& text) {
  output_.Event("message", caption, text, trace_ ? trace_->PositionFields() : TFields());
}

void TConsoleDesktop::ShowError(const std::string& caption, const std::string& text) {
  // Counted before writing; ErrorCount reports the total.
  ++errors_;
  output_.Event("error", caption, text, trace_ ? trace_->PositionFields() : TFields());
}

bool TConsoleDesktop::TakeAnswer(std::string& answer) {
  // With an empty queue the answer argument is left untouched.
  if (answers_.empty()) return false;
  answer = answers_.front();
  answers_.pop_front();
  return true;
}

bool TConsoleDesktop::AskForFile(const std::string& initialDir, const std::string& filter, std::string& chosen) {
  std::string answer;
  // An empty answer text cancels just as a missing one does, and chosen is then left untouched.
  bool answered = TakeAnswer(answer) && !answer.empty();
  if (answered) chosen = answer;
  // Written after the answer is taken, so the event can report both the answer and whether the
  // question was cancelled; the filter goes in as the text.
  output_.Event("question", "file", filter,
                {{"folder", initialDir}, {"answer", answered ? answer : std::string()},
                 {"cancelled", TConsoleOutput::Raw(answered ? "false" : "true")}});
  return answered;
}

int TConsoleDesktop::ShowAskDialog(TMyAskForm& dialog) {
  std::string answer;
  bool has = TakeAnswer(answer);
  // nullptr tells AnswerAskDialog that no answer is left.
  return AnswerAskDialog(dialog, has ? &answer : nullptr, output_);
}

void TConsoleDesktop::RepaintNow(TMainForm& form) {
  // Show skips widths it has already shown, so repeated repaints print once; a bar without a
  // picture passes 0.
  if (progress_) progress_->Show(form.MainProgressbar.Width, form.MainProgressbar.Picture ? form.MainProgressbar.Picture->Width() : 0);
}
