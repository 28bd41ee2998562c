#include "os/posix/PartialFiles.h"
#include "os/posix/UniqueFd.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "os/posix/NativeNames.h"

namespace fsys::detail {
namespace {

// Removes the file at the name if no process holds it. The lock taken here
// and the check that the name still leads to the locked file keep a file
// that another installer has just put under that name.
void RemoveIfLeft(const std::string& name) {
  TUniqueFd fd(::open(name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0) return;  // absent, or not ours to judge
  struct stat opened, named;
  if (::fstat(fd.get(), &opened) != 0 || !S_ISREG(opened.st_mode)) return;
  if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) return;  // held by a live installer, or no locks here
  if (::lstat(name.c_str(), &named) != 0 || named.st_dev != opened.st_dev || named.st_ino != opened.st_ino) return;
  ::unlink(name.c_str());
}

}  // namespace

std::string PartialName(const std::string& nativeTarget, int n) {
  std::string dir, base;
  SplitNative(nativeTarget, dir, base);
  constexpr size_t kMaxBase = 200;  // NAME_MAX is 255; the decoration takes the rest
  if (base.size() > kMaxBase) base.resize(kMaxBase);
  std::string name = dir + "." + base + ".partial";
  return n == 0 ? name : name + "-" + std::to_string(n);
}

bool HoldPartial(int fd) {
  while (::flock(fd, LOCK_EX | LOCK_NB) != 0)
    if (errno != EINTR) return false;
  return true;
}

void RemoveLeftPartials(const std::string& nativeTarget) {
  for (int n = 0; n < kPartialNameCount; ++n) RemoveIfLeft(PartialName(nativeTarget, n));
}

// Does nothing in the programs; a test build links a definition of its own.
__attribute__((weak)) void AfterPartialNamed() {}

}  // namespace fsys::detail
