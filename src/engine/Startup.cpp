#include "engine/Startup.h"

#include "base/Text.h"

std::string ErrorDisplayText(const std::string& text) {
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') return text + ".";
  return text;
}

std::string ApplicationTitleFromProgram(const std::string& argv0) {
  size_t slash = argv0.find_last_of("\\/");
  std::string name = slash == std::string::npos ? argv0 : argv0.substr(slash + 1);
  name = name.substr(0, name.find('.'));
  if (name.size() > 1) name = name.substr(0, 1) + text::LowerCp1250(name.substr(1));
  return name;
}
