#pragma once
// Runs script lines through a real parser and main window model, with a
// recording desktop, inside a fresh temporary folder.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>

#include "app/ProgramStores.h"
#include "base/ScriptError.h"
#include "base/StringList.h"
#include "commands/ScriptCommands.h"
#include "engine/CommandParser.h"
#include "engine/StringParams.h"
#include "support/FakeSystemServices.h"
#include "support/RecordingDesktop.h"
#include "support/TempFolder.h"
#include "ui/MainForm.h"

class ScriptFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    temp = std::make_unique<TTempFolder>();
    dir = temp->Path();
  }
  void TearDown() override { temp.reset(); }

  // Lines are given with "\n" between them.
  void Load(const std::string& script) {
    lines = SplitLines(script);
    commands = std::make_unique<TScriptCommands>(form, *services);
    parser = std::make_unique<TCommandParser>(lines, *commands, form.Observer());
  }
  // Runs a section; returns the error text, or "" when it ran through.
  std::string Run(const std::string& section) {
    try {
      parser->RunSection(section);
    } catch (const ScriptError& e) {
      return e.Message();
    }
    return "";
  }
  std::string Var(const std::string& name) { return GlobalParams().GetParam(name, "(missing)"); }
  void WriteFile(const std::string& name, const std::string& content) {
    std::ofstream(dir / name, std::ios::binary) << content;
  }

  // Empty stores for each test, in use while it runs.
  TProgramStores stores;
  std::unique_ptr<TTempFolder> temp;
  std::filesystem::path dir;
  TRecordingDesktop desktop;
  TMainForm form{desktop, "Setup"};
  // Commands reach an in-memory registry and a recording shell, unless a
  // test of the real ones points services at the system's own.
  TFakeSystemServices fakes;
  TSystemServices* services = &fakes;
  std::unique_ptr<TScriptCommands> commands;
  TStringList lines;
  std::unique_ptr<TCommandParser> parser;
};

inline const std::string kUnknownVariable = "Nezn\xE1m\xE1 prom\xECnn\xE1 ";
