/* The plain way to do an install's copies on Windows, for the benchmark:
   CopyFileW for each line "SOURCE|TARGET" of a list file (UTF-8), in order.
   Exits 1 at the first copy that fails.
     plain_copy LIST */
#include <stdio.h>
#include <string.h>
#include <windows.h>

int wmain(int argc, wchar_t** argv) {
  FILE* list;
  char line[4096];
  wchar_t source[2048], target[2048];
  if (argc != 2 || !(list = _wfopen(argv[1], L"rb"))) return 2;
  while (fgets(line, sizeof line, list)) {
    char* bar = strchr(line, '|');
    size_t end = strcspn(line, "\r\n");
    if (!bar) continue;
    line[end] = '\0';
    *bar = '\0';
    if (!MultiByteToWideChar(CP_UTF8, 0, line, -1, source, 2048) ||
        !MultiByteToWideChar(CP_UTF8, 0, bar + 1, -1, target, 2048))
      return 2;
    if (!CopyFileW(source, target, FALSE)) {
      fprintf(stderr, "plain_copy: %ls -> %ls failed (error %lu)\n", source, target, GetLastError());
      return 1;
    }
  }
  fclose(list);
  return 0;
}
