# What the include checks run as scripts (CheckCoreIncludes.cmake, CheckIncludeFloors.cmake)
# share: their arguments, the sources they read, the includes of a source, and how they end.

# include_check_arguments(<check> <file variable> <what the file holds>): fails unless SOURCE_DIR
# is a folder and the file that the variable names exists.
function(include_check_arguments check file_variable what)
  if(NOT SOURCE_DIR OR NOT IS_DIRECTORY "${SOURCE_DIR}")
    message(FATAL_ERROR "${check}: SOURCE_DIR is not a folder: '${SOURCE_DIR}'")
  endif()
  if(NOT ${file_variable} OR NOT EXISTS "${${file_variable}}")
    message(FATAL_ERROR "${check}: ${what} is missing: '${${file_variable}}'")
  endif()
endfunction()

# include_check_sources(<out>): every .h, .hpp, .cpp and .cc under SOURCE_DIR, relative to it, sorted.
function(include_check_sources out)
  file(GLOB_RECURSE sources RELATIVE "${SOURCE_DIR}" LIST_DIRECTORIES false
       "${SOURCE_DIR}/*.h" "${SOURCE_DIR}/*.hpp" "${SOURCE_DIR}/*.cpp" "${SOURCE_DIR}/*.cc")
  list(SORT sources)
  set(${out} ${sources} PARENT_SCOPE)
endfunction()

# The #include of a header in <> or "", in any spacing; the header is its first group.
set(include_check_pattern "^[ \t]*#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"]")

# include_check_lines(<source> <out>): the lines of a source under SOURCE_DIR that include a header.
function(include_check_lines source out)
  file(STRINGS "${SOURCE_DIR}/${source}" lines REGEX "${include_check_pattern}")
  set(${out} ${lines} PARENT_SCOPE)
endfunction()

# include_check_header(<line> <out>): the header such a line includes, "\" written as "/".
function(include_check_header line out)
  string(REGEX MATCH "${include_check_pattern}" _ "${line}")
  string(REPLACE "\\" "/" header "${CMAKE_MATCH_1}")
  set(${out} "${header}" PARENT_SCOPE)
endfunction()

# include_check_end(<check> <checked> <problems variable> <heading> <passed>): fails when no source
# was checked, or with the heading and one problem a line; otherwise says <passed> and touches STAMP
# when one is given (the build's record that the check ran on these sources).
function(include_check_end check checked problems_variable heading passed)
  if(checked EQUAL 0)
    message(FATAL_ERROR "${check}: no source found under ${SOURCE_DIR}")
  endif()
  if(${problems_variable})
    list(LENGTH ${problems_variable} count)
    string(REPLACE ";" "\n" listing "${${problems_variable}}")
    message(FATAL_ERROR "${count} ${heading}:\n${listing}")
  endif()
  message(STATUS "${check}: ${passed}")
  if(STAMP)
    file(TOUCH "${STAMP}")
  endif()
endfunction()
