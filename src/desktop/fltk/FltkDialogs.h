#pragma once
// What the installer's own dialogs share on the toolkit.

#include <FL/Fl_Window.H>

#include <string>

// Toolkit text for a widget label, from Windows-1250: "@" and "&" show as themselves.
std::string FltkLiteralLabel(const std::string& cp1250);

// Centres a dialog on the screen, shows it modally and waits until it is hidden.
void RunModal(Fl_Window& dialog);
