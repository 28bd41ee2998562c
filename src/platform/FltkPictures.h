#pragma once
// Draws TPicture objects in an FLTK window at their natural size. Each picture
// is turned into the toolkit's image once and kept while the cache lives;
// pictures with transparency are blended over what lies below.

#include <map>
#include <memory>
#include <vector>

class Fl_RGB_Image;
class TPicture;

class TFltkPictures {
 public:
  TFltkPictures();
  ~TFltkPictures();
  TFltkPictures(const TFltkPictures&) = delete;
  TFltkPictures& operator=(const TFltkPictures&) = delete;

  // Draws at (x, y) of the current window; an empty picture draws nothing.
  void Draw(const std::shared_ptr<const TPicture>& picture, int x, int y);

 private:
  struct Converted {
    std::shared_ptr<const TPicture> source;  // keeps the key alive
    std::vector<unsigned char> pixels;       // the image reads them, never owns them
    std::unique_ptr<Fl_RGB_Image> image;
  };
  std::map<const TPicture*, Converted> cache_;
};
