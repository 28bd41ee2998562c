#include "engine/StringParams.h"

#include "base/ScriptError.h"
#include "base/Text.h"

// "Neznámá proměnná " in Windows-1250.
static const char kUnknownVariable[] = "Nezn\xE1m\xE1 prom\xECnn\xE1 ";

TStringParams& GlobalParams() {
  static TStringParams* store = new TStringParams;  // never released, by design
  return *store;
}

int TStringParams::Find(const std::string& Name) const {
  return IndexOfText(Names, text::UpperAscii(Name));
}

std::string TStringParams::GetParam(const std::string& Name, const std::string& Default) const {
  int i = Find(Name);
  if (i >= 0) return Values[static_cast<size_t>(i)];
  if (!Default.empty()) return Default;
  throw ScriptError(kUnknownVariable + Name);
}

void TStringParams::SetParam(const std::string& Name, const std::string& Value) {
  int i = Find(Name);  // looked up before the value is expanded
  std::string stored = text::Trim(ExpandParams(Value));
  if (i >= 0) {
    Names[static_cast<size_t>(i)] = text::UpperAscii(Name);
    Values[static_cast<size_t>(i)] = std::move(stored);
  } else {
    Names.push_back(text::UpperAscii(Name));
    Values.push_back(std::move(stored));
  }
}

std::string TStringParams::ExpandParams(const std::string& Text) const {
  std::string s = Text;
  // Every pass removes a "}" that closed a reference, and stored values never
  // hold a complete reference, so the loop ends.
  for (;;) {
    size_t p = s.find("${");
    if (p == std::string::npos) return s;
    size_t close = s.find('}', p + 2);
    // A "${" with no "}" after it stays as it is: every later "${" lacks one
    // too, so the text is as expanded as it can be.
    if (close == std::string::npos) return s;
    std::string value = GetParam(s.substr(p + 2, close - p - 2), std::string());
    s.replace(p, close - p + 1, value);
  }
}
