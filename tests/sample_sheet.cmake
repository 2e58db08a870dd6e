# Draws the sample pet's sheet afresh and compares it with the one the README
# shows, so that it never goes stale. `cmake --workflow --preset sample`
# redraws it. Takes SAMPLE, PETKIT, SHEET and WORK.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
execute_process(COMMAND ${SAMPLE} ${WORK} COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${PETKIT} sheet ${WORK} ${WORK}/sheet.png OUTPUT_QUIET
                COMMAND_ERROR_IS_FATAL ANY)
execute_process(COMMAND ${CMAKE_COMMAND} -E compare_files ${WORK}/sheet.png ${SHEET}
                RESULT_VARIABLE different)
if(different)
  message(FATAL_ERROR "${SHEET} is not the sample's sheet: run cmake --workflow --preset sample")
endif()
