/*
 * Each decoder ignores the file's bytes and raises "Cannot decode picture" with the given name, so
 * every decode ends in a script error.
 */
#include "engine/ScriptError.h"
#include "platform/Picture.h"

// Placeholders until the decoders land.
TPicture DecodeBmp(const std::string&, const std::string& f) { throw ScriptError("Cannot decode picture " + f); }
TPicture DecodeIco(const std::string&, const std::string& f) { throw ScriptError("Cannot decode picture " + f); }
TPicture DecodeJpeg(const std::string&, const std::string& f) { throw ScriptError("Cannot decode picture " + f); }
