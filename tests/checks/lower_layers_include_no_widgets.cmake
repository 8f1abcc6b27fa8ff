# Fails when a file of the lower layers (models/, utils/, config/, services/, platform/ and
# AppServices) includes something drawn on screen: a header of Qt Widgets (QtWidgets/...,
# <QWidget>, <qmenu.h>...) or one of ui/. The compiler cannot refuse <QtWidgets/QWidget> by
# itself: Qt's include root is shared by all its modules. It also keeps platform/, the lowest
# folder of the services layer, from reaching up into services/.
#
#   cmake -DAPP_DIR=<app sources> -DQT_INCLUDE_DIR=<Qt's include root> [-DALLOWED=<files>]
#         -P lower_layers_include_no_widgets.cmake
#
# ALLOWED lists the files (relative to APP_DIR) of the one lower target that may use a widget:
# the desktop's file chooser, which only AppServices::standard() reaches.

cmake_minimum_required(VERSION 3.24)

foreach(variable APP_DIR QT_INCLUDE_DIR)
  if(NOT IS_DIRECTORY "${${variable}}")
    message(FATAL_ERROR "${variable} is not a folder: '${${variable}}'")
  endif()
endforeach()

# Qt Widgets keeps a few forwarding headers of classes that live in Qt Gui (qaction.h...):
# those are not widgets.
file(GLOB widget_headers RELATIVE "${QT_INCLUDE_DIR}/QtWidgets" "${QT_INCLUDE_DIR}/QtWidgets/*")
file(GLOB lower_headers RELATIVE "${QT_INCLUDE_DIR}/QtGui" "${QT_INCLUDE_DIR}/QtGui/*")
file(GLOB core_headers RELATIVE "${QT_INCLUDE_DIR}/QtCore" "${QT_INCLUDE_DIR}/QtCore/*")
list(APPEND lower_headers ${core_headers})
if(NOT widget_headers)
  message(FATAL_ERROR "no Qt Widgets headers under ${QT_INCLUDE_DIR}/QtWidgets")
endif()
list(REMOVE_ITEM widget_headers ${lower_headers})

# AppServices sits beside the folders but belongs to the services layer; being at the root, it
# would find every folder through its own, so only this check watches it.
file(GLOB_RECURSE files RELATIVE "${APP_DIR}" "${APP_DIR}/models/*" "${APP_DIR}/utils/*"
  "${APP_DIR}/config/*" "${APP_DIR}/services/*" "${APP_DIR}/platform/*" "${APP_DIR}/app_services.*")
set(faults "")
foreach(file IN LISTS files)
  if(file IN_LIST ALLOWED)
    continue()
  endif()
  file(STRINGS "${APP_DIR}/${file}" lines REGEX "^[ \t]*#[ \t]*include")
  foreach(line IN LISTS lines)
    if(NOT line MATCHES "#[ \t]*include[ \t]*[<\"]([^>\"]+)[>\"]")
      continue()
    endif()
    set(name "${CMAKE_MATCH_1}")
    set(why "")
    if(name MATCHES "^QtWidgets(/|$)" OR name IN_LIST widget_headers)
      set(why "a Qt Widgets header")
    elseif(name MATCHES "^ui/")
      set(why "a header of the UI")
    elseif(file MATCHES "^platform/" AND name MATCHES "^(services/|app_services\\.h$)")
      set(why "a header of services/, above platform/")
    endif()
    if(why)
      string(APPEND faults "  ${file}: ${name} (${why})\n")
    endif()
  endforeach()
endforeach()

if(faults)
  message(FATAL_ERROR "The lower layers include what they must not:\n${faults}")
endif()
message(STATUS "The lower layers include no widget or UI header.")
