// JPEG pictures through libjpeg. libjpeg reports a fatal error by calling
// error_exit, which by default ends the process; ours jumps back to the
// decoder, which raises a script error naming the file instead.

#include <csetjmp>
#include <cstdio>
#include <vector>

#include <jpeglib.h>
#include <jerror.h>

#include "picture/PictureDecoding.h"

namespace {

struct TJpegErrors {
  jpeg_error_mgr manager;  // first member: libjpeg hands us a pointer to it
  std::jmp_buf escape;
  char message[JMSG_LENGTH_MAX];
};

void ErrorExit(j_common_ptr info) {
  auto* errors = reinterpret_cast<TJpegErrors*>(info->err);
  (*info->err->format_message)(info, errors->message);
  std::longjmp(errors->escape, 1);
}

void EmitMessage(j_common_ptr info, int level) {
  if (level >= 0) return;  // trace messages
  // A file that ends early would be padded with grey; it is damaged, so it
  // fails. Other corrupt-data warnings are common in pictures that decode well.
  if (info->err->msg_code == JWRN_JPEG_EOF) ErrorExit(info);
  ++info->err->num_warnings;
}

// Everything the decoder touches after setjmp lives here, created before it,
// so that a jump back skips no destructor. The destructor frees libjpeg's
// memory however the decoding ended.
struct TJpegDecoder {
  TJpegDecoder() {
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = ErrorExit;
    errors.manager.emit_message = EmitMessage;
    errors.message[0] = '\0';
  }
  ~TJpegDecoder() { jpeg_destroy_decompress(&info); }
  TJpegDecoder(const TJpegDecoder&) = delete;
  TJpegDecoder& operator=(const TJpegDecoder&) = delete;

  jpeg_decompress_struct info{};
  TJpegErrors errors{};
  std::vector<JSAMPLE> row;
  TPicture picture;
};

uint32_t Opaque(unsigned r, unsigned g, unsigned b) { return 0xFF000000u | r << 16 | g << 8 | b; }

void StoreRow(const TJpegDecoder& d, int y, TPicture& picture) {
  const JSAMPLE* s = d.row.data();
  // Adobe's CMYK pictures store the channels inverted.
  const bool inverted = d.info.saw_Adobe_marker;
  for (int x = 0; x < static_cast<int>(d.info.output_width); ++x) {
    uint32_t argb;
    switch (d.info.out_color_space) {
      case JCS_GRAYSCALE: argb = Opaque(s[x], s[x], s[x]); break;
      case JCS_CMYK: {
        const JSAMPLE* p = s + 4 * x;
        unsigned c = inverted ? p[0] : 255u - p[0], m = inverted ? p[1] : 255u - p[1];
        unsigned y2 = inverted ? p[2] : 255u - p[2], k = inverted ? p[3] : 255u - p[3];
        argb = Opaque(c * k / 255, m * k / 255, y2 * k / 255);
        break;
      }
      default: argb = Opaque(s[3 * x], s[3 * x + 1], s[3 * x + 2]); break;
    }
    picture.SetPixel(x, y, argb);
  }
}

// False when libjpeg gave up; its message is then in d.errors.message.
bool Decode(TJpegDecoder& d, const std::string& data, const std::string& fileName) {
  if (setjmp(d.errors.escape)) return false;
  jpeg_create_decompress(&d.info);
  jpeg_mem_src(&d.info, reinterpret_cast<const unsigned char*>(data.data()), data.size());
  jpeg_read_header(&d.info, TRUE);
  switch (d.info.jpeg_color_space) {
    case JCS_GRAYSCALE: d.info.out_color_space = JCS_GRAYSCALE; break;
    case JCS_CMYK:
    case JCS_YCCK: d.info.out_color_space = JCS_CMYK; break;
    default: d.info.out_color_space = JCS_RGB; break;
  }
  picture::CheckDimensions(d.info.image_width, d.info.image_height, fileName);
  jpeg_start_decompress(&d.info);
  d.picture = TPicture(static_cast<int>(d.info.output_width), static_cast<int>(d.info.output_height));
  d.row.resize(static_cast<size_t>(d.info.output_width) * static_cast<size_t>(d.info.output_components));
  while (d.info.output_scanline < d.info.output_height) {
    int y = static_cast<int>(d.info.output_scanline);
    JSAMPROW rows[1] = {d.row.data()};
    jpeg_read_scanlines(&d.info, rows, 1);
    StoreRow(d, y, d.picture);
  }
  jpeg_finish_decompress(&d.info);
  return true;
}

}  // namespace

TPicture DecodeJpeg(const std::string& data, const std::string& fileName) {
  TJpegDecoder decoder;
  if (!Decode(decoder, data, fileName)) picture::Fail(fileName, decoder.errors.message);
  return std::move(decoder.picture);
}
