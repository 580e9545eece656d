# What keeps a clean build short on a small machine: a fast linker, precompiled headers
# shared between targets, and shared libraries instead of one large static archive linked
# into every program (see src/ and tests/).

include(CheckLinkerFlag)

# Debug information: line tables only (-g1) unless asked otherwise. Backtraces and profilers
# still name every function and line, and the compiler writes a fraction of the full -g output.
set(VELA_DEBUG_INFO "-g1" CACHE STRING "Debug-information flag of RelWithDebInfo builds (-g for full)")
if(CMAKE_BUILD_TYPE STREQUAL "RelWithDebInfo")
  string(REGEX REPLACE "(^| )-g[0-9]*( |$)" " ${VELA_DEBUG_INFO} " CMAKE_CXX_FLAGS_RELWITHDEBINFO
         "${CMAKE_CXX_FLAGS_RELWITHDEBINFO}")
  string(STRIP "${CMAKE_CXX_FLAGS_RELWITHDEBINFO}" CMAKE_CXX_FLAGS_RELWITHDEBINFO)
endif()

# mold, else lld: either links several times faster than the default ld.bfd.
set(VELA_LINKER "" CACHE STRING "Linker passed to -fuse-ld (mold, lld, gold, bfd); empty: mold or lld when installed")
if(VELA_LINKER)
  add_link_options(-fuse-ld=${VELA_LINKER})
else()
  foreach(candidate mold lld)
    check_linker_flag(CXX -fuse-ld=${candidate} VELA_LINKER_${candidate}_WORKS)
    if(VELA_LINKER_${candidate}_WORKS)
      add_link_options(-fuse-ld=${candidate})
      break()
    endif()
  endforeach()
endif()

# Precompiled headers: the Qt headers every source parses (QString alone brings in more than
# 100,000 lines) and, for tests, GoogleTest. One header per kind, built once by the first
# target of that kind and reused by the others.
set(vela_pch_core
  <QString> <QStringList> <QByteArray> <QList> <QHash> <QMap> <QSet> <QVariant> <QVariantMap>
  <QDate> <QDateTime> <QFile> <QFileInfo> <QDir> <QSaveFile> <QTemporaryFile> <QTextStream>
  <QRegularExpression> <QJsonObject> <QJsonArray> <QJsonDocument> <QLocale> <QObject>
  <QCoreApplication> <QSqlDatabase> <QSqlQuery> <QSqlRecord> <QSqlError>
  <algorithm> <functional> <map> <memory> <optional> <vector>)
set(vela_pch_ui ${vela_pch_core}
  <QApplication> <QWidget> <QDialog> <QMainWindow> <QLabel> <QPushButton> <QLineEdit> <QComboBox>
  <QCheckBox> <QTableView> <QHeaderView> <QMessageBox> <QBoxLayout> <QGridLayout> <QFormLayout>
  <QDialogButtonBox>)
set(vela_pch_test ${vela_pch_core} <QTemporaryDir> <QProcess> <gtest/gtest.h> <gmock/gmock.h>)
# Screen tests parse the widget headers and QtTest on top of the test framework.
set(vela_pch_test_ui ${vela_pch_ui} <QTemporaryDir> <QProcess> <QTest> <QSignalSpy> <QTimer> <QAction>
  <QRadioButton> <QToolButton> <QSpinBox> <QTableWidget> <QProgressBar> <QPlainTextEdit> <QTreeView>
  <QStandardItemModel> <gtest/gtest.h> <gmock/gmock.h>)

# vela_precompile(<target> core|ui|test|test_ui)
function(vela_precompile target kind)
  if(NOT VELA_PCH)
    return()
  endif()
  get_property(owner GLOBAL PROPERTY vela_pch_owner_${kind})
  if(owner)
    target_precompile_headers(${target} REUSE_FROM ${owner})
  else()
    target_precompile_headers(${target} PRIVATE ${vela_pch_${kind}})
    set_property(GLOBAL PROPERTY vela_pch_owner_${kind} ${target})
  endif()
endfunction()
