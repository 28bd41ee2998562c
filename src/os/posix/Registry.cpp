// The registry on a system without one: a REGEDIT4 text file (see
// RegistryStore.h). Its place is named by SETUP_REGISTRY_FILE, by default
// $XDG_DATA_HOME/addon-setup/registry.reg.
//
// Readers take the file as it is: it is only ever replaced whole, by rename,
// so a reader sees the old store or the new one, never a part. Writers hold
// an exclusive lock on "<store>.lock" from reading the store to moving the
// new one into place, so two installers running at once never lose each
// other's changes. A store that cannot be read is reported and left alone.

#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <optional>

#include "base/CodePage.h"
#include "base/ScriptError.h"
#include "os/RegistryUndo.h"
#include "os/RegistryStore.h"
#include "os/posix/UniqueFd.h"
#include "os/FileSystem.h"
#include "os/Registry.h"

namespace {

const char kStoreVariable[] = "SETUP_REGISTRY_FILE";
const char kStoreFolder[] = "addon-setup";
const char kStoreName[] = "registry.reg";

std::string HomeFolder() {
  const char* home = std::getenv("HOME");
  if (home && *home) return home;
  if (const passwd* pw = ::getpwuid(::getuid()); pw && pw->pw_dir) return pw->pw_dir;
  return "";
}

// The store's native file name; "" when there is no place for it.
std::string StorePath() {
  const char* named = std::getenv(kStoreVariable);
  if (named && *named) {
    // A link is followed, so that the link stays and its target is replaced.
    if (char* real = ::realpath(named, nullptr)) {
      std::string resolved = real;
      std::free(real);
      return resolved;
    }
    return named;
  }
  std::string dataHome;
  const char* xdg = std::getenv("XDG_DATA_HOME");
  if (xdg && xdg[0] == '/') {
    dataHome = xdg;  // a relative value is ignored, as the base directory rules ask
  } else {
    std::string home = HomeFolder();
    if (home.empty()) return "";
    dataHome = home + "/.local/share";
  }
  return dataHome + "/" + kStoreFolder + "/" + kStoreName;
}

std::string FolderOf(const std::string& path) {
  size_t slash = path.find_last_of('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

// Creates the folder and any missing folders above it.
bool MakeFolders(const std::string& folder) {
  struct stat st;
  if (::stat(folder.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  size_t slash = folder.find_last_of('/');
  if (slash != std::string::npos && slash > 0 && !MakeFolders(folder.substr(0, slash))) return false;
  return ::mkdir(folder.c_str(), 0700) == 0 || errno == EEXIST;
}

[[noreturn]] void RaiseStoreError(const std::string& path, const std::string& what) {
  throw ScriptError("Registry store " + codepage::Utf8ToCp1250(path) + " " + what);
}

// The store as it is now; an absent file is an empty store.
TRegistryStore LoadStore(const std::string& path) {
  if (path.empty()) return TRegistryStore();
  fsys::detail::TUniqueFd fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (fd.get() < 0) {
    if (errno == ENOENT || errno == ENOTDIR) return TRegistryStore();  // no store yet
    RaiseStoreError(path, std::string("cannot be read: ") + std::strerror(errno));
  }
  std::string content;
  char buffer[65536];
  for (;;) {
    ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) RaiseStoreError(path, std::string("cannot be read: ") + std::strerror(errno));
    if (got == 0) break;
    content.append(buffer, static_cast<size_t>(got));
  }
  try {
    return TRegistryStore::Parse(content);
  } catch (const ScriptError& e) {
    RaiseStoreError(path, "is damaged (" + e.Message() + ") and was left unchanged");
  }
}

// Runs a change on the store under the writers' lock and puts the result in
// place. The change returns whether it changed anything. False when the
// store's place cannot be written; raises when the store cannot be read.
bool UpdateStore(const std::function<bool(TRegistryStore&)>& change) {
  std::string path = StorePath();
  if (path.empty() || !MakeFolders(FolderOf(path))) return false;
  // The lock file is never removed: a writer waiting on a removed file would
  // hold a lock nobody else sees.
  fsys::detail::TUniqueFd lock(::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666));
  if (lock.get() < 0) return false;
  while (::flock(lock.get(), LOCK_EX) != 0)
    if (errno != EINTR) return false;
  TRegistryStore store = LoadStore(path);
  if (!change(store)) return true;
  // Flushed to the disk, unlike the installer's copies: this file is the only
  // copy of every installation's settings.
  return fsys::ReplaceNativeFile(path, store.Serialize());
}

// The registry on the store file: reads see the store as it is when the key
// is opened; every write and deletion goes to the file at once.
class TStoreRegistry final : public TRegistry {
 public:
  ~TStoreRegistry() override { CloseKey(); }
  void SelectRoot(TRegistryRoot root) override;
  bool OpenKeyReadOnly(const std::string& keyPath) override;
  bool OpenKey(const std::string& keyPath) override;
  std::string ReadString(const std::string& valueName) override;
  void WriteString(const std::string& valueName, const std::string& value) override;
  bool DeleteKey(const std::string& keyPath) override;
  void CloseKey() override;
  TRegistryNote NoteValueWrite(const std::string& keyPath, const std::string& valueName,
                               const std::string& newValue) override;
  bool NoteKeyDelete(const std::string& keyPath, TRegistryNote& note) override;
  TRegistryUndo UndoNoted(const std::string& kind, const TRegistryNote& note, bool force) override;

 private:
  TRegistryRoot root_ = TRegistryRoot::CurrentUser;
  bool open_ = false;
  std::string keyPath_;
  std::optional<TRegistryStore> readView_;  // the store as read by OpenKeyReadOnly
};

}  // namespace

std::unique_ptr<TRegistry> OpenSystemRegistry() { return std::make_unique<TStoreRegistry>(); }

void TStoreRegistry::SelectRoot(TRegistryRoot root) {
  CloseKey();
  root_ = root;
}

void TStoreRegistry::CloseKey() {
  open_ = false;
  keyPath_.clear();
  readView_.reset();
}

bool TStoreRegistry::OpenKeyReadOnly(const std::string& keyPath) {
  CloseKey();
  TRegistryStore store = LoadStore(StorePath());
  if (!store.FindKey(root_, keyPath)) return false;
  readView_ = std::move(store);
  keyPath_ = keyPath;
  open_ = true;
  return true;
}

bool TStoreRegistry::OpenKey(const std::string& keyPath) {
  CloseKey();
  std::vector<std::string> names;
  if (!SplitKeyPath(keyPath, names)) return false;
  keyPath_ = keyPath;
  open_ = true;
  return true;
}

std::string TStoreRegistry::ReadString(const std::string& valueName) {
  const TRegistryKey* key = readView_ ? readView_->FindKey(root_, keyPath_) : nullptr;
  const TRegistryValue* value = key ? key->FindValue(valueName) : nullptr;
  if (!value || value->data.empty()) return "";
  if (value->type != kRegString && value->type != kRegExpandString)
    throw ScriptError("Invalid data type for '" + valueName + "'");
  return value->data.substr(0, value->data.find('\0'));
}

void TStoreRegistry::WriteString(const std::string& valueName, const std::string& value) {
  bool set = false;
  bool stored = open_ && IsStorableName(valueName) && UpdateStore([&](TRegistryStore& store) {
                  TRegistryKey* key = store.CreateKey(root_, keyPath_);
                  if (key) key->SetValue(TRegistryValue{valueName, kRegString, value + '\0'});
                  set = key != nullptr;
                  return set;
                });
  if (!stored || !set) throw ScriptError("Failed to set data for '" + valueName + "'");
}

bool TStoreRegistry::DeleteKey(const std::string& keyPath) {
  std::vector<std::string> names;
  if (!SplitKeyPath(keyPath, names) || names.empty()) return false;
  // Nothing to delete needs no lock and no write.
  if (!LoadStore(StorePath()).FindKey(root_, keyPath)) return false;
  bool deleted = false;
  bool stored = UpdateStore([&](TRegistryStore& store) {
    deleted = store.DeleteKey(root_, keyPath);
    return deleted;
  });
  return stored && deleted;
}

TRegistryNote TStoreRegistry::NoteValueWrite(const std::string& keyPath, const std::string& valueName,
                                             const std::string& newValue) {
  return regnotes::ValueWriteNote(LoadStore(StorePath()), root_, keyPath, valueName, newValue);
}

bool TStoreRegistry::NoteKeyDelete(const std::string& keyPath, TRegistryNote& note) {
  return regnotes::KeyDeleteNote(LoadStore(StorePath()), root_, keyPath, note);
}

TRegistryUndo TStoreRegistry::UndoNoted(const std::string& kind, const TRegistryNote& note, bool force) {
  TRegistryUndo outcome = TRegistryUndo::kConflict;
  // The change and the store's new text are made under the writers' lock.
  bool stored = UpdateStore([&](TRegistryStore& store) {
    std::string before = store.Serialize();
    regnotes::TStoreKeys keys(store);
    outcome = regnotes::UndoNote(keys, kind, note, force);
    return store.Serialize() != before;
  });
  return stored ? outcome : TRegistryUndo::kFailed;
}
