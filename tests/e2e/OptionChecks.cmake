# Option values the run cannot honour are refused before it starts, with the reason and exit 2: seconds
# that are not a finite number of 0 or more, addresses the game does not fetch from, --screenshot-at
# without --screenshot or later than --seconds, and an input script with a line that does not read
# (named by file and line). Each run has a time limit: a value that slips through would otherwise run for
# ever.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})

function(expect_refused what says)
  execute_process(COMMAND ${GAME} --headless --pref-dir ${WORK} --lang en -q ${ARGN}
    RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_QUIET TIMEOUT 30)
  if(NOT rc EQUAL 2)
    message(FATAL_ERROR "${what}: exit '${rc}', expected 2:\n${err}")
  endif()
  string(FIND "${err}" "${says}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${what}: stderr does not say \"${says}\":\n${err}")
  endif()
endfunction()

foreach(bad nan inf -inf -1 1e400 ten)
  expect_refused("--seconds ${bad}" "'${bad}' is not a number of seconds (finite, 0 or more)" --seconds ${bad})
endforeach()
expect_refused("--screenshot-at nan" "'nan' is not a number of seconds" --screenshot ${WORK}/s.png --screenshot-at nan)
expect_refused("--screenshot-at without --screenshot" "--screenshot-at needs --screenshot FILE"
  --seconds 1 --screenshot-at 0.5)
expect_refused("--screenshot-at after --seconds" "--screenshot-at 3 is after --seconds 2"
  --seconds 2 --screenshot ${WORK}/s.png --screenshot-at 3)
expect_refused("the later of two --screenshot-at after --seconds" "--screenshot-at 5 is after --seconds 2"
  --seconds 2 --screenshot ${WORK}/s.png --screenshot-at 1,5)

# Addresses: the content server is http(s), the web pages' base https; nothing else is fetched.
foreach(bad "ftp://example.org/" "file:///etc/" "example.org" "https://")
  expect_refused("--content-server ${bad}" "'${bad}' is not an http or https address" --content-server ${bad})
endforeach()
expect_refused("--web-base http" "'http://example.org' is not an https address" --web-base http://example.org)

# A script with a bad third line: nothing of it is played, the log names the file and the line.
file(WRITE ${WORK}/run.txt "at 1 s tap (540, 1700)\n# a comment\nat 2 s tap 540 1700\n")
expect_refused("a bad --replay line" "run.txt:3: expected a position like (540, 1700) after 'tap'"
  --seconds 5 --replay ${WORK}/run.txt)
file(READ ${WORK}/mossgrove.log log)
string(FIND "${log}" "run.txt:3:" logged)
string(FIND "${log}" "Driver start" started)
if(logged EQUAL -1 OR NOT started EQUAL -1)
  message(FATAL_ERROR "a bad --replay line: the log does not name it, or the game started:\n${log}")
endif()
expect_refused("a missing --replay file" "${WORK}/none.txt: cannot be read" --seconds 5 --replay ${WORK}/none.txt)
expect_refused("an unwritable --record file" "--record ${WORK}/no/such/folder.txt: cannot be written"
  --seconds 5 --record ${WORK}/no/such/folder.txt)

# Good values still run: a hand-written script of every verb plays to the end of its run.
file(WRITE ${WORK}/verbs.txt "clock 1767225600\nat 0.5 s tap (540, 1700)\nat 1 s drag from (100, 1800) to (900, 1800) over 0.3 s\n"
  "at 1.5 s hold (540, 960) for 0.2 s\nat 2 s key Escape\nframe 70 mouse-move (10, 10)\n")
execute_process(COMMAND ${GAME} --headless --pref-dir ${WORK} --lang en -q --seconds 3 --replay ${WORK}/verbs.txt
  --record ${WORK}/verbs-recorded.txt RESULT_VARIABLE rc TIMEOUT 60)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "a script of every verb: exit ${rc}")
endif()
file(STRINGS ${WORK}/verbs-recorded.txt recorded REGEX "^frame ")
list(LENGTH recorded events)
# tap 2, drag 1 + 9 moves + 1, hold 2, key 2, mouse-move 1
if(NOT events EQUAL 18)
  file(READ ${WORK}/verbs-recorded.txt text)
  message(FATAL_ERROR "a script of every verb recorded ${events} events, expected 18:\n${text}")
endif()
