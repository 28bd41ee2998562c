# Settings of the Windows build (cross-built with mingw-w64, see
# scripts/build-win.sh). Included before any target is made.

# Wide-character Win32 functions throughout; Windows 7 is the oldest target.
add_compile_definitions(UNICODE _UNICODE WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601)
# The C run-time's own printf family knows neither %zu nor %lld on older
# Windows; mingw's conforming one is linked in instead. localtime_r as on POSIX.
add_compile_definitions(__USE_MINGW_ANSI_STDIO=1 _POSIX_THREAD_SAFE_FUNCTIONS=200112L)

# Static programs: no mingw run-time DLL (libstdc++, libgcc, winpthread)
# travels with them; they import only what Windows ships.
add_link_options(-static -static-libgcc -static-libstdc++ $<$<CONFIG:Release>:-s>)
# No link time in the programs' headers: a rebuild gives the same bytes.
add_link_options(LINKER:--no-insert-timestamp)

# CTest runs the Windows programs through Wine, in the prefix that
# scripts/test-win.sh creates and keeps a wineserver running in.
set(SETUP_WINEPREFIX "${CMAKE_BINARY_DIR}/../wineprefix" CACHE PATH "Wine prefix the tests run in")
set(CMAKE_CROSSCOMPILING_EMULATOR ${CMAKE_SOURCE_DIR}/scripts/wine-run.sh ${CMAKE_SYSTEM_PROCESSOR} ${SETUP_WINEPREFIX})

# write_wine_runner(FILE [PROGRAM]): an executable script FILE that runs
# PROGRAM (or the command it is given) under Wine, in the tests' prefix,
# passing its arguments on.
function(write_wine_runner file)
  set(command "exec '${CMAKE_SOURCE_DIR}/scripts/wine-run.sh' ${CMAKE_SYSTEM_PROCESSOR} '${SETUP_WINEPREFIX}'")
  if(ARGC GREATER 1)
    string(APPEND command " '${ARGV1}'")
  endif()
  file(WRITE ${file} "#!/bin/sh\n${command} \"$@\"\n")
  file(CHMOD ${file} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
endfunction()

# setup-console.exe and tlktool.exe for the end-to-end tests; Wine's own
# programs (reg, winepath) in the same prefix, for the tests' checks.
set(SETUP_CONSOLE_RUNNER ${CMAKE_BINARY_DIR}/setup-console-wine)
write_wine_runner(${SETUP_CONSOLE_RUNNER} ${CMAKE_BINARY_DIR}/setup-console.exe)
set(TLKTOOL_RUNNER ${CMAKE_BINARY_DIR}/tlktool-wine)
write_wine_runner(${TLKTOOL_RUNNER} ${CMAKE_BINARY_DIR}/tlktool.exe)
write_wine_runner(${CMAKE_BINARY_DIR}/wine-tool)

# Tests of the Windows build itself; called after the programs are defined.
function(add_windows_tests)
  # The launch tests start this program.
  add_executable(record_args ${CMAKE_SOURCE_DIR}/tests/support/win/record_args.c)
  target_link_options(record_args PRIVATE -municode)

  # Files held open by another program: this one holds them.
  add_executable(hold_file ${CMAKE_SOURCE_DIR}/tests/support/win/hold_file.c)
  target_link_options(hold_file PRIVATE -municode)
  add_test(NAME win_held_files COMMAND bash ${CMAKE_SOURCE_DIR}/tests/win_held_files.sh
    ${CMAKE_CROSSCOMPILING_EMULATOR} $<TARGET_FILE:hold_file>)
  set_tests_properties(win_held_files PROPERTIES TIMEOUT 300 ENVIRONMENT "SETUP_CONSOLE=${SETUP_CONSOLE_RUNNER};SETUP_PLATFORM=windows;SETUP_BIN_DIR=${CMAKE_BINARY_DIR}")

  find_program(SETUP_OBJDUMP NAMES ${CMAKE_SYSTEM_PROCESSOR}-w64-mingw32-objdump objdump REQUIRED)
  add_test(NAME win_imports COMMAND bash ${CMAKE_SOURCE_DIR}/tests/win_imports.sh ${SETUP_OBJDUMP}
    $<TARGET_FILE:unit_tests> $<TARGET_FILE:record_args> --without shell32.dll,ole32.dll $<TARGET_FILE:setup-console>)
endfunction()
