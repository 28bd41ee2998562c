#pragma once
// What a screen reader is told about the main window's drawn controls: the
// info and path labels as text with their current content, then each image
// button that can be seen, in the order they were created, as a push button
// named after the section it runs. A view hands these to the system's
// accessibility interface; they are read afresh at every question, so a
// label the script changed is told with its new text.

#include <string>
#include <vector>

class TMainForm;
class TGraphicButton;

enum class TAccessibleRole { Text, PushButton };

struct TAccessibleItem {
  TAccessibleRole Role = TAccessibleRole::Text;
  std::string Name;  // Windows-1250
  int Left = 0, Top = 0, Width = 0, Height = 0;  // script pixels in the window
  TGraphicButton* Button = nullptr;  // for a push button
};

std::vector<TAccessibleItem> AccessibleItemsOf(const TMainForm& form);
