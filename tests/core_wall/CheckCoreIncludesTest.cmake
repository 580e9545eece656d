# The include check, run on the real source tree and on small trees made for each case.
#   cmake -DCHECKER=... -DNAMES_FILE=... -DSOURCE_DIR=<src> -DWORK_DIR=<scratch> -P CheckCoreIncludesTest.cmake

cmake_minimum_required(VERSION 3.21)

set(checker_options -DNAMES_FILE=${NAMES_FILE})
include(${CMAKE_CURRENT_LIST_DIR}/IncludeCheckCases.cmake)

# 1. The project as it stands has no widget include in its core.
expect_tree_accepted()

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
expect_refused(bad_cases "widget")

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
expect_accepted(good_cases)

# 4. Several offences are all listed, not only the first.
make_tree(several operators/One.h "#include <QWidget>")
file(WRITE ${tree_src}/totals/Two.cpp "#include <QtPrintSupport/QPrinter>\n")
run_checker(${tree_src} code out)
if(code EQUAL 0 OR NOT out MATCHES "src/operators/One.h" OR NOT out MATCHES "src/totals/Two.cpp")
  list(APPEND failures "two offending files were not both listed:\n${out}")
endif()

finish_cases("include check: the tree passes and every widget include is refused")
