/*
 * Turns a system refusal into its cause and builds the player's message for it: a held file is
 * retried over the HeldFileWaits, and HeldFileText, RightsText or UnwritableNameText then explain
 * what is still refused.
 */
#include "os/FileRefusals.h"

#include "os/FileSystem.h"

namespace fsys {

TRefusal ClassifyRefusal(int winError, bool holderFound, bool placeRefusesUs) {
  switch (winError) {
    case kErrorSharingViolation:
    case kErrorLockViolation: return TRefusal::kHeld;
    // Access denied counts as rights only when no holder was found and the place itself refuses
    // us; a found holder wins even when the place refuses as well.
    case kErrorAccessDenied: return !holderFound && placeRefusesUs ? TRefusal::kRights : TRefusal::kHeld;
    default: return TRefusal::kOther;
  }
}

const std::vector<int>& HeldFileWaits() {
  static const std::vector<int> waits{25, 50, 100, 200, 400, 600, 700};  // 2,075 ms in all
  return waits;
}

std::string HeldFileText(const std::string& file, const std::vector<std::string>& holders) {
  std::string text = "The file " + file + " is in use";
  if (holders.empty()) return text + " by another program. Close the game and any program that may have it open, then try again";
  text += " by ";
  // Holders are joined with ", ", so {"Hra.exe", "Scanner"} gives "by Hra.exe, Scanner", and the
  // plural switches the ending to "Close them".
  for (size_t i = 0; i < holders.size(); ++i) text += (i == 0 ? "" : ", ") + holders[i];
  return text + ". Close " + (holders.size() == 1 ? "it" : "them") + " (close the game first), then try again";
}

std::string RightsText(const std::string& place, bool elevated) {
  if (elevated) return "";
  return place + " needs administrator rights to be changed. Close the installer, then right-click setup.exe and"
                 " choose \"Run as administrator\"";
}

std::string UnwritableNameText(const std::string& folder) {
  return "The folder " + folder +
         " has a name with letters that Central European Windows cannot write, and the disk keeps no short name"
         " for it. Rename it with Latin letters, or choose another folder";
}

}  // namespace fsys
