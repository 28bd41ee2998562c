/* A Windows program for the launch tests: writes its current folder and its
   arguments, one "[arg]" a line, as UTF-8 to args.txt in the current folder.
   The file is written under another name and renamed when complete, so a
   test that waits for args.txt never reads half of it. */
#include <stdio.h>
#include <windows.h>

static void put_utf8(FILE* out, const wchar_t* text) {
  char buffer[4096];
  int n = WideCharToMultiByte(CP_UTF8, 0, text, -1, buffer, sizeof buffer, NULL, NULL);
  if (n > 0) fputs(buffer, out);
}

int wmain(int argc, wchar_t** argv) {
  wchar_t cwd[MAX_PATH];
  wchar_t temp[64];
  FILE* out;
  int i;
  if (!GetCurrentDirectoryW(MAX_PATH, cwd)) return 1;
  swprintf(temp, 64, L"args.tmp.%lu", GetCurrentProcessId());
  out = _wfopen(temp, L"wb");
  if (!out) return 1;
  put_utf8(out, cwd);
  fputc('\n', out);
  for (i = 1; i < argc; ++i) {
    fputc('[', out);
    put_utf8(out, argv[i]);
    fputs("]\n", out);
  }
  if (fclose(out) != 0) return 1;
  return MoveFileExW(temp, L"args.txt", MOVEFILE_REPLACE_EXISTING) ? 0 : 1;
}
