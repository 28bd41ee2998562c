#pragma once
// The modal message box: a caption, a text (Windows-1250, CR LF or a lone CR or LF
// breaks lines), an optional stop icon and one OK button, centred on the
// screen. Enter, Escape and closing the box all answer OK.

#include <string>

enum class TMessageIcon { Plain, Stop };

void RunFltkMessageBox(const std::string& caption, const std::string& text, TMessageIcon icon);
