// The headless runner's ask dialog: the dialog is written out as a question
// and answered from the next --answer text.

#include "desktop/console/ConsoleAskDialog.h"

#include <algorithm>

#include "base/Text.h"
#include "desktop/console/ConsoleDesktop.h"
#include "ui/AskForm.h"

namespace {

// Appended to the parse errors so that each message lists the accepted answer forms.
const char kForms[] = " (expected ok, ok:NAME=TEXT;..., cancel or an empty answer)";

// TEXT from pos up to the next lone ";" (consumed); ";;" stands for ";".
// Returns whether a ";" ended it (false at the end of the answer).
bool ReadText(const std::string& s, size_t& pos, std::string& text) {
  // Trace of "x;;y;B": x, then ";;" adds one ";", then y, and the lone ";" stops the loop with pos
  // on 'B'.
  while (pos < s.size()) {
    char c = s[pos++];
    if (c == ';') {
      // A doubled ";" is the escaped character: the second one is skipped and the first is kept in
      // the text.
      if (pos < s.size() && s[pos] == ';') {
        ++pos;
      } else {
        return true;
      }
    }
    text += c;
  }
  return false;
}

// "#K", with decimal digits only, is a box number; any other key is a name.
bool IsNumberKey(const std::string& key) {
  // "#" alone, or "#" followed by any non-digit such as "#5a", is treated as a name, so such a key
  // matches a box of that name.
  return key.size() >= 2 && key[0] == '#' && key.find_first_not_of("0123456789", 1) == std::string::npos;
}

// K of a number key; a number too large for any dialog stays out of range.
size_t BoxNumber(const std::string& key) {
  size_t n = 0;
  // Digits stop being read once n reaches 1000000, so a long key cannot overflow. For example,
  // "#99999999999" stops at 9999999, which is larger than any box count.
  for (size_t i = 1; i < key.size() && n < 1000000; ++i) n = n * 10 + static_cast<size_t>(key[i] - '0');
  return n;
}

// The boxes a key types into: box K for "#K", else every box of that name.
std::vector<size_t> BoxesForKey(const std::string& key, const TMyAskForm& dialog) {
  std::vector<size_t> found;
  // Box numbers count from 1, so "#0" and any number past the last box find nothing.
  if (IsNumberKey(key)) {
    size_t n = BoxNumber(key);
    if (n >= 1 && n <= dialog.Boxes.size()) found.push_back(n - 1);
  } else {
    // Names are compared with SameTextCp1250 and every matching box is collected, so "name" fills
    // both "NAME" and "name".
    for (size_t i = 0; i < dialog.Boxes.size(); ++i)
      if (text::SameTextCp1250(dialog.Boxes[i].VariableName, key)) found.push_back(i);
  }
  return found;
}

std::string Geometry(int left, int top, int width, int height) {
  return text::Format("at %d,%d size %dx%d", left, top, width, height);
}

std::string JsonGeometry(int left, int top, int width, int height) {
  return text::Format("\"left\":%d,\"top\":%d,\"width\":%d,\"height\":%d", left, top, width, height);
}

// Any result other than 1 is shown as Cancel.
std::string ResultWord(int result) { return result == 1 ? "OK" : "Cancel"; }

using Fields = std::vector<std::pair<std::string, std::string>>;

// The dialog as the user would see it: geometry, boxes with the texts they
// offer, and the buttons.
Fields DescribeDialog(const TMyAskForm& dialog, bool json) {
  // JSON values that already are JSON text go in through Raw. Text mode gives one field for the
  // dialog, one per box numbered from 1, and one per button, with push buttons first and image
  // buttons numbered after them.
  Fields fields;
  if (json) {
    fields.push_back({"left", TConsoleOutput::Raw(text::IntToStr(dialog.Left))});
    fields.push_back({"top", TConsoleOutput::Raw(text::IntToStr(dialog.Top))});
    fields.push_back({"width", TConsoleOutput::Raw(text::IntToStr(dialog.Width))});
    fields.push_back({"height", TConsoleOutput::Raw(text::IntToStr(dialog.Height))});
    fields.push_back({"border", TConsoleOutput::Raw(dialog.HasBorder ? "true" : "false")});
    fields.push_back({"background", TConsoleOutput::Raw(dialog.Background ? "true" : "false")});
    std::string boxes = "[";
    for (const TAskBox& box : dialog.Boxes) {
      const TEditModel& e = box.Edit;
      // A comma is added only once the array holds more than its opening "[".
      if (boxes.size() > 1) boxes += ",";
      boxes += "{\"name\":" + TConsoleOutput::JsonString(box.VariableName) +
               ",\"text\":" + TConsoleOutput::JsonString(e.Text) + "," +
               JsonGeometry(e.Left, e.Top, e.Width, e.Height) + "}";
    }
    fields.push_back({"boxes", TConsoleOutput::Raw(boxes + "]")});
    std::string buttons = "[";
    for (const TPushButtonModel& b : dialog.PushButtons) {
      if (buttons.size() > 1) buttons += ",";
      buttons += "{\"kind\":\"push\",\"caption\":" + TConsoleOutput::JsonString(b.Caption) +
                 text::Format(",\"result\":%d,", b.ModalResult) + JsonGeometry(b.Left, b.Top, b.Width, b.Height) +
                 "}";
    }
    for (const auto& b : dialog.ImageButtons) {
      if (buttons.size() > 1) buttons += ",";
      buttons += text::Format("{\"kind\":\"image\",\"result\":%d,", b->ResultCode) +
                 JsonGeometry(b->Left, b->Top, b->Width(), b->Height()) + "}";
    }
    fields.push_back({"buttons", TConsoleOutput::Raw(buttons + "]")});
  } else {
    fields.push_back({"dialog", Geometry(dialog.Left, dialog.Top, dialog.Width, dialog.Height) +
                                    (dialog.HasBorder ? ", border" : ", no border") +
                                    (dialog.Background ? ", background" : "")});
    for (size_t i = 0; i < dialog.Boxes.size(); ++i) {
      const TEditModel& e = dialog.Boxes[i].Edit;
      fields.push_back({text::Format("box %zu", i + 1),
                        dialog.Boxes[i].VariableName + " = \"" + e.Text + "\" " +
                            Geometry(e.Left, e.Top, e.Width, e.Height)});
    }
    size_t n = 0;
    for (const TPushButtonModel& b : dialog.PushButtons)
      fields.push_back({text::Format("button %zu", ++n),
                        b.Caption + " " + Geometry(b.Left, b.Top, b.Width, b.Height) + " (" +
                            ResultWord(b.ModalResult) + ")"});
    for (const auto& b : dialog.ImageButtons)
      fields.push_back({text::Format("button %zu", ++n), "image " + Geometry(b->Left, b->Top, b->Width(), b->Height()) +
                                                             " (" + ResultWord(b->ResultCode) + ")"});
  }
  return fields;
}

}  // namespace

