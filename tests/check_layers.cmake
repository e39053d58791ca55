# The folders are layers: a file includes only headers of its own folder
# and of the folders below it. Run as `cmake -DSOURCE_DIR=... -P`; fails
# naming every include that reaches up or sideways.
#
#   shell                          the wiring: every folder
#   instructor                     wizard, testmaster, testing, panel, instruments, app, core
#   help                           wizard, panel, instruments, app, core
#   wizard     testmaster          panel, instruments, app, core  /  testing, app, core
#              testing             panel, instruments, app, core
#   panel                          instruments, app, core
#   instruments                    app, core
#   app                            core
#   core                           nothing else
cmake_minimum_required(VERSION 3.25)
set(_below_core "")
set(_below_app core)
set(_below_instruments app core)
set(_below_panel instruments app core)
set(_below_testing panel instruments app core)
set(_below_testmaster testing panel instruments app core)
set(_below_wizard panel instruments app core)
set(_below_help wizard panel instruments app core)
set(_below_instructor wizard testmaster testing panel instruments app core)
set(_below_shell instructor help wizard testmaster testing panel instruments app core)
set(_layers core app instruments panel testing testmaster wizard help instructor shell)

set(_wrong "")
foreach(_layer IN LISTS _layers)
  file(GLOB _files "${SOURCE_DIR}/${_layer}/*.h" "${SOURCE_DIR}/${_layer}/*.cpp")
  foreach(_file IN LISTS _files)
    file(STRINGS "${_file}" _includes REGEX "^#include \"[a-z_]+/")
    foreach(_line IN LISTS _includes)
      string(REGEX REPLACE "^#include \"([a-z_]+)/.*" "\\1" _folder "${_line}")
      if(_folder STREQUAL _layer OR NOT _folder IN_LIST _layers)
        continue()
      endif()
      if(NOT _folder IN_LIST _below_${_layer})
        file(RELATIVE_PATH _name "${SOURCE_DIR}" "${_file}")
        string(APPEND _wrong "  ${_name}: ${_line}\n")
      endif()
    endforeach()
  endforeach()
endforeach()
if(_wrong)
  message(FATAL_ERROR "Includes that reach up or sideways:\n${_wrong}")
endif()
message(STATUS "Every include stays in its folder's layer or below it.")
