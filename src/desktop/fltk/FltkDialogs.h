#pragma once
// What the installer's own dialogs share on the toolkit.

#include <FL/Fl_Window.H>

#include <string>

// Toolkit text for a widget label, from ANSI: "@" and "&" show as themselves.
std::string FltkLiteralLabel(const std::string& ansi);

// Centres a dialog on the screen, shows it modally and waits until it is hidden.
void RunModal(Fl_Window& dialog);
