# SPDX-License-Identifier: GPL-3.0-or-later
# Qt's and the standard library's headers are most of the work of every
# compile. Each kind of target parses them once per build into a precompiled
# header that the others of its kind reuse. A reuse needs the same compiler
# options (a library's -fPIC is not an executable's -fPIE), hence one owner per
# kind: headless libraries, widget libraries, and the test executables.
# Where the options differ after all, the compiler reads the plain header
# instead: slower, never wrong.
option(TELMARO_PCH "Precompiled headers" ON)

set(TELMARO_PCH_CORE
  <algorithm> <array> <atomic> <chrono> <cstdint> <cstring> <functional>
  <memory> <mutex> <optional> <string> <string_view> <thread> <vector>
  <QByteArray> <QDir> <QFile> <QFileInfo> <QObject> <QString> <QStringList>
  <QTimer>)
set(TELMARO_PCH_WIDGETS ${TELMARO_PCH_CORE}
  <QAction> <QApplication> <QCheckBox> <QColor> <QComboBox> <QDialog>
  <QFormLayout> <QGroupBox> <QHBoxLayout> <QLabel> <QLineEdit> <QMessageBox>
  <QPainter> <QPushButton> <QTabWidget> <QToolButton> <QTreeWidget>
  <QVBoxLayout> <QWidget>)

# telmaro_pch_owner(name STATIC|EXECUTABLE headers... LINKS libs...)
function(telmaro_pch_owner name type)
  cmake_parse_arguments(P "" "" "HEADERS;LINKS" ${ARGN})
  if(type STREQUAL "EXECUTABLE")
    add_executable(${name} EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/cmake/pch/owner_main.cpp)
  else()
    add_library(${name} STATIC EXCLUDE_FROM_ALL ${PROJECT_SOURCE_DIR}/cmake/pch/owner.cpp)
  endif()
  set_target_properties(${name} PROPERTIES AUTOMOC OFF)
  target_link_libraries(${name} PRIVATE ${P_LINKS})
  target_precompile_headers(${name} PRIVATE ${P_HEADERS})
  telmaro_warnings(${name})
endfunction()

# telmaro_use_pch(target owner): `target` compiles with `owner`'s header.
function(telmaro_use_pch target owner)
  if(TELMARO_PCH)
    target_precompile_headers(${target} REUSE_FROM ${owner})
  endif()
endfunction()

if(TELMARO_PCH)
  telmaro_pch_owner(telmaro_pch_core STATIC HEADERS ${TELMARO_PCH_CORE} LINKS Qt6::Core)
  telmaro_pch_owner(telmaro_pch_widgets STATIC HEADERS ${TELMARO_PCH_WIDGETS}
                    LINKS Qt6::Widgets)
endif()
