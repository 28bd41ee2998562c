#pragma once
// FLTK's mouse events for a window, handed to its image buttons through a
// TButtonRouter. Call it from the window's handle() with FL_PUSH, FL_RELEASE,
// FL_ENTER, FL_DRAG, FL_MOVE or FL_LEAVE; positions are taken relative to the window.
// Returns the button that got the event (the caller redraws), or nullptr.
// A click raises whatever the button's section raised. Positions on a scaled
// window go back to the script's pixels.

#include "ui/DisplayScale.h"

class TButtonRouter;
class TGraphicButton;

TGraphicButton* RouteFltkMouseEvent(TButtonRouter& router, int event, const TDisplayScale& scale = TDisplayScale());
