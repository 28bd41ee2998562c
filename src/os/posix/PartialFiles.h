#pragma once
// The hidden names a new file takes beside its target while it is moved into
// place: ".NAME.partial", then ".NAME.partial-1" and on for installers that
// replace the same target at once. The process that fills such a file holds
// an exclusive lock on it until the name is gone again; the lock dies with
// the process, so a partial file nobody holds is one a killed installer left
// behind, and the next replace of the same target removes it.

#include <string>

namespace fsys::detail {

// How many installers may replace one target at the same moment.
constexpr int kPartialNameCount = 16;

// The n-th partial name (0 to kPartialNameCount - 1) beside a native target.
std::string PartialName(const std::string& nativeTarget, int n);

// Marks an open new file as in use by this process (a lock on it). False
// where the file system has no such locks; the file then never counts as left behind.
bool HoldPartial(int fd);

// Removes the partial files beside the target that no live process holds.
void RemoveLeftPartials(const std::string& nativeTarget);

// Called between giving the new file its partial name and moving it over
// the target, the one moment a kill leaves a file behind. The programs'
// definition does nothing; it is weak, so that a test program may define its
// own to stop exactly there (no hook is compiled into the programs).
void AfterPartialNamed();

}  // namespace fsys::detail
