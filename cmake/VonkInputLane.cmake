# Read by CTest with the test list (not by CMake): puts a test that moves
# the pointer, types or reads back pixels on one of the input servers, so
# that two such tests never share a server but two servers take them side
# by side. Lane 0 is $VONK_TEST_DISPLAY_INPUT; lane 1 is
# $VONK_TEST_DISPLAY_INPUT2 when the test script starts a second server,
# else the first again. Each lane is a resource lock of its own, and the
# tests of both come first (a high COST), so that the two one-at-a-time
# queues start as the run starts rather than after everything else.
function(vonk_input_lane test lane)
  if(lane EQUAL 1 AND DEFINED ENV{VONK_TEST_DISPLAY_INPUT2})
    set_tests_properties("${test}" PROPERTIES RESOURCE_LOCK x11_input2 COST 1000
      ENVIRONMENT "DISPLAY=$ENV{VONK_TEST_DISPLAY_INPUT2};VONK_TEST_DISPLAY_INPUT=$ENV{VONK_TEST_DISPLAY_INPUT2}")
  else()
    set_tests_properties("${test}" PROPERTIES RESOURCE_LOCK x11_input COST 1000)
    if(DEFINED ENV{VONK_TEST_DISPLAY_INPUT})
      set_tests_properties("${test}" PROPERTIES ENVIRONMENT "DISPLAY=$ENV{VONK_TEST_DISPLAY_INPUT}")
    endif()
  endif()
endfunction()
