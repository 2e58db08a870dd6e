# Runs groff over a manual page with every warning on and fails if it says
# anything. Takes GROFF and PAGE.
execute_process(COMMAND ${GROFF} -man -ww -z ${PAGE} OUTPUT_VARIABLE out ERROR_VARIABLE out
                RESULT_VARIABLE failed)
if(failed OR NOT out STREQUAL "")
  message(FATAL_ERROR "groff -man -ww -z ${PAGE}:\n${out}")
endif()
