# The wall between the core and the screens. The core library and the command line never
# include a Widgets or PrintSupport header; two things hold them to it:
#
#  - vela_core_wall: an include folder searched before Qt's, with a stub for every header of
#    those modules in each spelling that could reach the real one (<QtWidgets/QWidget>,
#    "QtWidgets/qwidget.h", <QWidget>, <qwidget.h>, <QtWidgets>). Each stub is an #error, so a
#    core file that includes one does not compile.
#  - CheckCoreIncludes.cmake: reads every core and command-line source (headers too, even
#    those no core file compiles) and fails on such an include; it runs at build time before
#    the core is compiled and as a test.
#
# Both take the header names from the Qt installation, so the lists follow the Qt version.

set(VELA_WIDGET_MODULES QtWidgets QtPrintSupport QtOpenGLWidgets)

# Qt's include root: the folder of Qt6::Core's include directories that holds QtCore/.
function(vela_qt_include_root out)
  get_target_property(dirs Qt6::Core INTERFACE_INCLUDE_DIRECTORIES)
  foreach(dir IN LISTS dirs)
    if(IS_DIRECTORY "${dir}/QtCore" AND IS_DIRECTORY "${dir}/QtWidgets")
      set(${out} "${dir}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  foreach(dir IN LISTS dirs)
    if(IS_DIRECTORY "${dir}/QtCore")
      set(${out} "${dir}" PARENT_SCOPE)
      return()
    endif()
  endforeach()
  set(${out} "" PARENT_SCOPE)
endfunction()

# Writes <wall>/forbidden_headers.txt (the names, in lower case, that only a widget module
# has) and the stub folders <wall>/bare and <wall>/qualified; defines vela_core_wall.
function(vela_core_include_wall wall)
  vela_qt_include_root(qt_root)
  set(message "core and command-line code must not include widget headers (Widgets, PrintSupport); screens live in src/*/ui and src/app")
  set(widget_names)
  set(other_names)
  if(qt_root)
    file(GLOB modules RELATIVE "${qt_root}" LIST_DIRECTORIES true "${qt_root}/Qt*")
    foreach(module IN LISTS modules)
      if(NOT IS_DIRECTORY "${qt_root}/${module}")
        continue()
      endif()
      file(GLOB names RELATIVE "${qt_root}/${module}" LIST_DIRECTORIES false "${qt_root}/${module}/*")
      string(TOLOWER "${names}" names)
      if(module IN_LIST VELA_WIDGET_MODULES)
        list(APPEND widget_names ${names})
        # Every file of the module, in its qualified spelling, whatever the folder depth.
        file(GLOB_RECURSE files RELATIVE "${qt_root}" LIST_DIRECTORIES false "${qt_root}/${module}/*")
        foreach(file IN LISTS files)
          set(stub "${wall}/qualified/${file}")
          if(NOT EXISTS "${stub}")
            file(WRITE "${stub}" "#error \"${file}: ${message}\"\n")
          endif()
        endforeach()
      else()
        list(APPEND other_names ${names})
      endif()
    endforeach()
  endif()
  # A name another module also has (qaction.h is in QtGui and, for compatibility, in
  # QtWidgets) stays allowed in its short spelling.
  list(REMOVE_DUPLICATES widget_names)
  if(other_names)
    list(REMOVE_ITEM widget_names ${other_names})
  endif()
  list(SORT widget_names)
  # The modules' own umbrella headers, spelled <QtWidgets>.
  foreach(module IN LISTS VELA_WIDGET_MODULES)
    string(TOLOWER "${module}" lower)
    list(APPEND widget_names "${lower}")
  endforeach()
  list(REMOVE_DUPLICATES widget_names)

  foreach(module IN LISTS VELA_WIDGET_MODULES)
    file(GLOB names RELATIVE "${qt_root}/${module}" LIST_DIRECTORIES false "${qt_root}/${module}/*")
    list(APPEND names ${module})
    foreach(name IN LISTS names)
      string(TOLOWER "${name}" lower)
      if(lower IN_LIST widget_names AND NOT EXISTS "${wall}/bare/${name}")
        file(WRITE "${wall}/bare/${name}" "#error \"${name}: ${message}\"\n")
      endif()
    endforeach()
  endforeach()
  string(REPLACE ";" "\n" lines "${widget_names}")
  file(WRITE "${wall}/forbidden_headers.txt.new" "${lines}\n")
  file(COPY_FILE "${wall}/forbidden_headers.txt.new" "${wall}/forbidden_headers.txt" ONLY_IF_DIFFERENT)

  add_library(vela_core_wall INTERFACE)
  # -I folders are searched before Qt's -isystem ones, so the stubs win.
  target_include_directories(vela_core_wall BEFORE INTERFACE "${wall}/bare" "${wall}/qualified")
  set(VELA_CORE_WALL_NAMES "${wall}/forbidden_headers.txt" CACHE INTERNAL "Header names only a widget module has")
endfunction()
