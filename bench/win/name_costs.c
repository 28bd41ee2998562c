/* What single file-system calls cost where this program runs, for reading the
   benchmark's figures: a look-up of a name that does not exist in a folder
   of 100, 1,000 and 10,000 files, of one that does, and the question for a
   file's volume serial number, which every file identity includes, and an
   open and close of a file.
     name_costs FOLDER      (FOLDER: a new, empty work folder)
   Prints one line per call: its name and the microseconds it took on average. */
#include <stdio.h>
#include <windows.h>

static double Now(void) {
  LARGE_INTEGER t, f;
  QueryPerformanceCounter(&t);
  QueryPerformanceFrequency(&f);
  return (double)t.QuadPart * 1e6 / (double)f.QuadPart;
}

static int Fill(const wchar_t* folder, int from, int to) {
  wchar_t name[1024];
  for (int i = from; i < to; ++i) {
    swprintf(name, 1024, L"%ls\\f%05d", folder, i);
    HANDLE h = CreateFileW(name, GENERIC_WRITE, 0, NULL, CREATE_NEW, 0, NULL);
    if (h == INVALID_HANDLE_VALUE) return 0;
    CloseHandle(h);
  }
  return 1;
}

int wmain(int argc, wchar_t** argv) {
  wchar_t name[1024];
  const int calls = 200;
  int sizes[] = {100, 1000, 10000}, filled = 0;
  if (argc != 2) return 2;
  for (int s = 0; s < 3; ++s) {
    if (!Fill(argv[1], filled, sizes[s])) return 1;
    filled = sizes[s];
    double start = Now();
    for (int i = 0; i < calls; ++i) {
      swprintf(name, 1024, L"%ls\\missing%d", argv[1], i);
      GetFileAttributesW(name);
    }
    printf("look-up of a missing name among %5d files: %8.1f us\n", filled, (Now() - start) / calls);
  }
  double start = Now();
  for (int i = 0; i < calls; ++i) {
    swprintf(name, 1024, L"%ls\\f%05d", argv[1], i * 37 % filled);
    GetFileAttributesW(name);
  }
  printf("look-up of a name that exists:               %8.1f us\n", (Now() - start) / calls);
  swprintf(name, 1024, L"%ls\\f00000", argv[1]);
  start = Now();
  for (int i = 0; i < calls; ++i) {
    HANDLE file = CreateFileW(name, FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL,
                              OPEN_EXISTING, 0, NULL);
    CloseHandle(file);
  }
  printf("open and close of a file that exists:        %8.1f us\n", (Now() - start) / calls);
  HANDLE h = CreateFileW(name, 0, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, NULL, OPEN_EXISTING, 0, NULL);
  if (h == INVALID_HANDLE_VALUE) return 1;
  BY_HANDLE_FILE_INFORMATION info;
  FILE_STANDARD_INFO standard;
  start = Now();
  for (int i = 0; i < calls; ++i) GetFileInformationByHandle(h, &info);
  printf("identity (GetFileInformationByHandle):       %8.1f us\n", (Now() - start) / calls);
  start = Now();
  for (int i = 0; i < calls; ++i) GetFileInformationByHandleEx(h, FileStandardInfo, &standard, sizeof standard);
  printf("size alone (FileStandardInfo):               %8.1f us\n", (Now() - start) / calls);
  CloseHandle(h);
  return 0;
}
