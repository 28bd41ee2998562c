#pragma once
// Font faces and sizes as scripts name them, brought to what the screen has.

#include <string>

// Faces of the old Windows user interface that font configurations rarely
// know, replaced by the face whose metrics they share ("MS Sans Serif" is
// drawn like "Arial"). Other names are returned unchanged.
std::string SubstituteFontFace(const std::string& face);

// The one-character style prefix that the toolkit's face names carry:
// " " regular, "B" bold, "I" italic, "P" bold italic.
char FontStylePrefix(bool bold, bool italic);
