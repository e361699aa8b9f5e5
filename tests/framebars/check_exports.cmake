# Checks that a plug-in module exports exactly the three entry points:
#   cmake -DNM=nm -DMODULE=framebars.so -P check_exports.cmake
execute_process(COMMAND ${NM} -D --defined-only ${MODULE}
  RESULT_VARIABLE status OUTPUT_VARIABLE listing ERROR_VARIABLE errors)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${MODULE}: ${errors}")
endif()
string(REGEX MATCHALL "[^\n]+" lines "${listing}")
set(names)
foreach(line IN LISTS lines)
  # "address type name"
  string(REGEX REPLACE "^.* " "" name "${line}")
  list(APPEND names ${name})
endforeach()
list(SORT names)
set(expected cpiInitFuncPtrs rpiPluginInit upiPluginCleanup)
if(NOT names STREQUAL expected)
  message(FATAL_ERROR "${MODULE} exports '${names}', not '${expected}'")
endif()
message(STATUS "${MODULE} exports ${names}")
