# mossgrove --headless --seconds 10 exits 0; its log shows the driver's start and, last, "Destroy driver".
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
# --lang answers the first start's language choice, so the run goes on to the main scene and its driver.
execute_process(COMMAND ${GAME} --headless --seconds 10 --pref-dir ${WORK} --lang en -q RESULT_VARIABLE rc TIMEOUT 120)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "headless run exited with ${rc}")
endif()
file(READ ${WORK}/mossgrove.log log)
string(FIND "${log}" "Driver start" start)
string(FIND "${log}" "Destroy driver" end REVERSE)
if(start EQUAL -1 OR end EQUAL -1 OR end LESS start)
  message(FATAL_ERROR "log lacks the driver's start or its end:\n${log}")
endif()
