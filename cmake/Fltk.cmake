# The windowed installer `setup` on FLTK 1.3.
#
# FLTK is linked statically so that `setup` runs on machines without FLTK;
# the X11 libraries, Xft and fontconfig it draws with stay shared, as every
# desktop has them. The pictures are decoded by the program itself, so
# FLTK's image library is not needed.

find_program(FLTK_CONFIG fltk-config)
if(NOT FLTK_CONFIG)
  message(WARNING "fltk-config not found: the windowed installer `setup` is not built "
                  "(install libfltk1.3-dev, or configure with -DSETUP_WITH_FLTK=OFF)")
  return()
endif()

execute_process(COMMAND ${FLTK_CONFIG} --api-version
                OUTPUT_VARIABLE FLTK_API_VERSION OUTPUT_STRIP_TRAILING_WHITESPACE)
if(NOT FLTK_API_VERSION VERSION_EQUAL 1.3)
  message(WARNING "FLTK ${FLTK_API_VERSION} found, 1.3 needed: `setup` is not built")
  return()
endif()

execute_process(COMMAND ${FLTK_CONFIG} --includedir
                OUTPUT_VARIABLE FLTK_INCLUDE_DIR OUTPUT_STRIP_TRAILING_WHITESPACE)
execute_process(COMMAND ${FLTK_CONFIG} --ldstaticflags
                OUTPUT_VARIABLE FLTK_STATIC_LINK OUTPUT_STRIP_TRAILING_WHITESPACE)
separate_arguments(FLTK_STATIC_LINK UNIX_COMMAND "${FLTK_STATIC_LINK}")

# The view itself: the Fltk*.cpp files of src/desktop/fltk. Its portable
# helpers beside them are the library setup_fltk_helpers.
file(GLOB FLTK_DESKTOP_SOURCES CONFIGURE_DEPENDS src/desktop/fltk/Fltk*.cpp)
list(FILTER FLTK_DESKTOP_SOURCES EXCLUDE REGEX "_test\\.cpp$")
add_library(setup_fltk_desktop STATIC ${FLTK_DESKTOP_SOURCES})
target_include_directories(setup_fltk_desktop SYSTEM PUBLIC ${FLTK_INCLUDE_DIR})
target_link_libraries(setup_fltk_desktop PUBLIC setup_fltk_helpers ${FLTK_STATIC_LINK})

add_executable(setup src/app/SetupMain.cpp)
target_link_libraries(setup PRIVATE setup_fltk_desktop)
target_link_options(setup PRIVATE ${SETUP_STATIC_RUNTIME})
