#pragma once
// The one rule by which a script's font size in points becomes a height in
// pixels, for every view: points at the display's dots per inch, rounded to
// the nearest pixel as the system rounds a font height. A size of 0 means
// the default 8 points; a negative size counts as its absolute value; the
// result is kept between 1 and 500 pixels.

int FontPixelHeight(int points, int dotsPerInch);
