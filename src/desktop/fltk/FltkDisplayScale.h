#pragma once
// The desktop's scale as X programs follow it: the resolution in the X
// resources (Xft.dpi), or a whole factor in GDK_SCALE where it is set.
// Needs the display open.

#include "ui/DisplayScale.h"

TDisplayScale FltkDesktopScale();
