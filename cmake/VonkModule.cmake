# Helpers that keep every module's build file a few lines long.
#
# vonk_module(NAME [DIRS dir...] [DEPS target...])
#   One static library from every .cpp/.c file in the module's directory
#   (and in the extra DIRS, relative to lib/). Include paths are the
#   module directories themselves, so headers are named "UT_CharString.h".
function(vonk_module NAME)
  cmake_parse_arguments(M "" "" "DIRS;DEPS" ${ARGN})
  set(dirs ${CMAKE_CURRENT_SOURCE_DIR})
  foreach(d IN LISTS M_DIRS)
    list(APPEND dirs ${CMAKE_CURRENT_SOURCE_DIR}/../${d})
  endforeach()
  set(srcs)
  foreach(d IN LISTS dirs)
    file(GLOB s CONFIGURE_DEPENDS ${d}/*.cpp ${d}/*.c)
    list(APPEND srcs ${s})
  endforeach()
  if(NOT srcs)
    # A module whose code has not arrived yet is a header-only interface.
    add_library(${NAME} INTERFACE)
    target_include_directories(${NAME} INTERFACE ${dirs})
    target_link_libraries(${NAME} INTERFACE ${M_DEPS})
    return()
  endif()
  add_library(${NAME} STATIC ${srcs})
  target_include_directories(${NAME} PUBLIC ${dirs})
  target_link_libraries(${NAME} PUBLIC ${M_DEPS})
  # The module's own headers stand in <dir>/private: its sources name them
  # as if they stood beside them, other modules do not see them. Tests that
  # look inside the module link ${NAME}_private.
  set(private)
  foreach(d IN LISTS dirs)
    if(IS_DIRECTORY ${d}/private)
      list(APPEND private ${d}/private)
    endif()
  endforeach()
  if(private)
    target_include_directories(${NAME} PRIVATE ${private})
    add_library(${NAME}_private INTERFACE)
    target_include_directories(${NAME}_private INTERFACE ${private})
  endif()
endfunction()

# vonk_tests(MODULE [DEPS target...] [THREADS suite...] [X11 suite...]
#            [X11_INPUT suite...])
#   One GoogleTest executable test_<MODULE> from tests/<MODULE>/*.cpp,
#   registered with CTest test by test. The THREADS suites (GoogleTest suite
#   names, or regular expressions matching whole suite names, ".*" for all)
#   hold the tests that start threads: their tests get the CTest label
#   "threads", which the ThreadSanitizer run selects with -L threads, and
#   the target vonk_thread_tests builds their programs. The X11 suites need
#   an X server (scripts/test.sh starts one): their tests get the label
#   "x11". The X11_INPUT suites are X11 suites that move the pointer, type
#   keys, read back pixels of mapped windows, or set and read what every
#   client of the server shares (root properties, the stacking order):
#   they run one at a time on each input server: every other one on
#   $VONK_TEST_DISPLAY_INPUT2 when it is set at test time, the others on
#   $VONK_TEST_DISPLAY_INPUT (cmake/VonkInputLane.cmake).
function(vonk_tests MODULE)
  cmake_parse_arguments(T "" "" "DEPS;THREADS;X11;X11_INPUT" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${MODULE}/*.cpp)
  if(NOT srcs)
    return()
  endif()
  set(exe test_${MODULE})
  add_executable(${exe} ${srcs})
  target_link_libraries(${exe} PRIVATE ${T_DEPS} GTest::gtest GTest::gtest_main GTest::gmock)
  # A module's tests see its private headers.
  if(TARGET ${MODULE}_private)
    target_link_libraries(${exe} PRIVATE ${MODULE}_private)
  endif()
  target_include_directories(${exe} PRIVATE ${CMAKE_CURRENT_SOURCE_DIR}/${MODULE})
  target_compile_definitions(${exe} PRIVATE
    VONK_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}/${MODULE}/data"
    VONK_BINARY_DIR="${CMAKE_BINARY_DIR}")
  gtest_discover_tests(${exe}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    DISCOVERY_TIMEOUT 60
    PROPERTIES TIMEOUT 300)
  if(T_THREADS OR T_X11 OR T_X11_INPUT)
    # The discovered names are known only when CTest reads the discovery
    # file (which lists them in ${exe}_TESTS); this file runs after it.
    set(labels ${CMAKE_CURRENT_BINARY_DIR}/${exe}_labels.cmake)
    set(body "include(\"${PROJECT_SOURCE_DIR}/cmake/VonkInputLane.cmake\")\nset(lane 0)\nforeach(t IN LISTS ${exe}_TESTS)\n  set(l)\n")
    if(T_THREADS)
      list(JOIN T_THREADS "|" suites)
      string(APPEND body "  if(t MATCHES \"^(${suites})[.]\")\n    list(APPEND l threads)\n  endif()\n")
    endif()
    if(T_X11 OR T_X11_INPUT)
      set(x11 ${T_X11} ${T_X11_INPUT})
      list(JOIN x11 "|" suites)
      string(APPEND body "  if(t MATCHES \"^(${suites})[.]\")\n    list(APPEND l x11)\n  endif()\n")
    endif()
    string(APPEND body "  if(l)\n    set_tests_properties(\"\${t}\" PROPERTIES LABELS \"\${l}\")\n  endif()\n")
    if(T_X11_INPUT)
      list(JOIN T_X11_INPUT "|" suites)
      # Tests that move the pointer and type run one at a time, on their own
      # server when the test script gives one, so that windows of other
      # tests running meanwhile cannot take their clicks and keys.
      # Every other one goes to the second input server (see
      # VonkInputLane.cmake).
      string(APPEND body "  if(t MATCHES \"^(${suites})[.]\")\n    vonk_input_lane(\"\${t}\" \${lane})\n    math(EXPR lane \"1 - \${lane}\")\n  endif()\n")
    endif()
    string(APPEND body "endforeach()\n")
    file(WRITE ${labels} "${body}")
    set_property(DIRECTORY APPEND PROPERTY TEST_INCLUDE_FILES ${labels})
  endif()
  if(T_THREADS)
    # One target builds every test program that has such tests.
    if(NOT TARGET vonk_thread_tests)
      add_custom_target(vonk_thread_tests)
    endif()
    add_dependencies(vonk_thread_tests ${exe})
  endif()
endfunction()
