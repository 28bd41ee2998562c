// setup-console: the installer's start-up without a window. It runs Rules.txt
// exactly as the windowed program does, writes every dialog to standard
// output, answers questions from the command line, and prints the window's
// final state.


#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/ProgramStores.h"
#include "app/ProgramVersion.h"
#include "base/CodePage.h"
#include "base/ScriptError.h"
#include "base/Text.h"
#include "check/ScriptChecker.h"
#include "commands/ScriptCommands.h"
#include "desktop/console/ConsoleAskDialog.h"
#include "desktop/console/ConsoleCheckReport.h"
#include "desktop/console/ConsoleDesktop.h"
#include "desktop/console/ConsoleOptions.h"
#include "desktop/console/ConsoleProgress.h"
#include "desktop/console/ConsoleTrace.h"
#include "engine/CommandParser.h"
#include "engine/Startup.h"
#include "journal/JournalUndo.h"
#include "os/JournalFiles.h"
#include "os/FileSystem.h"
#include "os/SystemServices.h"
#include "ui/GraphicButton.h"
#include "ui/MainForm.h"

#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include "os/win32/WideText.h"
#else
#include <unistd.h>
#endif

namespace {

// Printed as is by --help, which RunConsole answers before --version and before any parse error;
// the options and exit statuses it describes are set by ParseConsoleOptions and the functions
// below.
const char kUsage[] =
    "Usage: setup-console [options] [DIR]\n"
    "\n"
    "Runs the installation script Rules.txt of DIR (default: the current folder)\n"
    "without a window: DIR is made current, Rules.txt is loaded, its [Init]\n"
    "section runs and the window is refreshed, exactly as the windowed installer\n"
    "does. Every message and error is written to standard output as it happens;\n"
    "at the end the window's state is printed.\n"
    "\n"
    "Options:\n"
    "  --json            one JSON object per line (event, caption, text, ...)\n"
    "  --answer TEXT     answers the next question, in the order they are asked;\n"
    "                    repeatable. A file or folder question takes the chosen\n"
    "                    file's full name; an empty TEXT cancels. A question with\n"
    "                    no answer left counts as cancelled.\n"
    "                    An ask dialog (ASK4VARS) takes:\n"
    "                      ok                 confirm with the texts unchanged\n"
    "                      ok:NAME=TEXT       type TEXT into the box(es) of variable\n"
    "                                         NAME (any letter case), then confirm\n"
    "                      ok:N=A;M=B         several boxes, typed in order\n"
    "                      ok:#K=TEXT         box number K (from 1) instead of a name\n"
    "                      cancel (or empty)  cancel the dialog\n"
    "                    NAME ends at the first =; TEXT runs to the next lone ;\n"
    "                    (write ;; for a ; inside it) and is taken as given,\n"
    "                    = and blanks included. A box whose name holds = or ;\n"
    "                    is given by its number. An answer that is none of\n"
    "                    these, or names no box of the dialog, stops the run\n"
    "                    with exit status 2.\n"
    "  --click SECTION   after start-up, click the first image button that runs\n"
    "                    SECTION; repeatable, clicks happen in order\n"
    "  --undo JOURNAL    undo every change the install journal JOURNAL recorded,\n"
    "                    newest first, instead of running Rules.txt; a change\n"
    "                    made again since (by another add-on or the player) is\n"
    "                    left as it is and reported\n"
    "  --force           with --undo: undo such changes too\n"
    "  --trust           with --undo: undo a journal that others than you (and the\n"
    "                    administrators) could have changed; without it such a\n"
    "                    journal is refused, naming who could change it\n"
    "  --trace           before each script line runs, show its section, number,\n"
    "                    text and (where it holds ${...}) its expanded text; show\n"
    "                    a warning for each failure a command ignores (RM of a\n"
    "                    missing file, a registry key that is not there, ...);\n"
    "                    messages and errors name the line they came from\n"
    "  --check           run nothing: check Rules.txt and the files it names\n"
    "                    literally, and list each finding with file, line,\n"
    "                    section, severity (error or warning) and text. --click\n"
    "                    names sections to check for too. Exit status 0 when no\n"
    "                    error was found (warnings alone), 1 with errors.\n"
    "  --version         the program's version and the libraries built into it\n"
    "  --help            this text\n"
    "\n"
    "Exit status: 0 when no error was shown, 1 when at least one was, 2 for a\n"
    "bad command line. QUIT ends the run with the status so far. On a terminal\n"
    "(without --json) a progress line on standard error follows the progress bar.\n"
    "With --undo: 0 when everything was undone, 1 when something was left or\n"
    "the journal could not be undone.\n";

// Decides whether a progress line may be drawn on standard error. On Windows, a handle that is not
// a console fails GetConsoleMode and gives false. If control sequences are off, they are switched
// on here, and the answer is whether that worked; wmain saves the old mode first and restores it
// afterwards.
bool StandardErrorIsTerminal() {
#ifdef _WIN32
  // A console that shows the line's control sequences (Windows 10 on), set
  // to for the run. Not NUL, which the C library takes for a terminal.
  HANDLE error = ::GetStdHandle(STD_ERROR_HANDLE);
  DWORD mode = 0;
  if (!::GetConsoleMode(error, &mode)) return false;
  return (mode & ENABLE_VIRTUAL_TERMINAL_PROCESSING) ||
         ::SetConsoleMode(error, mode | ENABLE_VIRTUAL_TERMINAL_PROCESSING);
#else
  // Elsewhere, only whether stderr is a terminal counts; nothing is changed.
  return isatty(fileno(stderr)) != 0;
#endif
}

// Every command-line fault goes through here: one message on stderr naming the program and
// pointing to --help, and the status 2 that callers return at once.
int CommandLineError(const std::string& message) {
  std::fprintf(stderr, "setup-console: %s\n(see setup-console --help)\n", message.c_str());
  return 2;
}

// Gathers the window's final state as name/value pairs for one "state" event. Numbers go through
// Raw, as does the ready-made JSON button array, while the path and background are passed as plain
// text.
void PrintState(TMainForm& form, TConsoleOutput& out) {
  std::string background = form.BackgroundFile;
  std::vector<std::pair<std::string, std::string>> fields = {
      {"path", form.MainPath.Caption},
      {"background", background},
      {"width", TConsoleOutput::Raw(text::IntToStr(form.Width))},
      {"height", TConsoleOutput::Raw(text::IntToStr(form.Height))},
      {"progress", TConsoleOutput::Raw(text::IntToStr(form.MainProgressbar.Width))},
  };
  // With --json the buttons become one "buttons" field, built by hand as an array of objects; the
  // section name is escaped by JsonString. Without it, each button is its own field "button 1",
  // "button 2" and so on, and an empty section shows as "(none)".
  if (out.Json()) {
    std::string buttons = "[";
    for (size_t i = 0; i < form.Buttons.size(); ++i) {
      const TGraphicButton& b = *form.Buttons[i];
      // A comma goes before every object but the first, so two buttons give "[{...},{...}]".
      if (i) buttons += ",";
      buttons += text::Format("{\"left\":%d,\"top\":%d,\"width\":%d,\"height\":%d,\"section\":", b.Left, b.Top,
                              b.Width(), b.Height()) +
                 TConsoleOutput::JsonString(b.SectionName) + "}";
    }
    fields.push_back({"buttons", TConsoleOutput::Raw(buttons + "]")});
  } else {
    for (size_t i = 0; i < form.Buttons.size(); ++i) {
      const TGraphicButton& b = *form.Buttons[i];
      fields.push_back({text::Format("button %zu", i + 1),
                        text::Format("at %d,%d size %dx%d section ", b.Left, b.Top, b.Width(), b.Height()) +
                            (b.SectionName.empty() ? std::string("(none)") : b.SectionName)});
    }
  }
  // The form's caption and its info text become the event's caption and text; the gathered fields
  // follow.
  out.Event("state", form.Caption, form.MainInfo.Caption, fields);
}

// --undo: undoes a journal and reports what was left, one event each.
int UndoFromCommandLine(TSystemServices& services, const std::string& journal, const TUndoOptions& options,
                        TConsoleOutput& out) {
  const std::string caption = "Undo";
  try {
    // The full native name is what UndoJournal works on and what the nothing-to-undo message
    // names.
    std::string native = fsys::FullNativeName(journal);
    TUndoReport report = UndoJournal(services, native, options);
    // A journal with nothing in it counts as success. It gets zero counts plus a nothingToUndo
    // field that the ordinary summary never has.
    if (report.nothingToUndo) {
      out.Event("undo", caption, NothingToUndoMessage(native),
                {{"undone", TConsoleOutput::Raw("0")}, {"left", TConsoleOutput::Raw("0")},
                 {"journalRemoved", TConsoleOutput::Raw("false")}, {"nothingToUndo", TConsoleOutput::Raw("true")}});
      return 0;
    }
    // Notes come first, then one "left" event per change left alone with its place, and then the
    // summary.
    for (const std::string& note : report.notes) out.Event("note", caption, note);
    for (const TUndoLeft& left : report.left)
      out.Event("left", caption, left.reason, {{"place", left.place}});
    std::string summary = text::Format("%d changes undone", report.undone);
    // UndoLeftMessage is handed a report holding only the left list, so the summary reads, for
    // example, "3 changes undone; " followed by that message.
    if (!report.left.empty()) {
      TUndoReport leftOnly;
      leftOnly.left = report.left;
      summary += "; " + UndoLeftMessage(leftOnly);
    }
    out.Event("undo", caption, summary,
              {{"undone", TConsoleOutput::Raw(text::IntToStr(report.undone))},
               {"left", TConsoleOutput::Raw(text::IntToStr(static_cast<int>(report.left.size())))},
               {"journalRemoved", TConsoleOutput::Raw(report.journalRemoved ? "true" : "false")}});
    // Any change left over makes the status 1, even when the journal was otherwise undone.
    return report.left.empty() ? 0 : 1;
  } catch (const ScriptError& e) {
    out.Event("error", caption, e.Message());
    return 1;
  }
}

// --check: the add-on's folder is made current, as for a run, and nothing runs.
int CheckAddonIn(const std::vector<std::string>& positional, const std::vector<std::string>& clicks, bool json) {
  // positional[0] is the folder to check. Its name and the system's error text are converted from
  // Windows-1250 so the message is UTF-8 like the rest of the output.
  if (!positional.empty()) {
    int code = fsys::SetCurrentDir(positional[0]);
    if (code != 0)
      return CommandLineError("cannot open the folder " + codepage::Cp1250ToUtf8(positional[0]) + ": " +
                              codepage::Cp1250ToUtf8(text::IOErrorText(code)));
  }
  // The --click sections are handed over as further sections to check; nothing is clicked.
  TCheckResult result = CheckAddon(clicks);
  PrintCheckReport(result, json, stdout);
  return result.HasErrors() ? 1 : 0;
}

// The runner itself; args are the command line in UTF-8, args[0] the program.
int RunConsole(const std::vector<std::string>& args) {
  // Order matters: help, then version, then a parse error, then --check. A run with --check
  // returns before any stores, services or output objects are made.
  TConsoleOptions options = ParseConsoleOptions(args);
  if (options.help) {
    std::fputs(kUsage, stdout);
    return 0;
  }
  if (options.version) {
    std::fputs(ProgramVersionText("setup-console").c_str(), stdout);
    return 0;
  }
  if (!options.error.empty()) return CommandLineError(options.error);
  const bool json = options.json;
  const bool trace = options.trace;
  const std::vector<std::string>& clicks = options.clicks;
  const std::vector<std::string>& positional = options.positional;
  if (options.check) return CheckAddonIn(positional, clicks, json);

  TProgramStores stores;
  TRealSystemServices services;
  TConsoleOutput output(stdout, json);
  if (options.undoJournal) return UndoFromCommandLine(services, *options.undoJournal, options.undo, output);
  TConsoleDesktop desktop(output, std::move(options.answers));
  TConsoleTrace tracer(output);
  if (trace) desktop.SetTrace(&tracer);
  // A progress display exists only on a terminal without --json. Output and desktop receive a raw
  // pointer to it, while this unique_ptr owns it.
  std::unique_ptr<TConsoleProgress> progress;
  if (!json && StandardErrorIsTerminal()) {
    progress = std::make_unique<TConsoleProgress>(stderr);
    output.SetProgress(progress.get());
    desktop.SetProgress(progress.get());
  }
  // An empty argument list gives an empty program name to derive the title from.
  std::string title = ApplicationTitleFromProgram(args.empty() ? std::string() : args[0]);
  int status = 0;
  // An --answer that does not fit its question stops the run as a bad command line.
  try {
    // The form lives inside the try, so a TBadAnswer raised by any dialog, during start-up or
    // during a click, ends the run with status 2 and no state printout.
    TMainForm form(desktop, title);
    if (trace) form.SetObserver(&tracer);
    // HandleEvent's result decides whether clicks follow. When it is false, the loop below never
    // runs and only the state is printed.
    bool running =
        form.HandleEvent([&] {
          // The runner looks in its own folder never: authors start it where they mean.
          form.FormCreate(AddonStartArguments(positional, ""), std::make_unique<TScriptCommands>(form, services));
        });
    // For each --click, the first button with a width above zero whose section matches, ignoring
    // letter case in Windows-1250, is clicked. Later buttons for the same section are never used.
    for (size_t c = 0; running && c < clicks.size(); ++c) {
      TGraphicButton* target = nullptr;
      for (auto& b : form.Buttons)
        if (b->Width() > 0 && text::SameTextCp1250(b->SectionName, clicks[c])) {
          target = b.get();
          break;
        }
      // The state is printed before the error, so the output shows which buttons did exist; the
      // status is 2.
      if (!target) {
        PrintState(form, output);
        return CommandLineError("no image button runs the section " + codepage::Cp1250ToUtf8(clicks[c]));
      }
      // The pointer enters, the left button goes down and comes up over it.
      tracer.Forget();
      // Each click is one handled event: move, press, click and release, in the order a real mouse
      // gives them.
      running = form.HandleEvent([&] {
        target->ButtonMouseMove(false, 1, 1);
        target->ButtonMouseDown(TMouseButton::Left, 1, 1);
        target->ButtonClick();
        target->ButtonMouseUp(TMouseButton::Left, 1, 1);
      });
      // A failed click leaves the button as a real release would.
      if (running && target->Pressed) target->ButtonMouseUp(TMouseButton::Left, 1, 1);
    }
    PrintState(form, output);
    // Status 1 as soon as the desktop counted at least one shown error; QUIT and clicks change
    // nothing here beyond what they count.
    status = desktop.ErrorCount() > 0 ? 1 : 0;
  } catch (const TBadAnswer& e) {
    return CommandLineError(codepage::Cp1250ToUtf8(e.Message));
  }
  return status;
}

}  // namespace

