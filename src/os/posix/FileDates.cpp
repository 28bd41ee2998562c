/*
 * Reads and sets a regular file's last-write time as local date and time parts, in the zone the C
 * library's conversions follow. Reading turns the modification seconds into parts through
 * localtime_r. Writing turns parts back into one moment, picking among the readings a local time
 * can have, and changes only the modification time.
 */
#include "os/FileDates.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <ctime>
#include <optional>

#include "os/FileSystem.h"

namespace fsys {
namespace {

std::tm ToTm(const regional::TDateTimeParts& p, int isDst) {
  std::tm t{};
  t.tm_year = p.year - 1900;
  t.tm_mon = p.month - 1;
  t.tm_mday = p.day;
  t.tm_hour = p.hour;
  t.tm_min = p.minute;
  t.tm_sec = p.second;
  t.tm_isdst = isDst;
  return t;
}

bool ShowsAs(std::time_t moment, const regional::TDateTimeParts& p) {
  std::tm local{};
  if (!::localtime_r(&moment, &local)) return false;
  return local.tm_year == p.year - 1900 && local.tm_mon == p.month - 1 && local.tm_mday == p.day &&
         local.tm_hour == p.hour && local.tm_min == p.minute && local.tm_sec == p.second;
}

// The moment a local time names: of two (summer time ending) the earlier;
// of none (the hour skipped when summer time starts) the one the C library
// moves it to.
std::optional<std::time_t> MomentOf(const regional::TDateTimeParts& p) {
  std::optional<std::time_t> best;
  // Tries standard time, then summer time. On the day summer time ends, 2:30 shows as itself under
  // both, and the earlier moment wins.
  for (int isDst : {0, 1}) {
    std::tm t = ToTm(p, isDst);
    std::time_t moment = std::mktime(&t);
    // ShowsAs rejects a moment that mktime shifted because the isDst guess was wrong for that
    // date.
    if (ShowsAs(moment, p) && (!best || moment < *best)) best = moment;
  }
  if (best) return best;
  std::tm t = ToTm(p, -1);
  std::time_t moment = std::mktime(&t);
  if (moment == static_cast<std::time_t>(-1)) return std::nullopt;
  return moment;
}

}  // namespace

std::unique_ptr<TDatedFile> TDatedFile::Open(std::string_view cp1250Path, bool forWriting) {
  if (cp1250Path.empty()) return nullptr;
  // O_NONBLOCK keeps the open from waiting on a FIFO or a device, and the fstat check then refuses
  // anything but a regular file.
  int fd = ::open(NativePath(cp1250Path).c_str(), (forWriting ? O_WRONLY : O_RDONLY) | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return nullptr;
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return nullptr;
  }
  return std::unique_ptr<TDatedFile>(new TDatedFile(fd));
}

std::unique_ptr<TDatedFile> TDatedFile::OpenForReading(std::string_view cp1250Path) { return Open(cp1250Path, false); }

std::unique_ptr<TDatedFile> TDatedFile::OpenForWriting(std::string_view cp1250Path) { return Open(cp1250Path, true); }

TDatedFile::~TDatedFile() { ::close(handle_); }

bool TDatedFile::LastWriteTime(regional::TDateTimeParts& local) const {
  struct stat st;
  if (::fstat(handle_, &st) != 0) return false;
  // Only whole seconds are read; the nanoseconds are dropped.
  std::time_t moment = st.st_mtim.tv_sec;
  std::tm t{};
  if (!::localtime_r(&moment, &t)) return false;
  local.year = t.tm_year + 1900;
  local.month = t.tm_mon + 1;
  local.day = t.tm_mday;
  local.hour = t.tm_hour;
  local.minute = t.tm_min;
  local.second = t.tm_sec;
  return true;
}

bool TDatedFile::SetLastWriteTime(const regional::TDateTimeParts& local) {
  std::optional<std::time_t> moment = MomentOf(local);
  if (!moment) return false;
  // UTIME_OMIT leaves the access time as it is; the new modification time has no fraction of a
  // second.
  const struct timespec times[2] = {{0, UTIME_OMIT}, {*moment, 0}};
  return ::futimens(handle_, times) == 0;
}

}  // namespace fsys
