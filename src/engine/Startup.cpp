/*
 * Start-up helpers: the final full stop of an error text, the title from the program's file name,
 * and the add-on folder taken from the arguments, the current folder or the program's folder.
 */
#include "engine/Startup.h"

#include "base/ScriptError.h"
#include "base/Text.h"
#include "os/FileSystem.h"

std::string ErrorDisplayText(const std::string& text) {
  // Compared as unsigned, so a letter above 127 counts too; "Done" gets a ".", while "Done!" keeps
  // its end.
  if (!text.empty() && static_cast<unsigned char>(text.back()) > '.') return text + ".";
  return text;
}

std::string ApplicationTitleFromProgram(const std::string& argv0) {
  size_t slash = argv0.find_last_of("\\/");
  std::string name = slash == std::string::npos ? argv0 : argv0.substr(slash + 1);
  // "INST.V2.EXE" is cut at its first dot to "INST", which gives "Inst".
  name = name.substr(0, name.find('.'));
  if (name.size() > 1) name = name.substr(0, 1) + text::LowerCp1250(name.substr(1));
  return name;
}

std::vector<std::string> AddonStartArguments(const std::vector<std::string>& args, const std::string& programFolder) {
  // Only the first argument counts.
  if (!args.empty()) return {args[0]};
  // Rules.txt in the current folder wins over the program's folder.
  if (programFolder.empty() || fsys::FileExists("Rules.txt")) return {};
  char last = programFolder.back();
  std::string separator = last == '\\' || last == '/' ? "" : "\\";
  if (fsys::FileExists(programFolder + separator + "Rules.txt")) return {programFolder};
  throw ScriptError("Rules.txt is in neither the current folder nor the installer's own folder " + programFolder +
                    ". Unpack the whole add-on (every file of its archive, not only the installer) and start the"
                    " installer in the folder it was unpacked to");
}
