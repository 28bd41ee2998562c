/* For the screen tests: waits up to 30 seconds for a top-level window with
   the given caption, prints the texts of its child windows (a message box's
   text and button), one a line, as UTF-8, and closes it as its OK button
   would. Exits 1 when no such window comes.
     window_text CAPTION */
#include <stdio.h>
#include <windows.h>

static BOOL CALLBACK print_child(HWND child, LPARAM unused) {
  wchar_t text[4096];
  char utf8[16384];
  (void)unused;
  if (GetWindowTextW(child, text, 4096) > 0 && WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8, sizeof utf8, NULL, NULL))
    printf("%s\n", utf8);
  return TRUE;
}

int wmain(int argc, wchar_t** argv) {
  HWND found = NULL;
  int i;
  if (argc != 2) return 2;
  for (i = 0; i < 300 && !(found = FindWindowW(NULL, argv[1])); ++i) Sleep(100);
  if (!found) return 1;
  Sleep(200); /* the box fills in its texts as it opens */
  EnumChildWindows(found, print_child, 0);
  fflush(stdout);
  PostMessageW(found, WM_COMMAND, IDOK, 0);
  return 0;
}
