#include "engine/StringParams.h"

#include <cstddef>

#include "base/ScriptError.h"
#include "base/Text.h"

// "Neznámá proměnná " in Windows-1250.
static const char kUnknownVariable[] = "Nezn\xE1m\xE1 prom\xECnn\xE1 ";

namespace {
TStringParams* paramsInUse = nullptr;
}  // namespace

TStringParams& GlobalParams() {
  if (paramsInUse) return *paramsInUse;
  static TStringParams* store = new TStringParams;  // never released, by design
  return *store;
}

TParamsInUse::TParamsInUse(TStringParams& store) : previous_(paramsInUse) { paramsInUse = &store; }

TParamsInUse::~TParamsInUse() { paramsInUse = previous_; }

namespace {
// Names compare as the string list compares them: without regard to letter
// case by the code page's rules, after the ASCII upper-casing every name gets.
std::string IndexKey(const std::string& Name) { return text::UpperCp1250(text::UpperAscii(Name)); }
}  // namespace

int TStringParams::Find(const std::string& Name) const {
  auto found = Index.find(IndexKey(Name));
  return found == Index.end() ? -1 : static_cast<int>(found->second);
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
    Index.emplace(IndexKey(Name), Names.size());
    Names.push_back(text::UpperAscii(Name));
    Values.push_back(std::move(stored));
  }
}

std::string TStringParams::ExpandParams(const std::string& Text) const {
  // The text is read from a stack (last character first) so that a value can
  // be put back in front of what is still to read at the cost of its own
  // length: the value is read again, as a search anew from the left would
  // read it, and nothing before it is. Every reference takes a "}" that
  // closed it off the text, and stored values never hold a complete
  // reference, so the loop ends.
  size_t first = Text.find("${");
  if (first == std::string::npos) return Text;
  std::string out = Text.substr(0, first);  // nothing before the first reference changes
  std::string pending(Text.rbegin(), Text.rend() - static_cast<std::ptrdiff_t>(first));
  while (!pending.empty()) {
    out += pending.back();
    pending.pop_back();
    if (out.size() < 2 || out[out.size() - 2] != '$' || out.back() != '{') continue;
    // A reference opens: its name runs to the first "}".
    size_t close = pending.rfind('}');
    if (close == std::string::npos) break;  // no "}" is left, so no later "${" has one either
    std::string name(pending.rbegin(), pending.rbegin() + static_cast<std::ptrdiff_t>(pending.size() - 1 - close));
    pending.resize(close);
    out.resize(out.size() - 2);
    std::string value = GetParam(name, std::string());
    pending.append(value.rbegin(), value.rend());
  }
  out.append(pending.rbegin(), pending.rend());
  return out;
}
