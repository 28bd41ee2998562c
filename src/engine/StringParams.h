#pragma once
// The script's variables: named text values that live for the whole run.
// Names are case-insensitive (stored in ASCII upper case); values are stored
// expanded and trimmed.

#include <string>
#include <string_view>
#include <unordered_map>

#include "base/StringList.h"

class TStringParams {
 public:
  // The value, or Default when the variable does not exist; an empty Default
  // means none, and a missing variable then raises "Neznámá proměnná <name>".
  std::string GetParam(const std::string& Name, const std::string& Default) const;
  // Expands and trims Value, then adds the variable or replaces its value.
  void SetParam(const std::string& Name, const std::string& Value);
  // Replaces every ${NAME} by its value, from the left, searching anew after each.
  std::string ExpandParams(const std::string& Text) const;

  bool Exists(const std::string& Name) const { return Find(Name) >= 0; }
  int Count() const { return static_cast<int>(Names.size()); }
  const std::string& NameAt(int i) const { return Names[static_cast<size_t>(i)]; }
  const std::string& ValueAt(int i) const { return Values[static_cast<size_t>(i)]; }

 private:
  int Find(const std::string& Name) const;

  TStringList Names;   // ASCII upper case, in the order first stored
  TStringList Values;  // Values[i] belongs to Names[i]
  // Names[i]'s code-page upper case -> i, so that a look-up costs the same
  // however many variables there are.
  std::unordered_map<std::string, size_t> Index;
};

// The program-wide variable store: the one a TParamsInUse has put in use
// (the run's, app/ProgramStores.h), else one that lives until the process ends.
TStringParams& GlobalParams();

// Puts a store in use as GlobalParams while it lives; the one in use before
// comes back after it.
class TParamsInUse {
 public:
  explicit TParamsInUse(TStringParams& store);
  ~TParamsInUse();
  TParamsInUse(const TParamsInUse&) = delete;
  TParamsInUse& operator=(const TParamsInUse&) = delete;

 private:
  TStringParams* previous_;
};