TAskAnswer ParseAskAnswer(const std::string& answer) {
  TAskAnswer parsed;
  // Cancel gives confirm false and no typings. The letter case of "cancel" and "ok" does not
  // matter.
  if (answer.empty() || text::SameTextCp1250(answer, "cancel")) return parsed;
  if (text::SameTextCp1250(answer, "ok")) {
    parsed.confirm = true;
    return parsed;
  }
  // The prefix is compared case-insensitively, so "OK:A=1" is accepted while "ok A=1" and
  // "cancel:A=1" are rejected.
  if (answer.size() < 3 || !text::SameTextCp1250(answer.substr(0, 3), "ok:"))
    throw TBadAnswer("--answer \"" + answer + "\" does not answer an ask dialog" + kForms);
  parsed.confirm = true;
  const std::string typings = answer.substr(3);
  size_t pos = 0;
  // Each pass reads one KEY=TEXT pair and leaves pos just after the ";" that ended it, or at the
  // end of the text.
  while (pos < typings.size()) {
    TAskAnswer::Typing typing;
    size_t equals = typings.find('=', pos);
    size_t semicolon = typings.find(';', pos);
    // A ";" before the first "=" means the key has no text. For example, in "A;B=1" the error
    // names "A". When no "=" is left, the error names the rest up to the next ";".
    if (equals == std::string::npos || semicolon < equals)
      throw TBadAnswer("--answer \"" + answer + "\": \"" + typings.substr(pos, std::min(equals, semicolon) - pos) +
                       "\" has no \"=TEXT\"" + kForms);
    typing.key = typings.substr(pos, equals - pos);
    // "ok:=x" is rejected here, while "ok:" with nothing after it confirms with no typings.
    if (typing.key.empty()) throw TBadAnswer("--answer \"" + answer + "\": a box name is empty" + kForms);
    pos = equals + 1;
    bool more = ReadText(typings, pos, typing.text);
    parsed.typings.push_back(std::move(typing));
    // A lone ";" at the very end would start a pair that has no key, so "ok:A=1;" is rejected.
    if (more && pos == typings.size())
      throw TBadAnswer("--answer \"" + answer + "\" ends with a lone \";\" (write ;; for the character)");
  }
  return parsed;
}

void TypeAskAnswer(const TAskAnswer& answer, TMyAskForm& dialog) {
  // Every key is checked before anything is typed.
  std::vector<std::vector<size_t>> targets;
  // All keys are resolved before any text is written, so a bad key leaves every box untouched.
  for (const TAskAnswer::Typing& typing : answer.typings) {
    targets.push_back(BoxesForKey(typing.key, dialog));
    if (targets.back().empty())
      throw TBadAnswer(IsNumberKey(typing.key)
                           ? text::Format("--answer: the ask dialog has no box %s (it has %zu)", typing.key.c_str(),
                                          dialog.Boxes.size())
                           : "--answer: the ask dialog has no box named " + typing.key);
  }
  // Typings are applied in order, so a later pair that hits the same box wins. For example,
  // "city=later;CITY=last" leaves "last".
  for (size_t i = 0; i < targets.size(); ++i)
    for (size_t box : targets[i]) dialog.Boxes[box].Edit.Text = answer.typings[i].text;
}

int AnswerAskDialog(TMyAskForm& dialog, const std::string* answer, TConsoleOutput& output) {
  // The dialog is described before anything is typed, so the question shows the texts the boxes
  // held beforehand.
  Fields fields = DescribeDialog(dialog, output.Json());
  fields.push_back({"answer", answer ? *answer : std::string()});
  // 2 is the cancel result, used for a missing answer, an empty answer and "cancel".
  int result = 2;
  try {
    TAskAnswer parsed = answer ? ParseAskAnswer(*answer) : TAskAnswer();
    if (parsed.confirm) {
      TypeAskAnswer(parsed, dialog);
      result = 1;
    }
  } catch (const TBadAnswer&) {
    fields.push_back({"result", "bad answer"});
    output.Event("question", "ask", dialog.Caption, fields);
    throw;
  }
  fields.push_back({"result", result == 1 ? "ok" : "cancel"});
  output.Event("question", "ask", dialog.Caption, fields);
  dialog.ModalResult = result;
  return result;
}
