/*
 * Builds the screen reader's list from the form's current state at each call: the two labels as
 * text items, then each button of non-zero size as a push button carrying a pointer to it.
 */
#include "ui/AccessibleItems.h"

#include "ui/GraphicButton.h"
#include "ui/MainForm.h"

namespace {

TAccessibleItem TextItem(const TLabelModel& label) {
  TAccessibleItem item;
  item.Role = TAccessibleRole::Text;
  item.Name = label.Caption;
  item.Left = label.Left;
  item.Top = label.Top;
  item.Width = label.Width;
  item.Height = label.Height;
  return item;
}

}  // namespace

std::vector<TAccessibleItem> AccessibleItemsOf(const TMainForm& form) {
  std::vector<TAccessibleItem> items{TextItem(form.MainInfo), TextItem(form.MainPath)};
  for (const auto& button : form.Buttons) {
    if (button->Width() == 0 || button->Height() == 0) continue;  // cannot be seen
    TAccessibleItem item;
    item.Role = TAccessibleRole::PushButton;
    item.Name = button->SectionName;
    item.Left = button->Left;
    item.Top = button->Top;
    item.Width = button->Width();
    item.Height = button->Height();
    // The pointer refers to the form's own button and lasts only as long as that button does.
    item.Button = button.get();
    items.push_back(item);
  }
  return items;
}
