/*
 * Builds and runs a modal message box. The text is first broken into lines at a fixed font and a
 * maximum width; those lines give the text's size. The dialog's width and height follow from that
 * size, the margins, the optional icon and the button strip, and both are held to the first
 * screen. The widgets are then laid out in the dialog, which RunModal shows until CloseDialog
 * hides it.
 */
#include "desktop/fltk/FltkMessageBox.h"

#include <FL/Fl.H>
#include <FL/Fl_Box.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Return_Button.H>
#include <FL/fl_draw.H>

#include <algorithm>
#include <vector>

#include "base/CodePage.h"
#include "desktop/fltk/FltkDialogs.h"
#include "desktop/fltk/FltkFonts.h"
#include "desktop/fltk/TextLines.h"

namespace {

// The text is measured and drawn with this font, so the layout and the drawing agree.
constexpr Fl_Font kTextFont = FL_HELVETICA;
constexpr int kTextSize = 13;
constexpr int kMargin = 20;
constexpr int kIconSize = 32;
constexpr int kMaxTextWidth = 480;
constexpr int kButtonWidth = 88;
constexpr int kButtonHeight = 26;
// The height of the grey strip under the white body that holds the OK button.
constexpr int kButtonStrip = 46;

// The text, drawn as given: no symbol or shortcut characters.
class TMessageText : public Fl_Widget {
 public:
  TMessageText(int x, int y, int w, int h, std::vector<std::string> lines)
      : Fl_Widget(x, y, w, h), lines_(std::move(lines)) {}
  void draw() override {
    fl_push_clip(x(), y(), w(), h());
    fl_font(kTextFont, kTextSize);
    fl_color(FL_BLACK);
    // The first baseline lies one ascent below the widget's top.
    int baseline = y() + fl_height() - fl_descent();
    for (const std::string& line : lines_) {
      std::string utf8 = codepage::Cp1250ToUtf8(line);
      fl_draw(utf8.c_str(), static_cast<int>(utf8.size()), x(), baseline);
      baseline += fl_height();
    }
    fl_pop_clip();
  }

 private:
  std::vector<std::string> lines_;
};

// The stop sign of error messages: a red disc with a white cross.
class TStopIcon : public Fl_Widget {
 public:
  TStopIcon(int x, int y) : Fl_Widget(x, y, kIconSize, kIconSize) {}
  void draw() override {
    fl_color(fl_rgb_color(196, 43, 28));
    fl_pie(x(), y(), w(), h(), 0, 360);
    fl_color(FL_WHITE);
    fl_line_style(FL_SOLID | FL_CAP_ROUND, 4);
    const int inset = w() / 3;
    fl_line(x() + inset, y() + inset, x() + w() - inset, y() + h() - inset);
    fl_line(x() + w() - inset, y() + inset, x() + inset, y() + h() - inset);
    fl_line_style(0);
  }
};

// The OK button hides its window. The dialog itself, which has no window of its own, hides itself
// when it is closed.
void CloseDialog(Fl_Widget* widget, void*) { widget->window() ? widget->window()->hide() : widget->hide(); }

}  // namespace

void RunFltkMessageBox(const std::string& caption, const std::string& text, TMessageIcon icon) {
  fl_font(kTextFont, kTextSize);
  // Long names (paths in error texts) break where they must.
  std::vector<std::string> lines = LayoutTextLines(text, kMaxTextWidth, MeasureCp1250, TLongWords::Break);
  int textWidth = 0;
  for (const std::string& line : lines) textWidth = std::max(textWidth, MeasureCp1250(line));
  const int textHeight = static_cast<int>(lines.size()) * fl_height();

  // A text too long for the screen is cut; the box and its button stay on it.
  int screenX = 0, screenY = 0, screenW = 0, screenH = 0;
  Fl::screen_xywh(screenX, screenY, screenW, screenH, 0);
  // The icon takes its width plus a gap of 14 before the text.
  const int iconSpace = icon == TMessageIcon::Stop ? kIconSize + 14 : 0;
  // The text area's height is capped at what fits on the screen, but never below one line. On a
  // 768-pixel screen the cap is 768 - 46 - 80 = 642.
  const int shownTextHeight = std::min(textHeight, std::max(screenH - kButtonStrip - kMargin * 4, fl_height()));
  const int bodyHeight = std::max(shownTextHeight, icon == TMessageIcon::Stop ? kIconSize : 0);
  // The width is at least wide enough for the button with margins (168) and at most the screen
  // less margins. For example, 300 pixels of text with the stop icon gives 40 + 46 + 300 = 386.
  const int width = std::min(std::max(kMargin * 2 + iconSpace + textWidth, kButtonWidth + kMargin * 4),
                             std::max(screenW - kMargin * 2, kButtonWidth + kMargin * 4));
  const int height = kMargin * 2 + bodyHeight + kButtonStrip;

  std::string title = codepage::Cp1250ToUtf8(caption);
  Fl_Double_Window dialog(width, height, title.c_str());
  Fl_Box body(0, 0, width, height - kButtonStrip);
  body.box(FL_FLAT_BOX);
  body.color(FL_WHITE);
  // These widgets are created while the dialog is the open group, so the dialog takes them as
  // children.
  if (icon == TMessageIcon::Stop) new TStopIcon(kMargin, kMargin);
  // Text shorter than the icon is centred on it vertically; the text's width is cut to what the
  // box leaves.
  new TMessageText(kMargin + iconSpace, kMargin + std::max(0, (bodyHeight - shownTextHeight) / 2),
                   std::min(textWidth, width - kMargin * 2 - iconSpace), shownTextHeight, lines);
  Fl_Return_Button ok((width - kButtonWidth) / 2, height - kButtonStrip + (kButtonStrip - kButtonHeight) / 2,
                      kButtonWidth, kButtonHeight, "OK");
  ok.callback(CloseDialog);
  dialog.end();
  dialog.callback(CloseDialog);
  // RunModal returns only once CloseDialog has hidden the dialog; then the stack widgets are
  // destroyed.
  RunModal(dialog);
}
