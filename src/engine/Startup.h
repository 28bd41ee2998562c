#pragma once
// Start-up pieces that both front ends share.

#include <string>

// The error display's final "." rule: a text whose last character's code is
// above that of "." gets a "." appended.
std::string ErrorDisplayText(const std::string& text);

// The application title: the program file's name up to its first ".", every
// letter after the first one in lower case (SETUP.EXE gives Setup).
std::string ApplicationTitleFromProgram(const std::string& argv0);
