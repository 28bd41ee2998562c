#pragma once
// The system's own dialogs: the message box and the open-file dialog.

#include <windows.h>

#include <string>

namespace win32ui {

enum class TMessageIcon { None, Stop };

// A modal message box with one OK button over the owner (which may be null).
void RunMessageBox(HWND owner, const std::string& caption, const std::string& text, TMessageIcon icon);

// The script's filter "Description|*.a;*.b|Other|*.*", read by the one
// filter reading (ui/FileFilter.h), as the open-file dialog takes it: pairs
// of texts, each ended by a NUL, the list ended by one more. An empty result
// means no filter (every file shows).
std::wstring OpenFileFilter(const std::string& filter);

// The system's open-file dialog, opened in initialDir; the current directory
// is left as it was. True with the chosen file's full name when confirmed.
bool RunOpenFileDialog(HWND owner, const std::string& initialDir, const std::string& filter, std::string& chosen);

}  // namespace win32ui
