#include "desktop/win32/Win32Dialogs.h"

#include <commdlg.h>

#include <algorithm>
#include <vector>

#include "desktop/win32/ScreenText.h"
#include "os/FileSystem.h"
#include "ui/FileFilter.h"

namespace win32ui {

void RunMessageBox(HWND owner, const std::string& caption, const std::string& text, TMessageIcon icon) {
  UINT style = MB_OK | MB_SETFOREGROUND | (icon == TMessageIcon::Stop ? MB_ICONSTOP : 0u);
  // Without a window of its own the box still keeps the program's other windows waiting.
  if (!owner) style |= MB_TASKMODAL;
  ::MessageBoxW(owner, Widen(text).c_str(), Widen(caption).c_str(), style);
}

std::wstring OpenFileFilter(const std::string& filter) {
  std::wstring result;
  for (const TFileFilterEntry& entry : ParseFileFilter(filter)) {
    result += Widen(entry.Description);
    result += L'\0';
    for (size_t i = 0; i < entry.Patterns.size(); ++i) {
      if (i > 0) result += L';';
      result += Widen(entry.Patterns[i]);
    }
    result += L'\0';
  }
  if (!result.empty()) result += L'\0';
  return result;
}

bool RunOpenFileDialog(HWND owner, const std::string& initialDir, const std::string& filter, std::string& chosen) {
  const std::wstring filterText = OpenFileFilter(filter);
  std::wstring folder = Widen(initialDir);
  std::replace(folder.begin(), folder.end(), L'/', L'\\');
  std::vector<wchar_t> name(32768, L'\0');
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = filterText.empty() ? nullptr : filterText.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = name.data();
  dialog.nMaxFile = static_cast<DWORD>(name.size());
  dialog.lpstrInitialDir = folder.empty() ? nullptr : folder.c_str();
  // A name that does not exist is accepted, as a script may ask for a file
  // it will create; the dialog never moves the program's current directory.
  dialog.Flags = OFN_EXPLORER | OFN_NOCHANGEDIR | OFN_HIDEREADONLY | OFN_ENABLESIZING;
  if (!::GetOpenFileNameW(&dialog)) return false;
  // A name with letters the scripts' code page lacks is never narrowed with
  // "?" for them: it comes by its short form, or raises an error naming it.
  const std::wstring answer(name.data());
  int size = ::WideCharToMultiByte(CP_UTF8, 0, answer.data(), static_cast<int>(answer.size()), nullptr, 0, nullptr, nullptr);
  std::string native(static_cast<size_t>(std::max(size, 0)), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, answer.data(), static_cast<int>(answer.size()), native.data(), size, nullptr, nullptr);
  chosen = fsys::ScriptNameOfNative(native);
  return true;
}

}  // namespace win32ui
