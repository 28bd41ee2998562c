# The windowed installer `setup.exe` on Win32, and its tests under Wine.
# Included by CMakeLists.txt in the Windows build, after cmake/Windows.cmake.

enable_language(RC)

# The view: src/desktop/win32. Only what Windows ships: the window and its
# drawing (user32, gdi32, msimg32 for blending icons), the open-file dialog
# (comdlg32), the look of the standard controls (comctl32) and what screen
# readers are told (oleacc, ole32, oleaut32).
file(GLOB WIN32_DESKTOP_SOURCES CONFIGURE_DEPENDS src/desktop/win32/*.cpp)
list(FILTER WIN32_DESKTOP_SOURCES EXCLUDE REGEX "_test\\.cpp$")
add_library(setup_win32_desktop STATIC ${WIN32_DESKTOP_SOURCES})
target_link_libraries(setup_win32_desktop PUBLIC setup_core user32 gdi32 msimg32 comdlg32 comctl32 oleacc ole32
  oleaut32)

# A GUI program (no console window) with wide-character arguments; the
# resources hold the manifest, the icon and the version information.
add_executable(setup WIN32 src/app/SetupWinMain.cpp resources/win32/setup.rc)
target_link_libraries(setup PRIVATE setup_win32_desktop)
target_link_options(setup PRIVATE -municode)
set_source_files_properties(resources/win32/setup.rc PROPERTIES OBJECT_DEPENDS
  "${CMAKE_SOURCE_DIR}/resources/win32/setup.manifest;${CMAKE_SOURCE_DIR}/resources/win32/setup.ico")

# Tests of setup.exe; called once the tests are enabled.
function(add_win32_desktop_tests)
  # Its imports, checked like the other programs'.
  find_program(SETUP_OBJDUMP NAMES ${CMAKE_SYSTEM_PROCESSOR}-w64-mingw32-objdump objdump REQUIRED)
  add_test(NAME win_imports_setup COMMAND bash ${CMAKE_SOURCE_DIR}/tests/win_imports.sh ${SETUP_OBJDUMP}
    $<TARGET_FILE:setup>)

  # The rights each program asks for, read from its manifest.
  add_executable(manifest_level ${CMAKE_SOURCE_DIR}/tests/support/win/manifest_level.c)
  target_link_options(manifest_level PRIVATE -municode)
  add_test(NAME win_manifest_levels COMMAND bash ${CMAKE_SOURCE_DIR}/tests/win_manifest_levels.sh
    ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:manifest_level> $<TARGET_FILE:setup> $<TARGET_FILE:setup-console>)

  # What the accessibility test asks the window, as a screen reader would.
  add_executable(read_accessible ${CMAKE_SOURCE_DIR}/tests/support/win/read_accessible.c)
  target_link_options(read_accessible PRIVATE -municode)
  target_link_libraries(read_accessible PRIVATE oleacc ole32 oleaut32 user32)

  # Reads a message box's texts for the start-up screen test.
  add_executable(window_text ${CMAKE_SOURCE_DIR}/tests/support/win/window_text.c)
  target_link_options(window_text PRIVATE -municode)

  # Screen tests: setup.exe under Wine on a virtual X server, one at a time
  # (they share a Wine prefix of their own).
  foreach(name wine_gui_window wine_gui_demo wine_gui_start wine_gui_keyboard wine_gui_scale wine_gui_accessible)
    add_test(NAME ${name} COMMAND bash ${CMAKE_SOURCE_DIR}/tests/${name}.sh)
    set_tests_properties(${name} PROPERTIES RESOURCE_LOCK wine_gui TIMEOUT 300 SKIP_RETURN_CODE 77 ENVIRONMENT
      "SETUP_BIN_DIR=${CMAKE_BINARY_DIR};SETUP_SOURCE_DIR=${CMAKE_SOURCE_DIR};SETUP_WINEPREFIX=${SETUP_WINEPREFIX};SETUP_WINE_ARCH=${CMAKE_SYSTEM_PROCESSOR}")
  endforeach()
endfunction()
