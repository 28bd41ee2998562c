#pragma once
// Case-insensitive look-up of folder entries for the path resolver. Resolving
// a name that does not exist as written needs the folder's listing; copying
// thousands of new files into one folder would read that listing once per
// file. The cache keeps each folder's listing and learns of every change to
// it, whoever makes it, so a look-up never answers from a stale listing.

#include <string>

namespace fsys::detail {

// The native name of the entry of nativeDir ("" = the current folder) that
// equals cp1250Name without regard to letter case, the first in name order when
// several do; empty when there is none or the folder cannot be listed.
std::string FindEntryIgnoringCase(const std::string& nativeDir, const std::string& cp1250Name);

}  // namespace fsys::detail
