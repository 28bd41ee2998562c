#include "os/posix/DirectoryCache.h"

#include <dirent.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <map>
#include <set>
#include <unordered_map>
#include <utility>

#include "base/CodePage.h"
#include "base/Text.h"

#if defined(__linux__)
#include <sys/inotify.h>
#endif

namespace fsys::detail {
namespace {

std::string KeyOfCp1250(const std::string& cp1250Name) { return text::UpperCp1250(cp1250Name); }
std::string KeyOfNative(const std::string& nativeName) { return KeyOfCp1250(codepage::Utf8ToCp1250(nativeName)); }

const char* DirArgument(const std::string& nativeDir) { return nativeDir.empty() ? "." : nativeDir.c_str(); }

// One folder's entries, grouped by their upper-case Windows-1250 form; each group in name order.
class TListing {
 public:
  void Add(const std::string& native) { groups_[KeyOfNative(native)].insert(native); }

  void Remove(const std::string& native) {
    auto group = groups_.find(KeyOfNative(native));
    if (group == groups_.end()) return;
    group->second.erase(native);
    if (group->second.empty()) groups_.erase(group);
  }

  std::string Find(const std::string& cp1250Name) const {
    auto group = groups_.find(KeyOfCp1250(cp1250Name));
    return group == groups_.end() ? std::string() : *group->second.begin();
  }

 private:
  std::unordered_map<std::string, std::set<std::string>> groups_;
};

bool ReadListing(const std::string& nativeDir, TListing& listing) {
  DIR* dir = ::opendir(DirArgument(nativeDir));
  if (!dir) return false;
  while (dirent* e = ::readdir(dir)) {
    std::string name = e->d_name;
    if (name != "." && name != "..") listing.Add(name);
  }
  ::closedir(dir);
  return true;
}

std::string FindUncached(const std::string& nativeDir, const std::string& cp1250Name) {
  TListing listing;
  if (!ReadListing(nativeDir, listing)) return std::string();
  return listing.Find(cp1250Name);
}

#if defined(__linux__)

// Listings kept per folder (device and inode, so a change of the current
// directory or another spelling of the folder's name does not matter). Each
// kept folder is watched; its creations, deletions and renames arrive as
// events and are applied to the listing before every look-up. Events are
// queued by the kernel before the call that caused them returns, so changes
// made by this process and by any other are both seen. A lost event (queue
// overflow) drops every listing.
//
// A folder is kept from its second look-up on: most runs look into a folder
// once or twice, and a watch costs the process a wait of several
// milliseconds when it ends (the kernel takes watches down after a grace
// period), more than reading a small folder again.
class TListingCache {
 public:
  static TListingCache& Instance() {
    static TListingCache cache;
    return cache;
  }

  std::string Find(const std::string& nativeDir, const std::string& cp1250Name) {
    FolderId id;
    if (!IdOf(nativeDir, id)) return FindUncached(nativeDir, cp1250Name);
    if (fd_ >= 0) ApplyEvents();
    auto kept = folders_.find(id);
    if (kept == folders_.end()) {
      if (listedOnce_.size() >= kMaxFolders * 16) listedOnce_.clear();
      if (listedOnce_.insert(id).second) return FindUncached(nativeDir, cp1250Name);
      kept = Keep(nativeDir, id);
      if (kept == folders_.end()) return FindUncached(nativeDir, cp1250Name);
    }
    return kept->second.listing.Find(cp1250Name);
  }

  TListingCache(const TListingCache&) = delete;
  TListingCache& operator=(const TListingCache&) = delete;

 private:
  using FolderId = std::pair<dev_t, ino_t>;
  struct TFolder {
    int watch;
    TListing listing;
  };

  // Beyond this many folders every listing is dropped and the count starts again.
  static constexpr size_t kMaxFolders = 256;
  static constexpr uint32_t kWatchedChanges =
      IN_CREATE | IN_DELETE | IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_ONLYDIR;

  TListingCache() = default;
  ~TListingCache() {
    if (fd_ >= 0) ::close(fd_);
  }

  static bool IdOf(const std::string& nativeDir, FolderId& id) {
    struct stat st;
    if (::stat(DirArgument(nativeDir), &st) != 0 || !S_ISDIR(st.st_mode)) return false;
    id = {st.st_dev, st.st_ino};
    return true;
  }

  std::map<FolderId, TFolder>::iterator Keep(const std::string& nativeDir, const FolderId& id) {
    if (fd_ < 0) fd_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    if (fd_ < 0) return folders_.end();
    if (folders_.size() >= kMaxFolders) DropAll();
    // The watch comes first, so a change made while the listing is read is
    // delivered afterwards and applied on top of it.
    int watch = ::inotify_add_watch(fd_, DirArgument(nativeDir), kWatchedChanges);
    if (watch < 0) return folders_.end();
    TFolder folder{watch, TListing()};
    FolderId after;
    // The name must still lead to the folder whose id is the key.
    if (!ReadListing(nativeDir, folder.listing) || !IdOf(nativeDir, after) || after != id || byWatch_.count(watch)) {
      if (!byWatch_.count(watch)) ::inotify_rm_watch(fd_, watch);
      return folders_.end();
    }
    byWatch_[watch] = id;
    folders_.emplace(id, std::move(folder));
    ApplyEvents();  // may drop the folder again (lost events, folder deleted)
    return folders_.find(id);
  }

  void DropAll() {
    for (const auto& [watch, id] : byWatch_) ::inotify_rm_watch(fd_, watch);
    byWatch_.clear();
    folders_.clear();
  }

  void ApplyEvents() {
    alignas(inotify_event) char buffer[64 * 1024];
    for (;;) {
      ssize_t got = ::read(fd_, buffer, sizeof buffer);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return;  // EAGAIN: nothing more queued
      for (char* p = buffer; p < buffer + got;) {
        const auto* event = reinterpret_cast<const inotify_event*>(p);
        Apply(*event);
        p += sizeof(inotify_event) + event->len;
      }
    }
  }

  void Apply(const inotify_event& event) {
    if (event.mask & IN_Q_OVERFLOW) {
      DropAll();
      return;
    }
    auto watched = byWatch_.find(event.wd);
    if (watched == byWatch_.end()) return;
    if (event.mask & (IN_IGNORED | IN_DELETE_SELF | IN_UNMOUNT)) {
      // The kernel ends the watch itself.
      folders_.erase(watched->second);
      byWatch_.erase(watched);
      return;
    }
    if (event.len == 0) return;
    TListing& listing = folders_.at(watched->second).listing;
    std::string name = event.name;
    if (event.mask & (IN_CREATE | IN_MOVED_TO))
      listing.Add(name);
    else if (event.mask & (IN_DELETE | IN_MOVED_FROM))
      listing.Remove(name);
  }

  int fd_ = -1;  // opened with the first watch
  std::map<FolderId, TFolder> folders_;
  std::set<FolderId> listedOnce_;  // folders read once, not kept
  std::unordered_map<int, FolderId> byWatch_;
};

}  // namespace

std::string FindEntryIgnoringCase(const std::string& nativeDir, const std::string& cp1250Name) {
  return TListingCache::Instance().Find(nativeDir, cp1250Name);
}

#else  // no change notification: every look-up reads the folder

}  // namespace

std::string FindEntryIgnoringCase(const std::string& nativeDir, const std::string& cp1250Name) {
  return FindUncached(nativeDir, cp1250Name);
}

#endif

}  // namespace fsys::detail
