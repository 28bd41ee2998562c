/*
 * A modal open-file dialog in Windows-1250 terms. The start folder is chosen from the given
 * directory, and Navigate lists it with folders first and files filtered by the chosen type.
 * Callbacks on the path field, the up button, the type choice and the list all lead back to
 * Navigate or Accept. Accept either enters a folder or records the file and hides the window,
 * which ends RunModal inside Run. Run then reports whether a file was confirmed and returns its
 * path converted back to Windows-1250.
 */
#include "desktop/fltk/FltkOpenFileDialog.h"

#include <FL/Fl.H>
#include <FL/Fl_Button.H>
#include <FL/Fl_Choice.H>
#include <FL/Fl_Double_Window.H>
#include <FL/Fl_Hold_Browser.H>
#include <FL/Fl_Input.H>
#include <FL/Fl_Return_Button.H>
#include <FL/filename.H>

#include <algorithm>
#include <filesystem>
#include <system_error>
#include <vector>

#include "base/CodePage.h"
#include "ui/FileFilter.h"
#include "desktop/fltk/FltkDialogs.h"
#include "os/FileSystem.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 580;
constexpr int kHeight = 400;
constexpr int kLabelSpace = 120;
constexpr int kButtonWidth = 90;
constexpr int kRow = 25;

bool IsDirectory(const fs::path& path) {
  std::error_code error;
  return fs::is_directory(path, error);
}

fs::path Absolute(const fs::path& path) {
  std::error_code error;
  fs::path absolute = fs::absolute(path, error);
  // When the path cannot be made absolute, the given path is normalised as it is.
  return (error ? path : absolute).lexically_normal();
}

// The folder the dialog opens in: the given one, else its nearest existing
// parent, else the current directory.
fs::path StartFolder(const std::string& initialDir) {
  if (!initialDir.empty()) {
    fs::path folder = Absolute(fsys::NativePath(initialDir));
    for (;;) {
      if (IsDirectory(folder)) return folder;
      fs::path parent = folder.parent_path();
      // The climb stops at the root, whose parent is itself, or at an empty parent; the current
      // directory is used instead.
      if (parent == folder || parent.empty()) break;
      folder = parent;
    }
  }
  return Absolute(fs::current_path());
}

class TOpenFileDialog {
 public:
  explicit TOpenFileDialog(const std::string& filter)
      : filters_(ParseFileFilter(filter)),
        window_(kWidth, kHeight),
        folderInput_(kLabelSpace, 10, kWidth - kLabelSpace - kButtonWidth - 20, kRow),
        upButton_(kWidth - kButtonWidth - 10, 10, kButtonWidth, kRow),
        list_(10, 45, kWidth - 20, kHeight - 45 - 85),
        nameInput_(kLabelSpace, kHeight - 75, kWidth - kLabelSpace - kButtonWidth - 20, kRow),
        okButton_(kWidth - kButtonWidth - 10, kHeight - 75, kButtonWidth, kRow),
        filterChoice_(kLabelSpace, kHeight - 40, kWidth - kLabelSpace - kButtonWidth - 20, kRow),
        cancelButton_(kWidth - kButtonWidth - 10, kHeight - 40, kButtonWidth, kRow) {
    window_.end();
    window_.resizable(list_);
    window_.size_range(kWidth / 2 + 120, kHeight / 2 + 60);
    SetLabel(window_, "Otev\xF8\xEDt");
    SetLabel(folderInput_, "Slo\x9Eka:");
    SetLabel(upButton_, "Nahoru");
    SetLabel(nameInput_, "N\xE1zev souboru:");
    SetLabel(okButton_, "Otev\xF8\xEDt");
    SetLabel(filterChoice_, "Typ soubor\xF9:");
    SetLabel(cancelButton_, "Storno");

    // Without any parsed filter one entry is added, so the choice has an item and Navigate always
    // has an element to index.
    if (filters_.empty()) filters_.push_back({"V\x9A" "echny soubory", {}});
    for (const TFileFilterEntry& entry : filters_) {
      // Added empty, then named, so "/" in a description makes no sub-menu.
      int index = filterChoice_.add("x");
      filterChoice_.replace(index, FltkLiteralLabel(entry.Description).c_str());
    }
    filterChoice_.value(0);
    // 0 turns off the browser's formatting prefix, so a name starting with "@" shows as it is.
    list_.format_char(0);

    // Closing the window counts as cancelling, and confirmed_ stays false.
    window_.callback(Cancel, this);
    cancelButton_.callback(Cancel, this);
    okButton_.callback(Confirm, this);
    upButton_.callback(Up, this);
    // Enter in the path field navigates even when the text has not changed.
    folderInput_.when(FL_WHEN_ENTER_KEY_ALWAYS);
    folderInput_.callback(FolderTyped, this);
    filterChoice_.callback(FilterChosen, this);
    // The callback fires on every click, including on the selected line, and on Enter, so
    // ListClicked can detect a double click or Enter.
    list_.when(FL_WHEN_CHANGED | FL_WHEN_NOT_CHANGED | FL_WHEN_ENTER_KEY_ALWAYS);
    list_.callback(ListClicked, this);
  }

  bool Run(const std::string& initialDir, std::string& chosen) {
    // The list is filled before showing; if the start folder cannot be read, the list stays empty.
    Navigate(StartFolder(initialDir));
    nameInput_.take_focus();
    RunModal(window_);
    if (!confirmed_) return false;
    // chosen_ is native, so it is converted back to the script's code page.
    chosen = codepage::Utf8ToCp1250(chosen_.string());
    return true;
  }

