// Who besides the runner (and root) could change a file or folder: its owner,
// a group or everyone with write permission on it or on a folder above it.

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "os/JournalFiles.h"

namespace fsys {

namespace {

std::string UserName(uid_t uid) {
  if (passwd* p = ::getpwuid(uid)) return p->pw_name;
  return std::to_string(uid);
}

std::string GroupName(gid_t gid) {
  if (group* g = ::getgrgid(gid)) return g->gr_name;
  return std::to_string(gid);
}

// True when a user other than the runner (and root) may be in the group: a
// group of the runner's own, as systems make one for each user, is no one else.
bool OthersInGroup(gid_t gid) {
  if (gid == 0) return false;
  uid_t runner = ::geteuid();
  passwd* self = ::getpwuid(runner);
  std::string selfName = self ? self->pw_name : "";
  group* g = ::getgrgid(gid);
  if (!g) return true;
  for (char** member = g->gr_mem; *member; ++member)
    if (*member != selfName && std::string(*member) != "root") return true;
  bool others = false;
  ::setpwent();
  while (passwd* p = ::getpwent())
    if (p->pw_gid == gid && p->pw_uid != runner && p->pw_uid != 0) others = true;
  ::endpwent();
  return others;
}

// Who else could change the entry (not following it), "" when nobody.
// `above`: the entry is a folder above the one asked about, where a folder
// with the sticky bit lets others make their own entries but not touch ours.
std::string OthersOn(const std::string& native, bool above) {
  struct stat st;
  if (::lstat(native.c_str(), &st) != 0) return "";
  uid_t runner = ::geteuid();
  if (st.st_uid != runner && st.st_uid != 0) return "user " + UserName(st.st_uid) + " (the owner of " + native + ")";
  if (S_ISLNK(st.st_mode)) return "";  // a link's own permissions change nothing
  bool sticky = above && S_ISDIR(st.st_mode) && (st.st_mode & S_ISVTX);
  if (sticky) return "";
  if (st.st_mode & S_IWOTH) return "everyone (" + native + " is writable by all)";
  if ((st.st_mode & S_IWGRP) && OthersInGroup(st.st_gid))
    return "group " + GroupName(st.st_gid) + " (" + native + " is writable by its group)";
  return "";
}

// The entry, then each folder above it up to "/".
std::string OthersOnChain(std::string native) {
  bool above = false;
  for (;;) {
    std::string who = OthersOn(native, above);
    if (!who.empty()) return who;
    if (native == "/" || native.empty()) return "";
    std::string folder, name;
    SplitNativeName(native, folder, name);
    if (folder == native) return "";
    native = folder;
    above = true;
  }
}

}  // namespace

std::string OthersWhoCanChange(const std::string& native) {
  // The names as given (a link on the way is an entry of its folder), then
  // the folders the names lead to.
  std::string who = OthersOnChain(native);
  if (!who.empty()) return who;
  char* real = ::realpath(native.c_str(), nullptr);
  if (!real) return "";
  std::string resolved = real;
  std::free(real);
  return resolved == native ? "" : OthersOnChain(resolved);
}

}  // namespace fsys
