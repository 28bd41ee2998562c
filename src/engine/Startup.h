#pragma once
// Start-up pieces that both front ends share.

#include <string>
#include <vector>

// The error display's final "." rule: a text whose last character's code is
// above that of "." gets a "." appended.
std::string ErrorDisplayText(const std::string& text);

// The application title: the program file's name up to its first ".", every
// letter after the first one in lower case (SETUP.EXE gives Setup).
std::string ApplicationTitleFromProgram(const std::string& argv0);

// The add-on folder a program starts in, as the arguments FormCreate takes
// (Windows-1250): the first command argument when there is one; else none
// (the current folder) when it holds Rules.txt or the program looks nowhere
// else (programFolder ""); else the program's own folder, programFolder, when
// it holds Rules.txt, as when a shortcut starts the installer elsewhere. When
// neither holds it (the installer alone, taken out of its archive), raises a
// ScriptError that says the add-on must be unpacked whole and names the
// program's folder. Every program's start-up goes through here.
std::vector<std::string> AddonStartArguments(const std::vector<std::string>& args, const std::string& programFolder);
