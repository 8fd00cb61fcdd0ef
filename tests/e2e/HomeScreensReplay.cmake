# The home screens by an input script, headless, from home: the settings switch to Japanese (the HUD
# relabels with them) and turn the sound off, the guide shows every page by its arrow and a swipe and
# closes back to the settings, the rabbit is chosen on a record with 6 medals, and a course starts with the
# rabbit on the board, and the rabbit rolls along the placed route to the apple. The analytics file holds the events in that order; a restart keeps the language, the sound
# setting and the character.
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
function(run_game)
  execute_process(COMMAND ${GAME} --headless --pref-dir ${WORK} ${ARGN} -q
                  RESULT_VARIABLE rc TIMEOUT 300)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "headless run ${ARGN} exited with ${rc}")
  endif()
endfunction()
function(expect_order text)
  set(last -1)
  foreach(what ${ARGN})
    string(FIND "${text}" "${what}" at)
    if(at EQUAL -1 OR at LESS last)
      message(FATAL_ERROR "\"${what}\" is missing or out of order in:\n${text}")
    endif()
    string(LENGTH "${what}" len)
    math(EXPR last "${at} + ${len}")
    string(SUBSTRING "${text}" ${last} -1 text)
    set(last 0)
  endforeach()
endfunction()
function(player_record out)
  file(READ ${WORK}/preferences.json prefs)
  string(JSON record GET "${prefs}" values com.brightfold.mossgrove.PLAYER_DATA string)
  set(${out} "${record}" PARENT_SCOPE)
endfunction()

# Japanese (1), the sound off and the rabbit (1) in the stored record.
function(expect_choices when)
  player_record(record)
  string(JSON language GET "${record}" Language)
  string(JSON sound GET "${record}" Sound)
  string(JSON character GET "${record}" selectedIndexCharacter)
  if(NOT language EQUAL 1 OR sound OR NOT character EQUAL 1)
    message(FATAL_ERROR "${when}: Language ${language}, Sound ${sound}, character ${character}")
  endif()
endfunction()

# The first start goes to the tutorial course; then a record that has earned 6 medals and the rabbit.
run_game(--lang en --seconds 3)
file(READ ${WORK}/preferences.json prefs)
player_record(record)
string(JSON record SET "${record}" Medal 6)
string(JSON record SET "${record}" CharacterHas "[0, 1]")
string(REPLACE "\\" "\\\\" record "${record}")
string(REPLACE "\"" "\\\"" record "${record}")
string(JSON prefs SET "${prefs}" values com.brightfold.mossgrove.PLAYER_DATA string "\"${record}\"")
file(WRITE ${WORK}/preferences.json "${prefs}")
file(WRITE ${WORK}/analytics.jsonl "")

run_game(--seconds 46 --replay ${SCRIPT})
file(READ ${WORK}/analytics.jsonl events)
file(READ ${WORK}/mossgrove.log log)
expect_order("${events}" "H_1_" "H_4_1_" "H_4_2_" "H_4_3_" "H_4_4_1_" "H_4_4_2_" "H_4_5_" "H_4_6_" "H_4_7_"
             "H_4_8_" "H_4_4_1_" "H_3_1_" "H_2_4_")
expect_order("${log}" "Scene loaded: Home" "Scene loaded: Game" "Begin -> Puzzle" "Character: Character2 runs along"
             "Battle: Glow -> Clear")
expect_choices("after the run")

# A restart (to home) keeps all three.
run_game(--seconds 6)
expect_choices("after a restart")
