// The open action on a desktop without the Windows shell.
//
// - A program (an ELF file or a script starting with "#!") is started
//   directly with posix_spawn; no shell ever sees its name or parameters.
// - A Windows program (.exe, .com, .bat, .cmd, .msi) is started with Wine
//   when Wine is installed.
// - Anything else, folders included, is a document: xdg-open opens it with
//   the desktop's associated program, and its verdict (when it comes within
//   a short time) tells whether there was one.
//
// Every start goes through a short-lived intermediate process: it spawns the
// program, reports the outcome through a pipe and exits, so the program is
// adopted by init and never becomes our zombie, while the installer keeps
// its own SIGCHLD handling untouched.

#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "base/CodePage.h"
#include "base/Text.h"
#include "os/FileSystem.h"
#include "os/Shell.h"

namespace shell {
namespace {

// How long xdg-open may take to say that it failed. Most desktops answer at
// once; a fallback opener that stays with the document is taken as success.
constexpr long kOpenerVerdictMs = 2000;
constexpr long kPollMs = 10;

const char* const kWindowsProgramExtensions[] = {"exe", "com", "bat", "cmd", "msi"};

bool IsExecutableFile(const std::string& path) {
  struct stat st;
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && ::access(path.c_str(), X_OK) == 0;
}

// The first executable of that name in the folders of PATH; "" when none.
std::string FindOnPath(const std::string& name) {
  const char* pathVariable = std::getenv("PATH");
  std::string folders = pathVariable ? pathVariable : "/usr/local/bin:/usr/bin:/bin";
  size_t start = 0;
  for (;;) {
    size_t colon = folders.find(':', start);
    std::string folder = folders.substr(start, colon == std::string::npos ? std::string::npos : colon - start);
    std::string candidate = (folder.empty() ? std::string(".") : folder) + "/" + name;
    if (IsExecutableFile(candidate)) return candidate;
    if (colon == std::string::npos) return "";
    start = colon + 1;
  }
}

std::string Absolute(const std::string& native) {
  if (!native.empty() && native[0] == '/') return native;
  char* cwd = ::getcwd(nullptr, 0);
  if (!cwd) return native;
  std::string full = std::string(cwd) + "/" + native;
  std::free(cwd);
  return full;
}

// Finds the file as the shell would: by its name as written, then without
// blanks at its ends (a Windows file system drops them), then a bare name
// among the programs on PATH. On failure gives the code for what is missing.
bool Locate(const std::string& cp1250File, std::string& native, int& code) {
  struct stat st;
  native = fsys::NativePath(cp1250File);
  if (!cp1250File.empty() && ::stat(native.c_str(), &st) == 0) return true;
  std::string trimmed = text::Trim(cp1250File);
  native = fsys::NativePath(trimmed);
  if (!trimmed.empty() && ::stat(native.c_str(), &st) == 0) return true;
  if (!trimmed.empty() && trimmed.find_first_of("\\/") == std::string::npos) {
    std::string found = FindOnPath(native);
    if (!found.empty()) {
      native = found;
      return true;
    }
  }
  size_t slash = native.find_last_of('/');
  std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : native.substr(0, slash);
  code = ::stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode) ? kFileNotFound : kPathNotFound;
  return false;
}

enum class TFileKind { Program, WindowsProgram, Document, Unreadable };

TFileKind Classify(const std::string& native) {
  struct stat st;
  if (::stat(native.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return TFileKind::Document;
  size_t slash = native.find_last_of('/');
  size_t dot = native.find_last_of('.');
  if (dot != std::string::npos && (slash == std::string::npos || dot > slash)) {
    std::string extension = text::UpperAscii(native.substr(dot + 1));
    for (const char* known : kWindowsProgramExtensions)
      if (extension == text::UpperAscii(known)) return TFileKind::WindowsProgram;
  }
  int fd = ::open(native.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return ::access(native.c_str(), X_OK) == 0 ? TFileKind::Program : TFileKind::Unreadable;
  char head[4] = {};
  ssize_t got = ::read(fd, head, sizeof head);
  ::close(fd);
  if (got >= 4 && head[0] == '\x7F' && head[1] == 'E' && head[2] == 'L' && head[3] == 'F') return TFileKind::Program;
  if (got >= 2 && head[0] == '#' && head[1] == '!') return TFileKind::Program;
  return TFileKind::Document;
}

// A failed start of a file that exists, as a shell code.
int CodeForSpawnError(int err) {
  switch (err) {
    case ENOENT: return kLibraryNotFound;  // the file is there; its interpreter or loader is not
    case ENOTDIR:
    case ELOOP:
    case ENAMETOOLONG: return kPathNotFound;
    case EACCES:
    case EPERM: return kAccessDenied;
    case ENOMEM:
    case EAGAIN:
    case E2BIG: return kOutOfMemory;
    case ETXTBSY: return kSharingViolation;
    default: return kBadFormat;  // ENOEXEC, ELIBBAD and whatever else refuses the file
  }
}

// The opener's exit status as a shell code (xdg-open's documented statuses).
int CodeForOpenerStatus(int waitStatus) {
  if (!WIFEXITED(waitStatus)) return kAssociationIncomplete;
  switch (WEXITSTATUS(waitStatus)) {
    case 0: return kAccepted;
    case 2: return kFileNotFound;
    case 3:    // a tool it needs is missing
    case 4: return kNoAssociation;  // the action failed: nothing opens this kind of file
    default: return kAssociationIncomplete;
  }
}

// Spawn settings: stdin from /dev/null, no inherited descriptors beyond the
// standard ones, default signal handling, and a session of its own so that
// the program outlives the installer's terminal.
class TSpawnSettings {
 public:
  TSpawnSettings() {
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
#if defined(__GLIBC__) && (__GLIBC__ > 2 || __GLIBC_MINOR__ >= 34)
    posix_spawn_file_actions_addclosefrom_np(&actions, 3);
#endif
    posix_spawnattr_init(&attributes);
    sigset_t all, none;
    sigfillset(&all);
    sigemptyset(&none);
    posix_spawnattr_setsigdefault(&attributes, &all);
    posix_spawnattr_setsigmask(&attributes, &none);
    short flags = POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK;
#ifdef POSIX_SPAWN_SETSID
    flags |= POSIX_SPAWN_SETSID;
#endif
    posix_spawnattr_setflags(&attributes, flags);
  }
  ~TSpawnSettings() {
    posix_spawn_file_actions_destroy(&actions);
    posix_spawnattr_destroy(&attributes);
  }
  TSpawnSettings(const TSpawnSettings&) = delete;
  TSpawnSettings& operator=(const TSpawnSettings&) = delete;

  posix_spawn_file_actions_t actions;
  posix_spawnattr_t attributes;
};

struct TLaunchReport {
  int spawnError = 0;     // errno of a refused start
  bool finished = false;  // the program ended within the waiting time
  int waitStatus = 0;
};

long ElapsedMs(const timespec& since) {
  timespec now;
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return (now.tv_sec - since.tv_sec) * 1000 + (now.tv_nsec - since.tv_nsec) / 1000000;
}

// In the intermediate process: whether the program ends within waitMs.
bool WaitForEnd(pid_t pid, long waitMs, int& status) {
  timespec start;
  ::clock_gettime(CLOCK_MONOTONIC, &start);
  for (;;) {
    pid_t done = ::waitpid(pid, &status, WNOHANG);
    if (done == pid) return true;
    if (done < 0 && errno != EINTR) return false;
    if (ElapsedMs(start) >= waitMs) return false;
    timespec pause = {0, kPollMs * 1000000};
    ::nanosleep(&pause, nullptr);
  }
}

bool ReadReport(int fd, TLaunchReport& report) {
  char* p = reinterpret_cast<char*>(&report);
  size_t left = sizeof report;
  while (left > 0) {
    ssize_t got = ::read(fd, p, left);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    p += got;
    left -= static_cast<size_t>(got);
  }
  return true;
}

// Starts the program through an intermediate process and waits up to waitMs
// for it to end (0: not at all). Everything the intermediate needs is made
// before the fork, so that it only makes system calls.
TLaunchReport LaunchDetached(const std::string& path, const std::vector<std::string>& args, long waitMs) {
  std::vector<char*> argv;
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);
  TSpawnSettings settings;
  TLaunchReport report;
  int pipeFds[2];
  if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
    report.spawnError = errno;
    return report;
  }
  pid_t middle = ::fork();
  if (middle == 0) {
    ::close(pipeFds[0]);
    pid_t pid;
    report.spawnError = ::posix_spawn(&pid, path.c_str(), &settings.actions, &settings.attributes, argv.data(), environ);
    if (report.spawnError == 0 && waitMs > 0) report.finished = WaitForEnd(pid, waitMs, report.waitStatus);
    ssize_t written = ::write(pipeFds[1], &report, sizeof report);
    ::_exit(written == sizeof report ? 0 : 1);
  }
  int forkError = errno;
  ::close(pipeFds[1]);
  if (middle < 0) {
    ::close(pipeFds[0]);
    report.spawnError = forkError;
    return report;
  }
  bool reported = ReadReport(pipeFds[0], report);
  ::close(pipeFds[0]);
  while (::waitpid(middle, nullptr, 0) < 0 && errno == EINTR) {
  }
  if (!reported) report = TLaunchReport{EAGAIN, false, 0};
  return report;
}

std::vector<std::string> Utf8Arguments(const std::string& cp1250Parameters) {
  std::vector<std::string> args;
  for (const std::string& a : SplitCommandLine(cp1250Parameters)) args.push_back(codepage::Cp1250ToUtf8(a));
  return args;
}

}  // namespace

int ShellOpen(const std::string& cp1250File, const std::string& cp1250Parameters) {
  std::string native;
  int code = 0;
  if (!Locate(cp1250File, native, code)) return code;
  // Absolute, so that no starter takes a name beginning with "-" for an option.
  native = Absolute(native);
  std::vector<std::string> argv;
  switch (Classify(native)) {
    case TFileKind::Unreadable: return kAccessDenied;
    case TFileKind::Program: argv = {native}; break;
    case TFileKind::WindowsProgram: {
      std::string wine = FindOnPath("wine");
      if (wine.empty()) return kBadFormat;
      argv = {wine, native};
      break;
    }
    case TFileKind::Document: {
      // A document takes no parameters: they belong to programs.
      std::string opener = FindOnPath("xdg-open");
      if (opener.empty()) return kNoAssociation;
      TLaunchReport report = LaunchDetached(opener, {opener, native}, kOpenerVerdictMs);
      if (report.spawnError) return CodeForSpawnError(report.spawnError);
      return report.finished ? CodeForOpenerStatus(report.waitStatus) : kAccepted;
    }
  }
  for (std::string& a : Utf8Arguments(cp1250Parameters)) argv.push_back(std::move(a));
  TLaunchReport report = LaunchDetached(argv[0], argv, 0);
  return report.spawnError ? CodeForSpawnError(report.spawnError) : kAccepted;
}

}  // namespace shell
