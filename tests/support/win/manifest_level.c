/* Prints the execution level a Windows program's manifest asks for (the
   level="..." of its requestedExecutionLevel) and its uiAccess, as
   "LEVEL UIACCESS", read from the program file's resources without running
   it. Exits 1 when the program has no manifest or the manifest names no level.
     manifest_level PROGRAM.exe */
#include <stdio.h>
#include <string.h>
#include <windows.h>

/* Copies the value of name="..." found at or after from, up to end. */
static int attribute(const char* from, const char* end, const char* name, char* out, size_t size) {
  size_t n = strlen(name);
  const char* p;
  for (p = from; p + n + 2 < end; ++p) {
    if (strncmp(p, name, n) == 0 && p[n] == '=' && p[n + 1] == '"') {
      const char* value = p + n + 2;
      const char* close = memchr(value, '"', (size_t)(end - value));
      if (!close || (size_t)(close - value) >= size) return 0;
      memcpy(out, value, (size_t)(close - value));
      out[close - value] = '\0';
      return 1;
    }
    if (*p == '>') break; /* only inside the element's own tag */
  }
  return 0;
}

int wmain(int argc, wchar_t** argv) {
  HMODULE program;
  HRSRC found;
  HGLOBAL loaded;
  const char* text;
  const char* end;
  const char* element;
  DWORD size;
  char level[64], ui[16];
  if (argc != 2) return 2;
  program = LoadLibraryExW(argv[1], NULL, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
  if (!program) {
    fprintf(stderr, "cannot load %ls\n", argv[1]);
    return 1;
  }
  found = FindResourceW(program, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24)); /* RT_MANIFEST */
  if (!found || !(loaded = LoadResource(program, found)) || !(size = SizeofResource(program, found))) {
    fprintf(stderr, "%ls has no manifest\n", argv[1]);
    return 1;
  }
  text = (const char*)LockResource(loaded);
  end = text + size;
  for (element = text; element + 24 < end; ++element)
    if (strncmp(element, "<requestedExecutionLevel", 24) == 0) break;
  if (element + 24 >= end || !attribute(element, end, "level", level, sizeof level)) {
    fprintf(stderr, "%ls's manifest names no execution level\n", argv[1]);
    return 1;
  }
  if (!attribute(element, end, "uiAccess", ui, sizeof ui)) strcpy(ui, "false");
  printf("%s %s\n", level, ui);
  return 0;
}
