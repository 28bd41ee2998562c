# The libraries of other projects that each shipped program carries inside
# (statically linked), and the check that this list is what the linker put in.
#
# setup_linked_libraries(TARGET LIBRARY...) names them (each one a notice in
# release/notices/, whose first line is its name). The program's --version
# ends with a line naming them (app/ProgramVersion.h); its link writes a map
# beside it, and the test linked_libraries_TARGET reads that map by
# release/linked-libraries.txt: it fails when a linked file belongs to no
# known library, or when the libraries found are not the ones named here.
# The release script gathers each archive's THIRD-PARTY-NOTICES.txt the same way.

set(SETUP_LINKED_LIBRARY_TABLE ${CMAKE_SOURCE_DIR}/release/linked-libraries.txt)

function(setup_linked_libraries target)
  set(names)
  foreach(library ${ARGN})
    set(notice ${CMAKE_SOURCE_DIR}/release/notices/${library}.txt)
    if(NOT EXISTS ${notice})
      message(FATAL_ERROR "${target}: no notice ${notice} for the library ${library}")
    endif()
    file(STRINGS ${notice} name LIMIT_COUNT 1)
    list(APPEND names "${name}")
  endforeach()
  list(JOIN names ", " line)
  target_compile_definitions(${target} PRIVATE "SETUP_LINKED_LIBRARIES=\"${line}\"")
  set(map ${CMAKE_BINARY_DIR}/${target}.map)
  target_link_options(${target} PRIVATE "LINKER:-Map=${map}")
  set_property(TARGET ${target} APPEND PROPERTY ADDITIONAL_CLEAN_FILES ${map})
  # Only the build the programs ship from links them so (not the sanitizers').
  if(NOT SETUP_SANITIZE AND NOT SETUP_FUZZ)
    list(JOIN ARGN " " expected)
    set(version_check)
    if(NOT CMAKE_CROSSCOMPILING)  # (under Wine, the release check runs it)
      set(version_check --version-of $<TARGET_FILE:${target}>)
    endif()
    add_test(NAME linked_libraries_${target}
      COMMAND bash ${CMAKE_SOURCE_DIR}/scripts/linked-libraries.sh --expect "${expected}"
              ${version_check} ${SETUP_LINKED_LIBRARY_TABLE} ${map})
  endif()
endfunction()
