# The include check, run on the real source tree and on small trees made for each case.
#   cmake -DCHECKER=... -DNAMES_FILE=... -DSOURCE_DIR=<src> -DWORK_DIR=<scratch> -P CheckCoreIncludesTest.cmake

cmake_minimum_required(VERSION 3.21)

set(failures)

# run_checker(<src dir> <result var> <output var>)
function(run_checker src result output)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${src} -DNAMES_FILE=${NAMES_FILE} -P ${CHECKER}
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${result} ${code} PARENT_SCOPE)
  set(${output} "${out}${err}" PARENT_SCOPE)
endfunction()

# make_tree(<name> <relative path> <include line>): a small tree with one clean core file
# and the given line in the given file; returns its src folder in tree_src.
function(make_tree name path line)
  set(src ${WORK_DIR}/${name}/src)
  file(REMOVE_RECURSE ${WORK_DIR}/${name})
  file(WRITE ${src}/db/Clean.cpp "#include \"db/Clean.h\"\n#include <QString>\n#include <QtSql/QSqlQuery>\n")
  file(WRITE ${src}/db/Clean.h "#pragma once\n#include <QtCore/QString>\n")
  file(WRITE ${src}/${path} "// a file of the tree\n#include <QStringList>\n${line}\nint f();\n")
  set(tree_src ${src} PARENT_SCOPE)
endfunction()

# 1. The project as it stands has no widget include in its core.
run_checker(${SOURCE_DIR} code out)
if(NOT code EQUAL 0)
  list(APPEND failures "the real source tree is refused:\n${out}")
endif()

# 2. Every spelling of a widget or print-support include in a core file is refused, and the
#    refusal names the file and the include.
set(bad_cases
  "operators/Bad.h|#include <QtWidgets/QWidget>"
  "operators/Bad.cpp|#include <QWidget>"
  "totals/Bad.cpp|#include <qwidget.h>"
  "import/Bad.h|#include \"QtWidgets/qwidget.h\""
  "import/Bad.cpp|#include <QtWidgets>"
  "reports/Bad.cpp|#include <QtPrintSupport/QPrinter>"
  "reports/Bad.h|#include <QPrintDialog>"
  "framework/Bad.h|  #  include   <QMessageBox>"
  "framework/Bad.cpp|#include <QTWIDGETS/QMESSAGEBOX>"
  "db/tool/Bad.cpp|#include <QApplication>"
  "cli/Bad.cpp|#include <QtWidgets/../QtWidgets/QDialog>")
set(index 0)
foreach(case IN LISTS bad_cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 path)
  list(GET parts 1 line)
  math(EXPR index "${index} + 1")
  make_tree(bad${index} ${path} "${line}")
  run_checker(${tree_src} code out)
  string(REGEX MATCH "#[ \t]*include[ \t]*(.*)$" _ "${line}")
  set(header "${CMAKE_MATCH_1}")
  if(code EQUAL 0)
    list(APPEND failures "'${line}' in src/${path} was accepted")
  elseif(NOT out MATCHES "src/${path}: " OR NOT out MATCHES "widget")
    list(APPEND failures "'${line}' in src/${path} was refused without naming it:\n${out}")
  else()
    string(FIND "${out}" "${header}" at)
    if(at EQUAL -1)
      list(APPEND failures "the refusal of '${line}' does not show the include:\n${out}")
    endif()
  endif()
endforeach()

# 3. Screens may include widgets, and the core may include every other Qt module, also in
#    the short spellings a widget module shares (qaction.h is QtGui's).
set(good_cases
  "operators/ui/Screen.cpp|#include <QtWidgets/QWidget>"
  "reports/ui/Preview.h|#include <QPrintDialog>"
  "app/MainView.cpp|#include <QApplication>"
  "operators/Model.h|#include <QtGui/QAction>"
  "operators/Model.cpp|#include <qaction.h>"
  "framework/Paths.cpp|#include <QtCore/QStandardPaths>"
  "framework/Widgetry.h|#include \"framework/WidgetState.h\"")
set(index 0)
foreach(case IN LISTS good_cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 path)
  list(GET parts 1 line)
  math(EXPR index "${index} + 1")
  make_tree(good${index} ${path} "${line}")
  run_checker(${tree_src} code out)
  if(NOT code EQUAL 0)
    list(APPEND failures "'${line}' in src/${path} was refused:\n${out}")
  endif()
endforeach()

# 4. Several offences are all listed, not only the first.
make_tree(several operators/One.h "#include <QWidget>")
file(WRITE ${tree_src}/totals/Two.cpp "#include <QtPrintSupport/QPrinter>\n")
run_checker(${tree_src} code out)
if(code EQUAL 0 OR NOT out MATCHES "src/operators/One.h" OR NOT out MATCHES "src/totals/Two.cpp")
  list(APPEND failures "two offending files were not both listed:\n${out}")
endif()

file(REMOVE_RECURSE ${WORK_DIR})
if(failures)
  string(REPLACE ";" "\n---\n" text "${failures}")
  message(FATAL_ERROR "${text}")
endif()
message(STATUS "include check: the tree passes and every widget include is refused")
