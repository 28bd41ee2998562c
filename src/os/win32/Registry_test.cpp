// The registry commands' registry against the system's own (under Wine in
// CI), in a key of the test's own below HKEY_CURRENT_USER\Software.

#include "os/Registry.h"

#include <gtest/gtest.h>
#include <windows.h>

#include "base/ScriptError.h"

namespace {

// Fixture: a key per process below HKEY_CURRENT_USER\Software, removed with everything below it
// afterwards; each test opens its own registry object.
class RegistryWin32Test : public ::testing::Test {
 protected:
  void SetUp() override {
    base = "Software\\AddonSetupTest-" + std::to_string(::GetCurrentProcessId());
    wideBase = L"Software\\AddonSetupTest-" + std::to_wstring(::GetCurrentProcessId());
  }
  void TearDown() override { ::RegDeleteTreeW(HKEY_CURRENT_USER, wideBase.c_str()); }

  // A value as another program reads it.
  std::wstring SystemValue(const std::wstring& key, const std::wstring& name) {
    // Only a REG_SZ value is returned; a missing value, another kind or data beyond 256 wide chars
    // (512 bytes) all read as "(none)".
    wchar_t data[256] = {};
    DWORD size = sizeof data;
    if (::RegGetValueW(HKEY_CURRENT_USER, (wideBase + key).c_str(), name.c_str(), RRF_RT_REG_SZ, nullptr, data,
                       &size) != ERROR_SUCCESS)
      return L"(none)";
    return data;
  }
  bool KeyExists(const std::wstring& key) {
    HKEY h;
    if (::RegOpenKeyExW(HKEY_CURRENT_USER, (wideBase + key).c_str(), 0, KEY_READ, &h) != ERROR_SUCCESS) return false;
    ::RegCloseKey(h);
    return true;
  }

  std::string base;
  std::wstring wideBase;
};

TEST_F(RegistryWin32Test, StringsAreWrittenAsUnicodeAndReadBack) {
  std::unique_ptr<TRegistry> opened = OpenSystemRegistry();
  TRegistry& registry = *opened;
  registry.SelectRoot(TRegistryRoot::CurrentUser);
  ASSERT_TRUE(registry.OpenKey(base + "\\Hra\\Cesta"));  // made with the keys above it
  registry.WriteString("Slo\x9Eka", "C:\\Hry\\\xC8" "e\x9Atina");
  registry.WriteString("", "v\xFD" "choz\xED");
  EXPECT_EQ(SystemValue(L"\\Hra\\Cesta", L"Slo\u017Eka"), L"C:\\Hry\\\u010Ce\u0161tina");
  EXPECT_EQ(SystemValue(L"\\Hra\\Cesta", L""), L"v\u00FDchoz\u00ED");

  ASSERT_TRUE(registry.OpenKeyReadOnly(base + "\\HRA\\cesta"));  // letter case ignored
  EXPECT_EQ(registry.ReadString("SLO\x8EKA"), "C:\\Hry\\\xC8" "e\x9Atina");
  EXPECT_EQ(registry.ReadString(""), "v\xFD" "choz\xED");
  EXPECT_EQ(registry.ReadString("missing"), "");
  EXPECT_FALSE(registry.OpenKeyReadOnly(base + "\\Nic"));
  // An empty path opens the root itself.
  EXPECT_TRUE(registry.OpenKeyReadOnly(""));  // the root itself
}

TEST_F(RegistryWin32Test, OtherKindsOfValuesAreRefusedAndStringsCutAtTheirNul) {
  HKEY key;
  ASSERT_EQ(::RegCreateKeyExW(HKEY_CURRENT_USER, wideBase.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, &key, nullptr),
            ERROR_SUCCESS);
  DWORD number = 42;
  ::RegSetValueExW(key, L"Number", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&number), sizeof number);
  const wchar_t twoParts[] = L"first\0second";
  ::RegSetValueExW(key, L"Two", 0, REG_SZ, reinterpret_cast<const BYTE*>(twoParts), sizeof twoParts);
  ::RegSetValueExW(key, L"Empty", 0, REG_BINARY, nullptr, 0);
  ::RegCloseKey(key);

  std::unique_ptr<TRegistry> opened = OpenSystemRegistry();
  TRegistry& registry = *opened;
  ASSERT_TRUE(registry.OpenKeyReadOnly(base));
  try {
    registry.ReadString("Number");
    ADD_FAILURE() << "a number read as a string";
  } catch (const ScriptError& e) {
    EXPECT_EQ(e.Message(), "Invalid data type for 'Number'");
  }
  EXPECT_EQ(registry.ReadString("Two"), "first");
  // An empty REG_BINARY reads as "" rather than being refused the way the number is.
  EXPECT_EQ(registry.ReadString("Empty"), "");
}

TEST_F(RegistryWin32Test, DeleteKeyTakesEverythingUnderItAndNeverTheRoot) {
  std::unique_ptr<TRegistry> opened = OpenSystemRegistry();
  TRegistry& registry = *opened;
  ASSERT_TRUE(registry.OpenKey(base + "\\A\\B\\C"));
  registry.WriteString("v", "1");
  ASSERT_TRUE(registry.OpenKey(base + "\\Kept"));
  registry.WriteString("v", "2");
  registry.CloseKey();

  EXPECT_TRUE(registry.DeleteKey(base + "\\a\\"));
  EXPECT_FALSE(KeyExists(L"\\A"));
  EXPECT_EQ(SystemValue(L"\\Kept", L"v"), L"2");
  EXPECT_FALSE(registry.DeleteKey(base + "\\A"));  // nothing left to delete
  EXPECT_FALSE(registry.DeleteKey(""));
  EXPECT_FALSE(registry.DeleteKey("\\"));
  EXPECT_TRUE(KeyExists(L""));
}

TEST_F(RegistryWin32Test, AWriteTheSystemRefusesIsAScriptError) {
  std::unique_ptr<TRegistry> opened = OpenSystemRegistry();
  TRegistry& registry = *opened;
  ASSERT_TRUE(registry.OpenKey(base));
  ASSERT_TRUE(registry.OpenKeyReadOnly(base));  // a key opened for reading takes no values
  try {
    registry.WriteString("x", "y");
    ADD_FAILURE() << "written through a key opened for reading";
  } catch (const ScriptError& e) {
    EXPECT_EQ(e.Message(), "Failed to set data for 'x'");
  }
  EXPECT_EQ(SystemValue(L"", L"x"), L"(none)");
}

}  // namespace
