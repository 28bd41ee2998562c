/*
 * Picks a decoder from the file name's extension, reads the whole file, and returns the decoded
 * picture as a shared constant.
 */
#include "picture/Picture.h"

#include "base/ScriptError.h"
#include "base/Text.h"
#include "os/FileSystem.h"

TPicture::TPicture(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * static_cast<size_t>(height), 0) {}

std::shared_ptr<const TPicture> TPicture::LoadFromFile(const std::string& cp1250FileName) {
  std::string ext;
  size_t dot = cp1250FileName.find_last_of('.');
  size_t sep = cp1250FileName.find_last_of("\\/");
  // A dot counts only after the last slash or backslash, so "skins.v2\face" has no extension.
  if (dot != std::string::npos && (sep == std::string::npos || dot > sep)) ext = cp1250FileName.substr(dot + 1);
  std::string lower = text::LowerCp1250(ext);
  using Decoder = TPicture (*)(const std::string&, const std::string&);
  Decoder decode = nullptr;
  if (lower == "bmp") decode = DecodeBmp;
  else if (lower == "ico") decode = DecodeIco;
  else if (lower == "jpg" || lower == "jpeg") decode = DecodeJpeg;
  else if (lower == "wmf" || lower == "emf")
    throw ScriptError("Metafile pictures (." + ext + ") are not supported: " + cp1250FileName);
  else
    throw ScriptError("Unknown picture file extension (." + ext + ")");
  std::string data = fsys::ReadWholeFile(cp1250FileName);
  return std::make_shared<const TPicture>(decode(data, cp1250FileName));
}
