// What a screen reader is told about the main window, from a real script.

#include "ui/AccessibleItems.h"

#include <gtest/gtest.h>

#include "support/PictureFiles.h"
#include "support/ScriptFixture.h"

namespace {

class AccessibleItemsTest : public ScriptFixture {};

TEST_F(AccessibleItemsTest, LabelsAsTextThenVisibleButtonsNamedAfterTheirSections) {
  WriteFile("b.bmp", testpic::SolidBmp(30, 12, 0x808080));
  // The second button never shows a picture, so it has no size and is left out. The third has no
  // section, so its name is empty. The \n in _INFO reaches the label as CR LF.
  Load("[Init]\nSET _INFO one\\ntwo\nSET _TARGETPATH C:\\Hry\\\n"
       "BUTTON 10 20 b.bmp b.bmp b.bmp NONE Instalovat\n"
       "BUTTON 50 20 NONE b.bmp\n"  // never shows a picture
       "BUTTON 90 20 b.bmp NONE NONE NONE\n"  // no section
       "[Instalovat]\n");
  ASSERT_EQ(Run("Init"), "");
  // The labels take the script's variables only after this refresh.
  form.RefreshFromParams();
  const std::vector<TAccessibleItem> items = AccessibleItemsOf(form);
  const struct {
    TAccessibleRole role;
    const char* name;
    int left, top, width, height;
  } want[] = {
      {TAccessibleRole::Text, "one\r\ntwo", 10, 40, 100, 50},
      {TAccessibleRole::Text, "C:\\Hry\\", 10, 10, form.MainPath.Width, form.MainPath.Height},
      {TAccessibleRole::PushButton, "Instalovat", 10, 20, 30, 12},
      {TAccessibleRole::PushButton, "", 90, 20, 30, 12},
  };
  ASSERT_EQ(items.size(), std::size(want));
  for (size_t i = 0; i < items.size(); ++i) {
    EXPECT_EQ(items[i].Role, want[i].role) << i;
    EXPECT_EQ(items[i].Name, want[i].name) << i;
    EXPECT_EQ(items[i].Left, want[i].left) << i;
    EXPECT_EQ(items[i].Top, want[i].top) << i;
    EXPECT_EQ(items[i].Width, want[i].width) << i;
    EXPECT_EQ(items[i].Height, want[i].height) << i;
    // Only push buttons carry a button pointer.
    EXPECT_EQ(items[i].Button != nullptr, want[i].role == TAccessibleRole::PushButton) << i;
  }
  // The labels are read afresh: a changed text is told at once.
  Load("[More]\nSET _INFO done\n");
  ASSERT_EQ(Run("More"), "");
  form.RefreshFromParams();
  EXPECT_EQ(AccessibleItemsOf(form)[0].Name, "done");
}

}  // namespace
