/*
 * Finds out whether other programs hold a file, and retries operations they refuse. RetryWhileHeld
 * runs the caller's attempt and classifies each failure through fsys::ClassifyRefusal. It sleeps
 * the fsys::HeldFileWaits between rounds and ends in a rights error, a held-file error or a plain
 * false. FileIsHeld decides whether an access denied comes from a holder. ProgramsHolding names
 * the holders for the final message, through Restart Manager functions looked up once and shared
 * by every later call.
 */
#include "os/win32/HeldFiles.h"

#include <windows.h>
#include <restartmanager.h>

#include "base/ScriptError.h"
#include "os/FileRefusals.h"
#include "os/win32/Handle.h"
#include "os/win32/ScriptNames.h"
#include "os/win32/WideText.h"

namespace win32 {
namespace {

// The Restart Manager's library is loaded when first needed: a program that
// never meets a held file never loads it, and a system without it only loses
// the holders' names.
struct TRestartManager {
  using StartSession = DWORD(WINAPI*)(DWORD*, DWORD, WCHAR*);
  using RegisterResources = DWORD(WINAPI*)(DWORD, UINT, LPCWSTR*, UINT, RM_UNIQUE_PROCESS*, UINT, LPCWSTR*);
  using GetList = DWORD(WINAPI*)(DWORD, UINT*, UINT*, RM_PROCESS_INFO*, DWORD*);
  using EndSession = DWORD(WINAPI*)(DWORD);
  // Each pointer stays null unless the library loads and exports that function; usable() requires
  // all four.
  StartSession start = nullptr;
  RegisterResources add = nullptr;
  GetList list = nullptr;
  EndSession end = nullptr;
  TRestartManager() {
    // The library handle is never freed, so the function pointers stay valid for the life of the
    // program.
    HMODULE library = ::LoadLibraryExW(L"rstrtmgr.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32);
    if (!library) return;
    start = reinterpret_cast<StartSession>(reinterpret_cast<void*>(::GetProcAddress(library, "RmStartSession")));
    add = reinterpret_cast<RegisterResources>(reinterpret_cast<void*>(::GetProcAddress(library, "RmRegisterResources")));
    list = reinterpret_cast<GetList>(reinterpret_cast<void*>(::GetProcAddress(library, "RmGetList")));
    end = reinterpret_cast<EndSession>(reinterpret_cast<void*>(::GetProcAddress(library, "RmEndSession")));
  }
  bool usable() const { return start && add && list && end; }
};

const TRestartManager& RestartManager() {
  // A function-local static: the library is looked up once, on the first call, and C++ makes that
  // initialization thread-safe.
  static const TRestartManager manager;
  return manager;
}

}  // namespace

std::vector<std::string> ProgramsHolding(const std::wstring& file) {
  std::vector<std::string> names;
  const TRestartManager& rm = RestartManager();
  if (!rm.usable()) return names;
  DWORD session = 0;
  // Room for the session key plus its terminating null; the key itself is not used afterwards.
  WCHAR key[CCH_RM_SESSION_KEY + 1] = {};
  if (rm.start(&session, 0, key) != ERROR_SUCCESS) return names;
  LPCWSTR files[] = {file.c_str()};
  if (rm.add(session, 1, files, 0, nullptr, 0, nullptr) == ERROR_SUCCESS) {
    // Starts with room for 4 entries. On ERROR_MORE_DATA the vector grows to the reported need
    // plus 2, so a holder that appears between calls still fits. For example, 7 holders: the first
    // call reports needed = 7, the vector becomes 9 long, and the second call fills it.
    std::vector<RM_PROCESS_INFO> found(4);
    for (int round = 0; round < 3; ++round) {
      UINT needed = 0, count = static_cast<UINT>(found.size());
      DWORD reasons = 0;
      DWORD status = rm.list(session, &needed, &count, found.data(), &reasons);
      if (status == ERROR_MORE_DATA) {
        found.resize(needed + 2);
        continue;
      }
      if (status == ERROR_SUCCESS)
        for (UINT i = 0; i < count && i < found.size(); ++i) {
          std::string name = Narrow(found[i].strAppName);
          // Holders without an application name are left out rather than listed as empty.
          if (!name.empty()) names.push_back(name);
        }
      // Success or any other error ends the loop; three ERROR_MORE_DATA answers in a row also end
      // it, with no names.
      break;
    }
  }
  // Reached whenever a session was started, even when registering the file failed.
  rm.end(session);
  return names;
}

bool RunningElevated() {
  HANDLE raw = nullptr;
  // A token that cannot be opened or queried counts as not elevated.
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &raw)) return false;
  THandle token(raw);
  TOKEN_ELEVATION elevation{};
  DWORD size = 0;
  if (!::GetTokenInformation(token.get(), TokenElevation, &elevation, sizeof elevation, &size)) return false;
  return elevation.TokenIsElevated != 0;
}

bool FileIsHeld(const std::wstring& file) {
  // Only DELETE access is asked, with every sharing allowed, so a sharing or lock violation means
  // another handle refuses deletion. Backup semantics lets a folder be probed too.
  THandle probe(::CreateFileW(file.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
  // Nothing blocks the open; the probe handle closes as it leaves scope.
  if (probe.valid()) return false;
  DWORD error = ::GetLastError();
  // For other errors the Restart Manager decides: the file counts as held only if it names at
  // least one holder.
  return error == ERROR_SHARING_VIOLATION || error == ERROR_LOCK_VIOLATION || !ProgramsHolding(file).empty();
}

bool RetryWhileHeld(const std::wstring& file, bool accessDeniedMayBeHeld, const std::function<bool()>& attempt) {
  const std::vector<int>& waits = fsys::HeldFileWaits();
  // With N waits there are N+1 attempts; round is the index of the next wait to sleep.
  for (size_t round = 0;; ++round) {
    if (attempt()) return true;
    // Read at once, before FileIsHeld or ProgramsHolding can overwrite it; it is restored before
    // the plain false return.
    DWORD error = ::GetLastError();
    // For a plain open, an access denied is a lack of rights, never a holder, so it fails at once
    // without probing.
    if (error == ERROR_ACCESS_DENIED && !accessDeniedMayBeHeld) return false;
    // A refused replace is a holder unless the target refuses us itself.
    bool held = error == ERROR_ACCESS_DENIED && FileIsHeld(file);
    bool refuses = error == ERROR_ACCESS_DENIED && !held;
    fsys::TRefusal cause = fsys::ClassifyRefusal(static_cast<int>(error), held, refuses);
    if (cause == fsys::TRefusal::kRights) {
      // An empty text raises nothing; the refusal then falls through to the false return below.
      std::string text = fsys::RightsText("The file " + Narrow(file), RunningElevated());
      if (!text.empty()) throw ScriptError(text);
    }
    if (cause != fsys::TRefusal::kHeld) {
      ::SetLastError(error);
      return false;
    }
    // True only after every wait has been slept. For example, with 3 waits, attempts run at rounds
    // 0 to 3 and the error is raised after the fourth fails.
    if (round == waits.size()) throw ScriptError(fsys::HeldFileText(Narrow(file), ProgramsHolding(file)));
    ::Sleep(static_cast<DWORD>(waits[round]));
  }
}

}  // namespace win32
