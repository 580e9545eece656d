# What the tests of the include checks share: running the check on a tree, small trees made
# for a case, tables of refused and accepted includes, and the verdict. The including script
# sets CHECKER, WORK_DIR and checker_options (the check's own -D arguments).

set(failures)

# run_checker(<src dir> <result var> <output var> [-D arguments that replace checker_options'])
function(run_checker src result output)
  execute_process(
    COMMAND ${CMAKE_COMMAND} -DSOURCE_DIR=${src} ${checker_options} ${ARGN} -P ${CHECKER}
    RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
  set(${result} ${code} PARENT_SCOPE)
  set(${output} "${out}${err}" PARENT_SCOPE)
endfunction()

# make_tree(<name> <relative path> <include line>): a small tree with a clean file on two
# floors and the given line in the given file; returns its src folder in tree_src.
function(make_tree name path line)
  set(src ${WORK_DIR}/${name}/src)
  file(REMOVE_RECURSE ${WORK_DIR}/${name})
  file(WRITE ${src}/db/Clean.cpp
       "#include \"db/Clean.h\"\n#include \"framework/Errors.h\"\n#include <QString>\n#include <QtSql/QSqlQuery>\n")
  file(WRITE ${src}/db/Clean.h "#pragma once\n#include <QtCore/QString>\n")
  file(WRITE ${src}/${path} "// a file of the tree\n#include <QStringList>\n${line}\nint f();\n")
  set(tree_src ${src} PARENT_SCOPE)
endfunction()

# run_case(<case> <tree name>): the case "path|line" placed in a tree of its own and checked;
# sets path, line, code (the check's exit code) and out (what it said).
function(run_case case name)
  string(REPLACE "|" ";" parts "${case}")
  list(GET parts 0 case_path)
  list(GET parts 1 case_line)
  make_tree(${name} ${case_path} "${case_line}")
  run_checker(${tree_src} case_code case_out)
  set(path "${case_path}" PARENT_SCOPE)
  set(line "${case_line}" PARENT_SCOPE)
  set(code "${case_code}" PARENT_SCOPE)
  set(out "${case_out}" PARENT_SCOPE)
endfunction()

# expect_tree_accepted(): the project's own source tree passes as it stands.
function(expect_tree_accepted)
  run_checker(${SOURCE_DIR} code out)
  if(NOT code EQUAL 0)
    list(APPEND failures "the real source tree is refused:\n${out}")
  endif()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

# expect_refused(<cases variable> <word>): each case "path|line" is refused, and the refusal
# names the file, shows the include as written and says the word.
function(expect_refused cases word)
  set(index 0)
  foreach(case IN LISTS ${cases})
    math(EXPR index "${index} + 1")
    run_case("${case}" bad${index})
    string(REGEX MATCH "#[ \t]*include[ \t]*(.*)$" _ "${line}")
    string(FIND "${out}" "${CMAKE_MATCH_1}" at)
    string(FIND "${out}" "${word}" said)
    if(code EQUAL 0)
      list(APPEND failures "'${line}' in src/${path} was accepted")
    elseif(NOT out MATCHES "src/${path}: " OR said EQUAL -1)
      list(APPEND failures "'${line}' in src/${path} was refused without naming it:\n${out}")
    elseif(at EQUAL -1)
      list(APPEND failures "the refusal of '${line}' does not show the include:\n${out}")
    endif()
  endforeach()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

# expect_accepted(<cases variable>): each case "path|line" passes.
function(expect_accepted cases)
  set(index 0)
  foreach(case IN LISTS ${cases})
    math(EXPR index "${index} + 1")
    run_case("${case}" good${index})
    if(NOT code EQUAL 0)
      list(APPEND failures "'${line}' in src/${path} was refused:\n${out}")
    endif()
  endforeach()
  set(failures "${failures}" PARENT_SCOPE)
endfunction()

# finish_cases(<passed>): removes the trees; fails with every failure, or says <passed>.
function(finish_cases passed)
  file(REMOVE_RECURSE ${WORK_DIR})
  if(failures)
    string(REPLACE ";" "\n---\n" text "${failures}")
    message(FATAL_ERROR "${text}")
  endif()
  message(STATUS "${passed}")
endfunction()
