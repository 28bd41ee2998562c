#pragma once
// The headless runner's desktop: every dialog is written to standard output
// as it happens (UTF-8), and questions take their answers from a queue given
// on the command line.

#include <cstdio>
#include <deque>
#include <string>
#include <utility>
#include <vector>

#include "ui/Desktop.h"

class TConsoleTrace;
class TConsoleProgress;

// Writes events as text lines, or as one JSON object per line.
class TConsoleOutput {
 public:
  TConsoleOutput(std::FILE* out, bool json) : out_(out), json_(json) {}
  bool Json() const { return json_; }
  // A progress line on the terminal is cleared before each event.
  void SetProgress(TConsoleProgress* progress) { progress_ = progress; }
  // One event. Texts are Windows-1250; fields are extra key/value pairs, values Windows-1250
  // (a value starting with '\x01' is written raw, for JSON numbers and arrays).
  void Event(const std::string& event, const std::string& caption, const std::string& text,
             const std::vector<std::pair<std::string, std::string>>& fields = {});
  static std::string JsonString(const std::string& cp1250);
  static std::string Raw(const std::string& json) { return "\x01" + json; }

 private:
  std::FILE* out_;
  bool json_;
  TConsoleProgress* progress_ = nullptr;
};

class TConsoleDesktop : public TDesktop {
 public:
  TConsoleDesktop(TConsoleOutput& output, std::deque<std::string> answers)
      : output_(output), answers_(std::move(answers)) {}

  void ShowMessage(const std::string& caption, const std::string& text) override;
  void ShowError(const std::string& caption, const std::string& text) override;
  bool AskForFile(const std::string& initialDir, const std::string& filter, std::string& chosen) override;
  int ShowAskDialog(TMyAskForm& dialog) override;
  void RepaintNow(TMainForm& form) override;

  int ErrorCount() const { return errors_; }
  // Gives each message and error the script line it came from (--trace).
  void SetTrace(const TConsoleTrace* trace) { trace_ = trace; }
  // Shows the progress bar's advance on a terminal line.
  void SetProgress(TConsoleProgress* progress) { progress_ = progress; }
  // The next answer, or false when none is left (the question counts as cancelled).
  bool TakeAnswer(std::string& answer);
  TConsoleOutput& Output() { return output_; }

 private:
  TConsoleOutput& output_;
  std::deque<std::string> answers_;
  int errors_ = 0;
  const TConsoleTrace* trace_ = nullptr;
  TConsoleProgress* progress_ = nullptr;
};

// Answers an ask dialog from one --answer text (nullptr when none is left);
// returns the dialog's modal result.
int AnswerAskDialog(TMyAskForm& dialog, const std::string* answer, TConsoleOutput& output);
