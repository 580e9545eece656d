# Fails when a core or command-line source includes a widget header in any spelling.
#   cmake -DSOURCE_DIR=<src> -DNAMES_FILE=<forbidden_headers.txt> [-DSTAMP=<file>] -P CheckCoreIncludes.cmake
# Core and command-line sources: every .h/.hpp/.cpp under SOURCE_DIR except src/app/ and any ui/
# folder. An include is refused when a folder of its path is a widget module (QtWidgets/...,
# QtPrintSupport/...) or its file name, in any case, is one that only a widget module has.

cmake_minimum_required(VERSION 3.21)
include(${CMAKE_CURRENT_LIST_DIR}/IncludeCheck.cmake)

include_check_arguments(CheckCoreIncludes NAMES_FILE "the list of widget headers")

set(widget_modules qtwidgets qtprintsupport qtopenglwidgets)
file(STRINGS "${NAMES_FILE}" widget_names)
list(APPEND widget_names ${widget_modules})

include_check_sources(sources)
set(checked 0)
set(offences)
foreach(source IN LISTS sources)
  if(source MATCHES "^app/" OR source MATCHES "(^|/)ui/")
    continue()
  endif()
  math(EXPR checked "${checked} + 1")
  include_check_lines(${source} lines)
  foreach(line IN LISTS lines)
    include_check_header("${line}" header)
    string(TOLOWER "${header}" lower)
    string(REPLACE "/" ";" parts "${lower}")
    set(bad FALSE)
    foreach(part IN LISTS parts)
      if(part IN_LIST widget_modules)
        set(bad TRUE)
      endif()
    endforeach()
    list(GET parts -1 name)
    if(name IN_LIST widget_names)
      set(bad TRUE)
    endif()
    if(bad)
      string(STRIP "${line}" written)
      list(APPEND offences "  src/${source}: ${written}")
    endif()
  endforeach()
endforeach()

include_check_end(CheckCoreIncludes ${checked} offences
  "widget header include(s) in core or command-line code. The core never includes Widgets or PrintSupport headers, screens live in src/*/ui and src/app"
  "${checked} core and command-line sources, no widget header")
