#pragma once
// How the headless runner answers an ask dialog from one --answer text:
//   ok                       confirm with the texts unchanged
//   ok:KEY=TEXT;KEY=TEXT...  confirm after typing TEXT into the boxes KEY
//   cancel, or empty         cancel
// KEY is a box's variable name (any letter case; every box of that name) or
// "#K", box number K counted from 1; it ends at the first "=" and holds no
// ";", so a box whose name holds either is given by its number. TEXT runs to
// the next lone ";": ";;" stands for ";", and everything else, "=" and blanks
// included, is taken as written.

#include <string>
#include <utility>
#include <vector>

class TMyAskForm;

// An --answer that does not fit the dialog it answers. The runner stops and
// reports it as a command-line error. Like QuitRequest it is no script error
// and no run-time failure, so it passes every section run unwrapped. The text
// is Windows-1250.
struct TBadAnswer {
  explicit TBadAnswer(std::string message) : Message(std::move(message)) {}
  std::string Message;
};

struct TAskAnswer {
  struct Typing {
    std::string key;  // a name, or "#K"
    std::string text;
  };
  bool confirm = false;
  std::vector<Typing> typings;
};

// Raises TBadAnswer for a text that is none of the forms above.
TAskAnswer ParseAskAnswer(const std::string& answer);

// Types the answer's texts into the dialog's boxes. Raises TBadAnswer for a
// key that names no box; the boxes are then left as they were.
void TypeAskAnswer(const TAskAnswer& answer, TMyAskForm& dialog);
