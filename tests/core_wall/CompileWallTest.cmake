# Builds the wall probes: the first (allowed includes) must compile, every other one must stop
# at the wall with its message.
#   cmake -DBUILD_DIR=<build> -DPROBES=<allowed probe>;<widget probe>... -P CompileWallTest.cmake

cmake_minimum_required(VERSION 3.21)

set(failures)
list(POP_FRONT PROBES allowed)
execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${allowed}
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
if(NOT code EQUAL 0)
  list(APPEND failures "the allowed includes did not compile with the core's include path:\n${out}${err}")
endif()

foreach(probe IN LISTS PROBES)
  file(STRINGS ${BUILD_DIR}/tests/core_include_wall/${probe}.cpp include LIMIT_COUNT 1)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${probe}
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(code EQUAL 0)
    list(APPEND failures "'${include}' compiled with the core's include path")
  elseif(NOT "${out}${err}" MATCHES "must not include widget headers")
    list(APPEND failures "'${include}' failed for another reason than the wall:\n${out}${err}")
  endif()
endforeach()

if(failures)
  string(REPLACE ";" "\n---\n" text "${failures}")
  message(FATAL_ERROR "${text}")
endif()
message(STATUS "compile wall: widget includes stop at the wall, other Qt includes compile")
