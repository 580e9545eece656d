# The floor check, run on the real source tree and on small trees made for each case.
#   cmake -DCHECKER=... -DFLOORS_FILE=... -DSOURCE_DIR=<src> -DWORK_DIR=<scratch> -P CheckIncludeFloorsTest.cmake

cmake_minimum_required(VERSION 3.21)

set(failures)

# run_checker(<src dir> <table> <result var> <output var>)
function(run_checker src table result output)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${src} -DFLOORS_FILE=${table} -P ${CHECKER}
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${result} ${code} PARENT_SCOPE)
  set(${output} "${out}${err}" PARENT_SCOPE)
endfunction()

# make_tree(<name> <relative path> <include line>): a small tree with a clean file on two
# floors and the given line in the given file; returns its src folder in tree_src.
function(make_tree name path line)
  set(src ${WORK_DIR}/${name}/src)
  file(REMOVE_RECURSE ${WORK_DIR}/${name})
  file(WRITE ${src}/db/Clean.cpp "#include \"db/Clean.h\"\n#include \"framework/Errors.h\"\n#include <QtSql/QSqlQuery>\n")
  file(WRITE ${src}/db/Clean.h "#pragma once\n#include <QtCore/QString>\n")
  file(WRITE ${src}/${path} "// a file of the tree\n#include <QStringList>\n${line}\nint f();\n")
  set(tree_src ${src} PARENT_SCOPE)
endfunction()

# 1. The project as it stands keeps every include on its floor.
run_checker(${SOURCE_DIR} ${FLOORS_FILE} code out)
if(NOT code EQUAL 0)
  list(APPEND failures "the real source tree is refused:\n${out}")
endif()

# 2. An include of a folder above, beside or of the screens, in either spelling, is refused,
#    and the refusal names the file and the include.
set(bad_cases
  "db/Bad.cpp|#include \"submission/GeraXml.h\""
  "framework/Bad.h|#include \"db/ZNData.h\""
  "reports/Bad.cpp|#include \"import/ImportacaoExecucao.h\""
  "reports/Bad.h|#include \"validation/TabelaErros.h\""
  "mail/Bad.cpp|#include \"options/EmailSuporte.h\""
  "options/Bad.h|#include \"reports/Report.h\""
  "entry/Bad.cpp|#include \"entry/ui/LancamentoEditView.h\""
  "framework/ui/Bad.cpp|#include \"db/ui/ZNGrid.h\""
  "totals/ui/Bad.cpp|#include \"operators/ui/Tela.h\""
  "sip/Bad.cpp|  #  include   <totals/Totais.h>"
  "db/tool/Bad.cpp|#include \"framework\\\\ZNString.h\"")
set(index 0)
foreach(case IN LISTS bad_cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 path)
  list(GET parts 1 line)
  math(EXPR index "${index} + 1")
  make_tree(bad${index} ${path} "${line}")
  run_checker(${tree_src} ${FLOORS_FILE} code out)
  string(REGEX MATCH "#[ \t]*include[ \t]*(.*)$" _ "${line}")
  set(header "${CMAKE_MATCH_1}")
  if(code EQUAL 0)
    list(APPEND failures "'${line}' in src/${path} was accepted")
  elseif(NOT out MATCHES "src/${path}: ")
    list(APPEND failures "'${line}' in src/${path} was refused without naming it:\n${out}")
  else()
    string(FIND "${out}" "${header}" at)
    if(at EQUAL -1)
      list(APPEND failures "the refusal of '${line}' does not show the include:\n${out}")
    endif()
  endif()
endforeach()

# 3. Includes of the folder itself, of a folder below, of generated headers and of other
#    libraries pass.
set(good_cases
  "db/ui/Grid.cpp|#include \"db/ZNEntityModel.h\""
  "db/ui/Grid.h|#include \"framework/ui/ZNForms.h\""
  "import/Rpt.h|#include \"reports/Report.h\""
  "validation/Rpt.cpp|#include <reports/RptCabecalho.h>"
  "framework/ui/Form.cpp|#include \"ui_Form.h\""
  "framework/Own.cpp|#include \"framework/Errors.h\""
  "reports/Lib.cpp|#include \"QtCore/QString\""
  "app/Main.cpp|#include \"submission/ui/GeraXmlView.h\"")
set(index 0)
foreach(case IN LISTS good_cases)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 path)
  list(GET parts 1 line)
  math(EXPR index "${index} + 1")
  make_tree(good${index} ${path} "${line}")
  run_checker(${tree_src} ${FLOORS_FILE} code out)
  if(NOT code EQUAL 0)
    list(APPEND failures "'${line}' in src/${path} was refused:\n${out}")
  endif()
endforeach()

# 4. A folder the table does not place may not hold sources; several offences are all listed.
make_tree(unplaced novidade/Coisa.cpp "#include \"db/Clean.h\"")
file(WRITE ${tree_src}/totals/Two.cpp "#include \"import/Three.h\"\n")
run_checker(${tree_src} ${FLOORS_FILE} code out)
if(code EQUAL 0 OR NOT out MATCHES "src/novidade/Coisa.cpp" OR NOT out MATCHES "src/totals/Two.cpp")
  list(APPEND failures "an unplaced folder and an upward include were not both listed:\n${out}")
endif()

# 5. A table whose folders include each other is refused, even on a tree that keeps to it.
set(loop_table ${WORK_DIR}/LoopFloors.txt)
file(WRITE ${loop_table} "# a loop\nframework:\ndb: framework sip\nsip: db framework\n")
make_tree(loop sip/Item.cpp "#include \"db/Clean.h\"")
run_checker(${tree_src} ${loop_table} code out)
if(code EQUAL 0 OR NOT out MATCHES "db sip" OR NOT out MATCHES "loop")
  list(APPEND failures "a table with a loop between db and sip was accepted:\n${out}")
endif()

file(REMOVE_RECURSE ${WORK_DIR})
if(failures)
  string(REPLACE ";" "\n---\n" text "${failures}")
  message(FATAL_ERROR "${text}")
endif()
message(STATUS "floor check: the tree passes and every include of a folder above is refused")
