/* Reads a window the way a screen reader does, through MSAA: finds the
 * visible top-level window whose title is the first argument (waiting up to
 * 20 seconds), asks it for its client object with AccessibleObjectFromWindow
 * and prints, in UTF-8, one line for the object and one per child:
 *   window|<name>|<role>|<child count>
 *   child <n>|<role>|<name with line breaks as \n>
 * Roles are printed by name (pushbutton, text, client, other:<number>).
 * With "click N" after the title it then asks child N for its default
 * action. Exit code 0 when the window answered, 1 when it did not. */
#define COBJMACROS
#include <windows.h>
#include <oleacc.h>
#include <stdio.h>
#include <string.h>
#include <wchar.h>

/* IAccessible's interface id, spelt out: the import library's IID_IAccessible
 * is a data export of oleacc.dll, whose address mingw resolves to a stub. */
static const IID kIidAccessible = {0x618736e0, 0x3c3d, 0x11cf, {0x81, 0x0c, 0x00, 0xaa, 0x00, 0x38, 0x9b, 0x71}};

static void print_utf8(const wchar_t* text) {
  char buffer[4096];
  wchar_t flat[2048];
  size_t n = 0;
  for (const wchar_t* p = text; *p && n + 2 < sizeof flat / sizeof flat[0]; ++p) {
    if (*p == L'\r') continue;
    if (*p == L'\n') {
      flat[n++] = L'\\';
      flat[n++] = L'n';
    } else {
      flat[n++] = *p;
    }
  }
  flat[n] = 0;
  int len = WideCharToMultiByte(CP_UTF8, 0, flat, -1, buffer, sizeof buffer, NULL, NULL);
  if (len > 0) fputs(buffer, stdout);
}

static const char* role_name(long role, char* other) {
  switch (role) {
    case ROLE_SYSTEM_PUSHBUTTON: return "pushbutton";
    case ROLE_SYSTEM_STATICTEXT: return "text";
    case ROLE_SYSTEM_CLIENT: return "client";
    default: sprintf(other, "other:%ld", role); return other;
  }
}

static void print_item(IAccessible* object, long id, const char* label) {
  VARIANT child;
  VARIANT role;
  BSTR name = NULL;
  char other[32];
  VariantInit(&child);
  child.vt = VT_I4;
  child.lVal = id;
  VariantInit(&role);
  fputs(label, stdout);
  if (SUCCEEDED(IAccessible_get_accRole(object, child, &role)) && role.vt == VT_I4)
    fputs(role_name(role.lVal, other), stdout);
  else
    fputs("?", stdout);
  fputs("|", stdout);
  if (SUCCEEDED(IAccessible_get_accName(object, child, &name)) && name) {
    print_utf8(name);
    SysFreeString(name);
  }
}

struct search {
  const wchar_t* title;
  HWND found;
};

static BOOL CALLBACK match_window(HWND window, LPARAM data) {
  struct search* s = (struct search*)data;
  wchar_t title[512];
  if (!IsWindowVisible(window)) return TRUE;
  GetWindowTextW(window, title, 512);
  if (wcscmp(title, s->title) == 0) {
    s->found = window;
    return FALSE;
  }
  return TRUE;
}

int wmain(int argc, wchar_t** argv) {
  struct search s = {NULL, NULL};
  IAccessible* object = NULL;
  long count = 0;
  int i;
  if (argc < 2) return 2;
  s.title = argv[1];
  for (i = 0; i < 200 && !s.found; ++i) {
    EnumWindows(match_window, (LPARAM)&s);
    if (!s.found) Sleep(100);
  }
  if (!s.found) {
    fputs("no such window\n", stdout);
    return 1;
  }
  CoInitialize(NULL);
  {
    HRESULT hr = AccessibleObjectFromWindow(s.found, (DWORD)OBJID_CLIENT, &kIidAccessible, (void**)&object);
    if (FAILED(hr) || !object) {
      printf("no accessible object (0x%08lx)\n", (unsigned long)hr);
      return 1;
    }
  }
  IAccessible_get_accChildCount(object, &count);
  print_item(object, CHILDID_SELF, "window|");
  printf("|%ld\n", count);
  for (i = 1; i <= count; ++i) {
    char label[32];
    sprintf(label, "child %d|", i);
    print_item(object, i, label);
    fputs("\n", stdout);
  }
  if (argc >= 4 && wcscmp(argv[2], L"click") == 0) {
    VARIANT child;
    VariantInit(&child);
    child.vt = VT_I4;
    child.lVal = _wtoi(argv[3]);
    printf("click|%s\n", SUCCEEDED(IAccessible_accDoDefaultAction(object, child)) ? "done" : "refused");
  }
  fflush(stdout);
  IAccessible_Release(object);
  CoUninitialize();
  return 0;
}
