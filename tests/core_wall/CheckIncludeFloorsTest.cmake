# The floor check, run on the real source tree and on small trees made for each case.
#   cmake -DCHECKER=... -DFLOORS_FILE=... -DSOURCE_DIR=<src> -DWORK_DIR=<scratch> -P CheckIncludeFloorsTest.cmake

cmake_minimum_required(VERSION 3.21)

set(checker_options -DFLOORS_FILE=${FLOORS_FILE})
include(${CMAKE_CURRENT_LIST_DIR}/IncludeCheckCases.cmake)

# 1. The project as it stands keeps every include on its floor.
expect_tree_accepted()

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
expect_refused(bad_cases "may not include")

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
expect_accepted(good_cases)

# 4. A folder the table does not place may not hold sources; several offences are all listed.
make_tree(unplaced novidade/Coisa.cpp "#include \"db/Clean.h\"")
file(WRITE ${tree_src}/totals/Two.cpp "#include \"import/Three.h\"\n")
run_checker(${tree_src} code out)
if(code EQUAL 0 OR NOT out MATCHES "src/novidade/Coisa.cpp" OR NOT out MATCHES "src/totals/Two.cpp")
  list(APPEND failures "an unplaced folder and an upward include were not both listed:\n${out}")
endif()

# 5. A table whose folders include each other is refused, even on a tree that keeps to it.
set(loop_table ${WORK_DIR}/LoopFloors.txt)
file(WRITE ${loop_table} "# a loop\nframework:\ndb: framework sip\nsip: db framework\n")
make_tree(loop sip/Item.cpp "#include \"db/Clean.h\"")
run_checker(${tree_src} code out -DFLOORS_FILE=${loop_table})
if(code EQUAL 0 OR NOT out MATCHES "db sip" OR NOT out MATCHES "loop")
  list(APPEND failures "a table with a loop between db and sip was accepted:\n${out}")
endif()

finish_cases("floor check: the tree passes and every include of a folder above is refused")
