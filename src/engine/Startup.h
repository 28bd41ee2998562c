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

// The windowed program's start-up arguments (Windows-1250): its first command
// argument when there is one; else, when the current folder holds no
// Rules.txt, the folder of its own program file (programFolder; "" when
// unknown leaves the current folder).
std::vector<std::string> WindowedStartArguments(const std::vector<std::string>& args, const std::string& programFolder);
