#pragma once
// One table of registry undo cases, run on every registry the program has:
// the POSIX store, the Windows registry (under Wine in CI) and the tests'
// in-memory registry. Each case makes a journalled change through the
// registry's own notes, changes the registry again as another add-on or an
// undo cut short would, undoes the note and checks the outcome and what is
// left. Both platforms must give the same result for the same case.

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "os/Registry.h"

namespace registry_cases {

// A value set or a key deleted, below the case's own key.
struct TStep {
  const char* key;
  const char* name;   // nullptr: delete the key
  const char* value;
};

// What a case expects to find: a value's text, "(none)" for a missing value
// of an existing key, "(no key)" for a missing key.
struct TFound {
  const char* key;
  const char* name;
  const char* value;
};

struct TCase {
  const char* what;
  std::vector<TStep> before;  // the registry before the install
  TStep change;               // the journalled change
  std::vector<TStep> after;   // changes made since
  bool force;
  TRegistryUndo outcome;
  std::vector<TFound> found;
};

inline const std::vector<TCase>& Cases() {
  static const std::vector<TCase> cases = {
      {"a value written in keys the write made", {}, {"New\\Deep", "V", "1"}, {}, false, TRegistryUndo::kUndone,
       {{"New", "", "(no key)"}}},
      {"a value overwritten", {{"Game", "Path", "old"}}, {"Game", "Path", "new"}, {}, false, TRegistryUndo::kUndone,
       {{"Game", "Path", "old"}}},
      {"a value changed since", {{"Game", "Path", "old"}}, {"Game", "Path", "new"}, {{"Game", "Path", "mine"}}, false,
       TRegistryUndo::kConflict, {{"Game", "Path", "mine"}}},
      {"a value changed since, forced", {{"Game", "Path", "old"}}, {"Game", "Path", "new"}, {{"Game", "Path", "mine"}},
       true, TRegistryUndo::kUndone, {{"Game", "Path", "old"}}},
      {"a write that never happened", {{"Game", "Path", "old"}}, {"Game", "Path", "new"}, {{"Game", "Path", "old"}},
       false, TRegistryUndo::kNotChanged, {{"Game", "Path", "old"}}},
      {"a key the write made that another value lives in", {}, {"Shared\\Deep", "A", "1"},
       {{"Shared\\Deep", "B", "2"}}, false, TRegistryUndo::kKeyLeft,
       {{"Shared\\Deep", "A", "(none)"}, {"Shared\\Deep", "B", "2"}}},
      {"a key deleted", {{"Mods", "Old", "1"}, {"Mods\\Inner", "Deep", "2"}}, {"Mods", nullptr, nullptr}, {}, false,
       TRegistryUndo::kUndone, {{"Mods", "Old", "1"}, {"Mods\\Inner", "Deep", "2"}}},
      {"a deleted key found with part of what it held (an undo cut short)",
       {{"Mods", "Old", "1"}, {"Mods\\Inner", "Deep", "2"}}, {"Mods", nullptr, nullptr}, {{"Mods", "Old", "1"}}, false,
       TRegistryUndo::kUndone, {{"Mods", "Old", "1"}, {"Mods\\Inner", "Deep", "2"}}},
      {"a deleted key made again with something else",
       {{"Mods", "Old", "1"}}, {"Mods", nullptr, nullptr}, {{"Mods", "Other", "x"}}, false, TRegistryUndo::kConflict,
       {{"Mods", "Old", "(none)"}, {"Mods", "Other", "x"}}},
      {"a deleted key made again with something else, forced",
       {{"Mods", "Old", "1"}}, {"Mods", nullptr, nullptr}, {{"Mods", "Other", "x"}}, true, TRegistryUndo::kUndone,
       {{"Mods", "Old", "1"}, {"Mods", "Other", "(none)"}}},
      {"a deletion that never happened", {{"Mods", "Old", "1"}}, {"Mods", nullptr, nullptr},
       {{"Mods", "Old", "1"}}, false, TRegistryUndo::kNotChanged, {{"Mods", "Old", "1"}}},
  };
  return cases;
}

// Runs every case below base (a key path under HKEY_CURRENT_USER that the
// cases may delete and make again) on the registries open() gives.
inline void RunAll(const std::function<std::unique_ptr<TRegistry>()>& open, const std::string& base) {
  auto place = [&](const char* key) { return base + "\\" + key; };
  auto apply = [&](const TStep& step) {
    std::unique_ptr<TRegistry> registry = open();
    registry->SelectRoot(TRegistryRoot::CurrentUser);
    if (!step.name) {
      registry->DeleteKey(place(step.key));
      return;
    }
    ASSERT_TRUE(registry->OpenKey(place(step.key)));
    registry->WriteString(step.name, step.value);
  };
  for (const TCase& c : Cases()) {
    SCOPED_TRACE(c.what);
    open()->DeleteKey(base);
    for (const TStep& step : c.before) apply(step);
    TRegistryNote note;
    std::string kind = c.change.name ? "regwrite" : "regdelete";
    {
      std::unique_ptr<TRegistry> registry = open();
      registry->SelectRoot(TRegistryRoot::CurrentUser);
      if (c.change.name)
        note = registry->NoteValueWrite(place(c.change.key), c.change.name, c.change.value);
      else
        ASSERT_TRUE(registry->NoteKeyDelete(place(c.change.key), note));
    }
    // A case whose "after" puts back what was there stands for a change that never happened.
    apply(c.change);
    for (const TStep& step : c.after) apply(step);
    EXPECT_EQ(static_cast<int>(open()->UndoNoted(kind, note, c.force)), static_cast<int>(c.outcome));
    for (const TFound& f : c.found) {
      std::unique_ptr<TRegistry> registry = open();
      registry->SelectRoot(TRegistryRoot::CurrentUser);
      std::string value = !registry->OpenKeyReadOnly(place(f.key)) ? "(no key)" : registry->ReadString(f.name);
      if (value.empty() && std::string(f.value) == "(none)") value = "(none)";
      EXPECT_EQ(value, f.value) << f.key << "\\" << f.name;
    }
  }
  open()->DeleteKey(base);
}

}  // namespace registry_cases
