/* Holds a file open the way a running game does: no sharing at all, so
   nobody else may open, replace or delete it. Writes READY-FILE once it holds
   the file, then keeps it for the given time; with START-NAME, counted from
   the moment that name exists (the program under test makes it just before
   it meets the held file), so the file is surely held when it is met.
     hold_file FILE MILLISECONDS READY-FILE [START-NAME] */
#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

int wmain(int argc, wchar_t** argv) {
  HANDLE held, ready;
  if (argc != 4 && argc != 5) return 2;
  held = CreateFileW(argv[1], GENERIC_READ | GENERIC_WRITE, 0, NULL, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, NULL);
  if (held == INVALID_HANDLE_VALUE) {
    fprintf(stderr, "hold_file: cannot open %ls (error %lu)\n", argv[1], GetLastError());
    return 1;
  }
  ready = CreateFileW(argv[3], GENERIC_WRITE, 0, NULL, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, NULL);
  if (ready == INVALID_HANDLE_VALUE) return 1;
  CloseHandle(ready);
  if (argc == 5)
    while (GetFileAttributesW(argv[4]) == INVALID_FILE_ATTRIBUTES) Sleep(5);
  Sleep((DWORD)_wtoi(argv[2]));
  CloseHandle(held);
  return 0;
}