 private:
  struct TEntry {
    std::string name;  // native, without a trailing "/"
    bool isFolder = false;
  };

  static void SetLabel(Fl_Widget& widget, const char* cp1250) {
    widget.copy_label(codepage::Cp1250ToUtf8(cp1250).c_str());
  }

  // Lists a folder; stays where it was when the folder cannot be read.
  bool Navigate(const fs::path& target) {
    fs::path folder = Absolute(target);
    dirent** names = nullptr;
    // The toolkit's listing puts a trailing "/" on folders and returns a negative count when the
    // folder cannot be read.
    int count = fl_filename_list(folder.c_str(), &names, fl_casenumericsort);
    if (count < 0) {
      // The path field goes back to the folder still shown, undoing what was typed.
      folderInput_.value(folder_.c_str());
      return false;
    }
    std::vector<TEntry> folders, files;
    // ".." is offered everywhere except at the root.
    if (folder != folder.root_path()) folders.push_back({"..", true});
    // The choice reports -1 when nothing is chosen, so the first filter is used then.
    const TFileFilterEntry& filter = filters_[static_cast<size_t>(std::max(filterChoice_.value(), 0))];
    for (int i = 0; i < count; ++i) {
      std::string name = names[i]->d_name;
      bool isFolder = !name.empty() && name.back() == '/';
      if (isFolder) name.pop_back();
      // Hidden entries stay hidden, as the system's dialog shows them.
      if (name.empty() || name[0] == '.') continue;
      if (isFolder) {
        folders.push_back({name, true});
      } else if (FileFilterMatches(filter, codepage::Utf8ToCp1250(name))) {
        files.push_back({name, false});
      }
    }
    fl_filename_free_list(&names, count);

    folder_ = folder;
    folderInput_.value(folder_.c_str());
    entries_ = std::move(folders);
    entries_.insert(entries_.end(), files.begin(), files.end());
    list_.clear();
    // Folders appear in brackets; entries_ keeps the same order as the list lines, so line n is
    // entries_[n - 1].
    for (const TEntry& entry : entries_) list_.add((entry.isFolder ? "[" + entry.name + "]" : entry.name).c_str());
    return true;
  }

  void Accept(const fs::path& typed) {
    // A relative name is taken relative to the folder shown.
    fs::path path = Absolute(typed.is_absolute() ? typed : folder_ / typed);
    if (IsDirectory(path)) {
      // A typed folder is entered and the name field cleared, and the dialog stays open. If the
      // folder cannot be listed, the name remains.
      if (Navigate(path)) nameInput_.value("");
      return;
    }
    chosen_ = path;
    confirmed_ = true;
    window_.hide();
  }

  static TOpenFileDialog& Self(void* data) { return *static_cast<TOpenFileDialog*>(data); }

  static void Cancel(Fl_Widget*, void* data) { Self(data).window_.hide(); }
  static void Confirm(Fl_Widget*, void* data) {
    TOpenFileDialog& self = Self(data);
    std::string typed = self.nameInput_.value();
    // OK with an empty name does nothing.
    if (!typed.empty()) self.Accept(typed);
  }
  static void Up(Fl_Widget*, void* data) {
    TOpenFileDialog& self = Self(data);
    // At the root the parent is the root itself, so the listing is simply shown again.
    self.Navigate(self.folder_.parent_path());
  }
  static void FolderTyped(Fl_Widget*, void* data) {
    TOpenFileDialog& self = Self(data);
    self.Navigate(self.folderInput_.value());
  }
  static void FilterChosen(Fl_Widget*, void* data) {
    TOpenFileDialog& self = Self(data);
    self.Navigate(self.folder_);
  }
  static void ListClicked(Fl_Widget*, void* data) {
    TOpenFileDialog& self = Self(data);
    int line = self.list_.value();
    // Browser lines count from 1, and 0 means no selection, which is ignored.
    if (line < 1 || line > static_cast<int>(self.entries_.size())) return;
    // A copy, because Navigate inside Accept or below replaces entries_.
    const TEntry entry = self.entries_[static_cast<size_t>(line - 1)];
    // A double click (clicks above 0) or Enter opens the entry; a single click only selects it.
    bool open = Fl::event_clicks() > 0 ||
                (Fl::event() == FL_KEYBOARD && (Fl::event_key() == FL_Enter || Fl::event_key() == FL_KP_Enter));
    if (entry.isFolder) {
      if (open) {
        // The click count is reset so that the first click in the new listing is not taken as a
        // double click.
        Fl::event_clicks(0);
        self.Navigate(self.folder_ / entry.name);
      }
      return;
    }
    // A file's name goes into the name field on any click, so OK then accepts it.
    self.nameInput_.value(entry.name.c_str());
    if (open) self.Accept(entry.name);
  }

  std::vector<TFileFilterEntry> filters_;
  Fl_Double_Window window_;
  Fl_Input folderInput_;
  Fl_Button upButton_;
  Fl_Hold_Browser list_;
  Fl_Input nameInput_;
  Fl_Return_Button okButton_;
  Fl_Choice filterChoice_;
  Fl_Button cancelButton_;

  fs::path folder_;
  std::vector<TEntry> entries_;
  fs::path chosen_;
  bool confirmed_ = false;
};

}  // namespace

bool RunFltkOpenFileDialog(const std::string& initialDir, const std::string& filter, std::string& chosen) {
  // The dialog lives on the stack for one run; its widgets go when it returns.
  TOpenFileDialog dialog(filter);
  return dialog.Run(initialDir, chosen);
}
