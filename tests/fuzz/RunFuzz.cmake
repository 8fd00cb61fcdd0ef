# Configures and builds the fuzz configuration (clang + libFuzzer) and runs each fuzz target for a few
# seconds on its seed corpus, as many side by side as there are cores. New inputs the fuzzer finds go to WORK_DIR, never into the source tree; a
# crash leaves its input in WORK_DIR/<target>/ and fails the test.
# Inputs: SOURCE_DIR, FUZZ_DIR, WORK_DIR, TARGETS (list), SECONDS; JOBS (optional) caps the cores used.
find_program(_clangxx clang++)
find_program(_clang clang)
if(NOT _clangxx OR NOT _clang)
  message("fuzz run skipped: clang is not installed (install the clang package to run the fuzz targets)")
  return()
endif()

include(ProcessorCount)
ProcessorCount(_cores)
if(_cores LESS 1)
  set(_cores 2)
endif()
if(JOBS)
  set(_cores ${JOBS})
endif()

file(MAKE_DIRECTORY ${WORK_DIR})
# Several build trees of one checkout share build-fuzz; one of them configures and builds it at a time.
file(MAKE_DIRECTORY ${FUZZ_DIR})
file(LOCK ${FUZZ_DIR}/.fuzz-run.lock GUARD PROCESS TIMEOUT 1200 RESULT_VARIABLE _lock)
if(NOT _lock EQUAL 0)
  message(FATAL_ERROR "fuzz: could not lock build-fuzz: ${_lock}")
endif()
if(NOT EXISTS ${FUZZ_DIR}/build.ninja)
  execute_process(COMMAND ${CMAKE_COMMAND} --preset fuzz
    WORKING_DIRECTORY ${SOURCE_DIR}
    OUTPUT_FILE ${WORK_DIR}/configure.log ERROR_FILE ${WORK_DIR}/configure.log
    RESULT_VARIABLE _rc)
  if(NOT _rc EQUAL 0)
    file(READ ${WORK_DIR}/configure.log _log)
    message(FATAL_ERROR "fuzz: configuring build-fuzz failed:\n${_log}")
  endif()
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${FUZZ_DIR} --target ${TARGETS} -j ${_cores}
  OUTPUT_FILE ${WORK_DIR}/build.log ERROR_FILE ${WORK_DIR}/build.log
  RESULT_VARIABLE _rc)
if(NOT _rc EQUAL 0)
  file(READ ${WORK_DIR}/build.log _log)
  message(FATAL_ERROR "fuzz: building the fuzz targets failed:\n${_log}")
endif()

file(LOCK ${FUZZ_DIR}/.fuzz-run.lock RELEASE)

# The targets run side by side, as many at a time as there are cores; each writes its own log.
find_program(_sh sh REQUIRED)
set(_failed "")
set(_queue ${TARGETS})
while(_queue)
  set(_batch "")
  set(_commands "")
  foreach(_i RANGE 1 ${_cores})
    if(NOT _queue)
      break()
    endif()
    list(POP_FRONT _queue _t)
    list(APPEND _batch ${_t})
    set(_work ${WORK_DIR}/${_t})
    file(MAKE_DIRECTORY ${_work}/corpus)
    string(REPLACE "fuzz_" "" _seeds ${_t})
    list(APPEND _commands COMMAND ${_sh} -c
      "exec '${FUZZ_DIR}/bin/${_t}' -max_total_time=${SECONDS} -runs=2000000 -max_len=65536 -timeout=10 -rss_limit_mb=2048 -print_final_stats=1 '-artifact_prefix=${_work}/' '${_work}/corpus' '${SOURCE_DIR}/tests/fuzz/corpus/${_seeds}' > '${_work}/fuzz.log' 2>&1 < /dev/null")
  endforeach()
  execute_process(${_commands} WORKING_DIRECTORY ${WORK_DIR} RESULTS_VARIABLE _rcs)
  foreach(_t ${_batch})
    list(POP_FRONT _rcs _rc)
    file(READ ${WORK_DIR}/${_t}/fuzz.log _out)
    string(REGEX MATCH "stat::number_of_executed_units: *[0-9]+" _runs "${_out}")
    message("${_t}: exit ${_rc}; ${_runs}")
    if(NOT _rc EQUAL 0)
      message("${_out}")
      list(APPEND _failed ${_t})
    endif()
  endforeach()
endwhile()
if(_failed)
  message(FATAL_ERROR "fuzz: failing targets: ${_failed} (inputs kept under ${WORK_DIR})")
endif()
