# Installs MODULE as an updated module in a fresh persistent folder DATA_DIR (InstallModuleUpdate.cmake),
# damaging the "dialgo" piece when DAMAGE is set, then runs the launcher LAUNCHER on it and checks that
# every fragment of EXPECT appears in its output and that it ended normally.
include(${CMAKE_CURRENT_LIST_DIR}/InstallModuleUpdate.cmake)
execute_process(COMMAND ${LAUNCHER} --headless --frames 200 --data-dir ${DATA_DIR}
                OUTPUT_VARIABLE output ERROR_VARIABLE errors RESULT_VARIABLE result)
set(all "${output}${errors}")
if(NOT result EQUAL 0)
  message(FATAL_ERROR "the launcher ended with ${result}:\n${all}")
endif()
foreach(fragment IN LISTS EXPECT)
  string(FIND "${all}" "${fragment}" found)
  if(found EQUAL -1)
    message(FATAL_ERROR "missing from the launcher's output: ${fragment}\n${all}")
  endif()
endforeach()
