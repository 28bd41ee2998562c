// Who besides the runner and the system's administrators could change a file
// or folder: its owner, or anyone its access list lets write it, delete it or
// change its permissions; for the folders above it, anyone who may delete or
// rename what they hold.

#include <windows.h>
#include <aclapi.h>
#include <sddl.h>

#include <string>
#include <vector>

#include "os/JournalFiles.h"
#include "os/win32/WideText.h"

namespace fsys {

namespace {

// The rights that let someone change the entry itself.
constexpr DWORD kChangeRights = FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_WRITE_EA | DELETE | WRITE_DAC |
                                WRITE_OWNER | GENERIC_WRITE | GENERIC_ALL | FILE_DELETE_CHILD;
// The rights on a folder above that let someone rename or delete what it holds.
constexpr DWORD kAboveRights = DELETE | WRITE_DAC | WRITE_OWNER | GENERIC_ALL | FILE_DELETE_CHILD;

class TLocalFree {
 public:
  explicit TLocalFree(void* memory) : memory_(memory) {}
  ~TLocalFree() { ::LocalFree(memory_); }
  TLocalFree(const TLocalFree&) = delete;
  TLocalFree& operator=(const TLocalFree&) = delete;

 private:
  void* memory_;
};

std::vector<char> RunnerSid() {
  std::vector<char> buffer;
  HANDLE token = nullptr;
  if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, &token)) return buffer;
  DWORD size = 0;
  ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
  buffer.resize(size);
  if (!size || !::GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) buffer.clear();
  ::CloseHandle(token);
  return buffer;
}

bool IsWellKnown(PSID sid, WELL_KNOWN_SID_TYPE type) { return ::IsWellKnownSid(sid, type) != FALSE; }

bool Trusted(PSID sid, PSID runner) {
  if (runner && ::EqualSid(sid, runner)) return true;
  if (IsWellKnown(sid, WinBuiltinAdministratorsSid) || IsWellKnown(sid, WinLocalSystemSid) ||
      IsWellKnown(sid, WinCreatorOwnerSid))
    return true;
  // NT SERVICE\TrustedInstaller, which owns the system's own files.
  LPWSTR text = nullptr;
  if (!::ConvertSidToStringSidW(sid, &text)) return false;
  TLocalFree free(text);
  return std::wstring(text) == L"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464";
}

std::string NameOf(PSID sid) {
  wchar_t name[256], domain[256];
  DWORD nameSize = 256, domainSize = 256;
  SID_NAME_USE use;
  if (::LookupAccountSidW(nullptr, sid, name, &nameSize, domain, &domainSize, &use))
    return win32::Utf8FromWide(domainSize ? std::wstring(domain) + L"\\" + name : std::wstring(name));
  LPWSTR text = nullptr;
  if (!::ConvertSidToStringSidW(sid, &text)) return "an unknown account";
  TLocalFree free(text);
  return win32::Utf8FromWide(text);
}

std::string OthersOn(const std::string& native, bool above, PSID runner) {
  PSID owner = nullptr;
  PACL dacl = nullptr;
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  std::wstring wide = win32::WideFromUtf8(native);
  if (::GetNamedSecurityInfoW(wide.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                              &owner, nullptr, &dacl, nullptr, &descriptor) != ERROR_SUCCESS)
    return "";
  TLocalFree free(descriptor);
  if (owner && !Trusted(owner, runner)) return NameOf(owner) + " (the owner of " + native + ")";
  if (!dacl) return "everyone (" + native + " has no access list)";
  DWORD rights = above ? kAboveRights : kChangeRights;
  for (DWORD i = 0; i < dacl->AceCount; ++i) {
    void* entry = nullptr;
    if (!::GetAce(dacl, i, &entry)) continue;
    auto* header = static_cast<ACE_HEADER*>(entry);
    if (header->AceType != ACCESS_ALLOWED_ACE_TYPE || (header->AceFlags & INHERIT_ONLY_ACE)) continue;
    auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(entry);
    PSID sid = &allowed->SidStart;
    if ((allowed->Mask & rights) && !Trusted(sid, runner))
      return NameOf(sid) + " (" + native + (above ? " lets it delete or rename entries)" : " lets it write)");
  }
  return "";
}

}  // namespace

std::string OthersWhoCanChange(const std::string& native) {
  std::vector<char> token = RunnerSid();
  PSID runner = token.empty() ? nullptr : reinterpret_cast<TOKEN_USER*>(token.data())->User.Sid;
  std::string name = native;
  for (bool above = false;; above = true) {
    std::string who = OthersOn(name, above, runner);
    if (!who.empty()) return who;
    std::string folder, last;
    SplitNativeName(name, folder, last);
    if (last.empty() || folder == name || folder == ".") return "";
    name = folder;
  }
}

}  // namespace fsys
