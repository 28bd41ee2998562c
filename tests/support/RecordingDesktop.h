/*
 * Messages and errors are kept in the order shown. A file question is recorded and answered from
 * the front of fileAnswers. An ask dialog goes to askHandler when one is set.
 */
#pragma once
// A desktop for unit tests: records every dialog and answers questions from a queue.

#include <deque>
#include <functional>
#include <string>
#include <vector>

#include "ui/Desktop.h"

class TRecordingDesktop : public TDesktop {
 public:
  struct FileQuestion {
    std::string initialDir;
    std::string filter;
  };

  void ShowMessage(const std::string&, const std::string& text) override { messages.push_back(text); }
  void ShowError(const std::string&, const std::string& text) override { errors.push_back(text); }
  bool AskForFile(const std::string& initialDir, const std::string& filter, std::string& chosen) override {
    fileQuestions.push_back({initialDir, filter});
    // With no answer queued, the question counts as cancelled.
    if (fileAnswers.empty()) return false;
    chosen = fileAnswers.front();
    fileAnswers.pop_front();
    // An empty answer is still taken from the queue and reports a cancel.
    return !chosen.empty();
  }
  // With no handler set, every ask dialog returns 2.
  int ShowAskDialog(TMyAskForm& dialog) override { return askHandler ? askHandler(dialog) : 2; }
  void RepaintNow(TMainForm&) override { ++repaints; }

  std::vector<std::string> messages;
  std::vector<std::string> errors;
  std::vector<FileQuestion> fileQuestions;
  std::deque<std::string> fileAnswers;  // an empty answer cancels
  std::function<int(TMyAskForm&)> askHandler;
  int repaints = 0;
};
