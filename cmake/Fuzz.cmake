# libFuzzer targets: every fuzz/*_fuzz.cpp becomes a program of the same name.
# The library under test is instrumented for coverage; scripts/run-fuzz.sh
# builds this with clang (and the sanitizers) in its own build folder.
if(NOT CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  message(FATAL_ERROR "SETUP_FUZZ needs clang (libFuzzer): configure with -DCMAKE_CXX_COMPILER=clang++")
endif()

target_compile_options(setup_core PRIVATE -fsanitize=fuzzer-no-link)
target_compile_options(tlktool_core PRIVATE -fsanitize=fuzzer-no-link)

file(GLOB FUZZ_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/fuzz/*_fuzz.cpp)
foreach(source ${FUZZ_SOURCES})
  get_filename_component(name ${source} NAME_WE)
  add_executable(${name} ${source})
  target_link_libraries(${name} PRIVATE setup_core tlktool_core)
  target_compile_options(${name} PRIVATE -fsanitize=fuzzer)
  target_link_options(${name} PRIVATE -fsanitize=fuzzer)
endforeach()
