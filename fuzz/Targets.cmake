# Reads fuzz/targets.txt into TARNEL_FUZZ_TARGETS (names) and, for each name,
# TARNEL_FUZZ_SOURCE_<name> (its source file in fuzz/).
file(STRINGS ${PROJECT_SOURCE_DIR}/fuzz/targets.txt tarnel_fuzz_lines REGEX "^[a-z]")
set(TARNEL_FUZZ_TARGETS)
foreach(line IN LISTS tarnel_fuzz_lines)
  string(REGEX REPLACE "^([a-z_]+) +([A-Za-z]+\\.cpp)$" "\\1;\\2" parts "${line}")
  list(GET parts 0 name)
  list(GET parts 1 source)
  list(APPEND TARNEL_FUZZ_TARGETS ${name})
  set(TARNEL_FUZZ_SOURCE_${name} ${source})
endforeach()
set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/fuzz/targets.txt)
