#pragma once
// The open-file dialog: a folder, its sub-folders and the files the chosen
// filter shows, a file name box and the filter list. Names are matched
// Windows-style, letter case ignored. The process's current directory is
// never changed. Texts are Windows-1250.

#include <string>

// Starts in initialDir (a Windows-style or native name; the nearest existing
// parent, else the current directory, when it does not exist). Returns true
// with the chosen file's full name when confirmed.
bool RunFltkOpenFileDialog(const std::string& initialDir, const std::string& filter, std::string& chosen);
