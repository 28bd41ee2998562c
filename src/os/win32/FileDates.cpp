// A file's last-write time through the system's own conversion between
// universal and local time (the summer-time rules of the date in question).

#include "os/FileDates.h"

#include <windows.h>

#include "os/win32/WideText.h"

namespace fsys {

namespace {

constexpr int64_t kTicksPerSecond = 10'000'000;  // FILETIME counts 100 ns

int64_t Ticks(const FILETIME& t) { return static_cast<int64_t>(uint64_t{t.dwHighDateTime} << 32 | t.dwLowDateTime); }

FILETIME FromTicks(int64_t ticks) {
  FILETIME t;
  t.dwLowDateTime = static_cast<DWORD>(static_cast<uint64_t>(ticks));
  t.dwHighDateTime = static_cast<DWORD>(static_cast<uint64_t>(ticks) >> 32);
  return t;
}

bool ToLocalParts(int64_t utcTicks, regional::TDateTimeParts& p) {
  FILETIME utc = FromTicks(utcTicks);
  SYSTEMTIME u, l;
  if (!::FileTimeToSystemTime(&utc, &u) || !::SystemTimeToTzSpecificLocalTime(nullptr, &u, &l)) return false;
  p.year = l.wYear;
  p.month = l.wMonth;
  p.day = l.wDay;
  p.hour = l.wHour;
  p.minute = l.wMinute;
  p.second = l.wSecond;
  return true;
}

bool SameParts(const regional::TDateTimeParts& a, const regional::TDateTimeParts& b) {
  return a.year == b.year && a.month == b.month && a.day == b.day && a.hour == b.hour && a.minute == b.minute &&
         a.second == b.second;
}

// The moment a local time names. A time that occurs twice (the hour repeated
// when summer time ends) is the earlier moment; the system alone would take
// the later one.
bool MomentOf(const regional::TDateTimeParts& p, int64_t& utcTicks) {
  SYSTEMTIME l{};
  l.wYear = static_cast<WORD>(p.year);
  l.wMonth = static_cast<WORD>(p.month);
  l.wDay = static_cast<WORD>(p.day);
  l.wHour = static_cast<WORD>(p.hour);
  l.wMinute = static_cast<WORD>(p.minute);
  l.wSecond = static_cast<WORD>(p.second);
  SYSTEMTIME u;
  FILETIME f;
  if (!::TzSpecificLocalTimeToSystemTime(nullptr, &l, &u) || !::SystemTimeToFileTime(&u, &f)) return false;
  utcTicks = Ticks(f);
  for (int64_t earlier : {3600 * kTicksPerSecond, 1800 * kTicksPerSecond}) {
    regional::TDateTimeParts shown;
    if (utcTicks >= earlier && ToLocalParts(utcTicks - earlier, shown) && SameParts(shown, p)) {
      utcTicks -= earlier;
      break;
    }
  }
  return true;
}

}  // namespace

std::unique_ptr<TDatedFile> TDatedFile::Open(std::string_view ansiPath, bool forWriting) {
  if (ansiPath.empty()) return nullptr;
  std::wstring path = win32::WidePath(ansiPath);
  DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return nullptr;
  // Windows would let the dates of a read-only file change; the scripts may not.
  if (forWriting && (attributes & FILE_ATTRIBUTE_READONLY)) return nullptr;
  HANDLE h = ::CreateFileW(path.c_str(), forWriting ? FILE_WRITE_ATTRIBUTES : FILE_READ_ATTRIBUTES,
                           FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) return nullptr;
  if (::GetFileType(h) != FILE_TYPE_DISK) {
    ::CloseHandle(h);
    return nullptr;
  }
  return std::unique_ptr<TDatedFile>(new TDatedFile(h));
}

std::unique_ptr<TDatedFile> TDatedFile::OpenForReading(std::string_view ansiPath) {
  return Open(ansiPath, false);
}
std::unique_ptr<TDatedFile> TDatedFile::OpenForWriting(std::string_view ansiPath) {
  return Open(ansiPath, true);
}

TDatedFile::~TDatedFile() { ::CloseHandle(handle_); }

bool TDatedFile::LastWriteTime(regional::TDateTimeParts& local) const {
  FILETIME written;
  if (!::GetFileTime(handle_, nullptr, nullptr, &written)) return false;
  int64_t ticks = Ticks(written);
  return ToLocalParts(ticks - ticks % kTicksPerSecond, local);
}

bool TDatedFile::SetLastWriteTime(const regional::TDateTimeParts& local) {
  int64_t ticks;
  if (!MomentOf(local, ticks)) return false;
  FILETIME written = FromTicks(ticks);
  return ::SetFileTime(handle_, nullptr, nullptr, &written) != 0;
}

}  // namespace fsys