#ifdef _WIN32
// Arguments come as wide characters, so every name survives whatever the
// system's code page; the output is UTF-8 whether it goes to a pipe (bytes
// exactly as on Linux, no CR added) or to a console (switched to UTF-8 while
// the runner runs).
int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> args;
  // Every argument is converted from wide characters to UTF-8 before parsing, so RunConsole sees
  // the same bytes as on Linux.
  for (int i = 0; i < argc; ++i) args.push_back(win32::Utf8FromWide(argv[i]));
  // Binary mode keeps the C library from turning each "\n" into CR LF on either stream.
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
  // The system's C library writes to a console or a device (NUL too) one
  // byte per system call; every event flushes its own lines.
  std::setvbuf(stdout, nullptr, _IOFBF, 1 << 16);
  // GetConsoleOutputCP gives 0 without a console; then the code page is neither switched nor
  // restored.
  UINT oldCodePage = ::GetConsoleOutputCP();
  bool console = oldCodePage != 0 && ::SetConsoleOutputCP(CP_UTF8);
  DWORD oldErrorMode = 0;
  // The error console's mode is saved before RunConsole, because StandardErrorIsTerminal may
  // switch control sequences on.
  bool errorConsole = ::GetConsoleMode(::GetStdHandle(STD_ERROR_HANDLE), &oldErrorMode);
  int status = RunConsole(args);
  // Both streams are flushed while the console is still in UTF-8, so buffered text is not shown in
  // the restored code page.
  std::fflush(stdout);
  std::fflush(stderr);
  if (console) ::SetConsoleOutputCP(oldCodePage);
  if (errorConsole) ::SetConsoleMode(::GetStdHandle(STD_ERROR_HANDLE), oldErrorMode);
  return status;
}
#else
// Here argv is passed through unconverted and is taken to be UTF-8 already.
int main(int argc, char** argv) { return RunConsole(std::vector<std::string>(argv, argv + argc)); }
#endif
