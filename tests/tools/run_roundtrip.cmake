# The round trip of a return file: for each seed of SEEDS, one build/qbl makes
# COUNT random edits on a couple's returns, saves them to a file in WORKDIR,
# dumps every field of the forms in use, every entered field of the others and
# every field of the forms computed aside (not in use, yet computed: the open
# computes them again from the entries) and recomputes both returns, which
# must change nothing ("recalc: 0 changed"); a fresh build/qbl opens the file
# and dumps them again. The two dumps must be equal, but for the values named
# in kExceptions below. When the edits went from client to client (new, open),
# the last client's edits replayed alone in a fresh build/qbl must give the
# same dump too: nothing of an earlier client may outlive it. Every seed runs; the failing ones are
# listed at the end, each with the command that replays its edits.
#   cmake -DQBL=build/qbl -DSEEDS="1;2" -DCOUNT=60 -DWORKDIR=/tmp -P run_roundtrip.cmake
# SEEDS may also be a range, FIRST..LAST. The dumps end with the EFILE record
# and the barcode text of the first person's return, which must come back too.
# SCRIPT=path.qbl takes that script's edits in place of random ones (SEEDS and
# COUNT are then not needed): its own output is left out of the comparison.

# Values that are new at each open, each with its reason: a line of the dump
# matching one of these regular expressions is left out of the comparison.
# None now: T183's document control number is computed again from the number
# the file keeps (doc_control_num1), whether or not the open drew the same.
set(kExceptions)

# Values a program draws anew each time, left out of the comparison of the
# last client with the same edits in a program just started: T183's number
# (doc_control_num1, and doc_control_num shown from it) is made from a count
# of the filings the run has started, so another run gives another (an open
# keeps the file's).
set(kAloneExceptions
  "[01] T183#[0-9]+ doc_control_num1?\t[^\n]*"
)

# ROADS=roads takes the generator's further roads too; ROADS=clients those
# and the roads between clients.
if(NOT DEFINED ROADS)
  set(ROADS "")
endif()
set(needed QBL SEEDS COUNT WORKDIR)
if(DEFINED SCRIPT)
  get_filename_component(stem "${SCRIPT}" NAME_WE)
  set(SEEDS "${stem}")
  set(needed QBL WORKDIR)
endif()
foreach(var ${needed})
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "run_roundtrip.cmake needs -D${var}=...")
  endif()
endforeach()

if(SEEDS MATCHES "^([0-9]+)\\.\\.([0-9]+)$")
  set(first ${CMAKE_MATCH_1})
  set(last ${CMAKE_MATCH_2})
  set(SEEDS "")
  foreach(seed RANGE ${first} ${last})
    list(APPEND SEEDS ${seed})
  endforeach()
endif()
file(MAKE_DIRECTORY "${WORKDIR}")

# The dump as the comparison reads it: each field by its display text (the
# value behind it is the engine's, formatted as its last computation left it),
# the excepted lines left out.
function(comparable text out)
  set(text "\n${text}")
  string(REGEX REPLACE "\n([01] [^\t\n]+)\t[^\t\n]*\t" "\n\\1\t" text "${text}")
  foreach(pattern ${kExceptions})
    string(REGEX REPLACE "\n${pattern}" "" text "${text}")
  endforeach()
  set(${out} "${text}" PARENT_SCOPE)
endfunction()

# Runs a script in a fresh build/qbl: its output, or unset when it stopped.
function(run_qbl script what out)
  # In the work folder: a script's own saves land there, apart from the other tests'.
  execute_process(COMMAND ${QBL} ${script} WORKING_DIRECTORY "${WORKDIR}" OUTPUT_VARIABLE text ERROR_VARIABLE err
                  RESULT_VARIABLE rc)
  if(rc EQUAL 0)
    set(${out} "${text}" PARENT_SCOPE)
  else()
    message(SEND_ERROR "seed ${seed}: ${what} stopped (${rc}): ${err}")
    unset(${out} PARENT_SCOPE)
  endif()
endfunction()

# Shows how two dumps of the seed differ: each written beside its file
# (roundtrip_SEED.LEFT, roundtrip_SEED.RIGHT), their diff, how to replay it.
function(report_difference what left leftText right rightText replay)
  file(WRITE "${WORKDIR}/roundtrip_${seed}.${left}" "${leftText}")
  file(WRITE "${WORKDIR}/roundtrip_${seed}.${right}" "${rightText}")
  execute_process(COMMAND diff "${WORKDIR}/roundtrip_${seed}.${left}" "${WORKDIR}/roundtrip_${seed}.${right}"
                  OUTPUT_VARIABLE difference)
  message(NOTICE "seed ${seed}: ${what} (< ${left}, > ${right}):\n${difference}replay: ${replay}")
  message(SEND_ERROR "seed ${seed}: ${what}")
endfunction()

set(failed "")
foreach(seed ${SEEDS})
  set(file "${WORKDIR}/roundtrip_${seed}.X17")
  set(edits "${WORKDIR}/roundtrip_${seed}_edit.qbl")
  set(reopen "${WORKDIR}/roundtrip_${seed}_open.qbl")
  file(REMOVE "${file}")
  # The return shown after an open is the first person's.
  # One clock for both, as the barcode text holds the day it was made.
  set(dumps "clock 2018-03-01 10:00\ndump used\ndump entered\ndump aside\nefile-record\nbarcode-text\n")
  set(last "${WORKDIR}/roundtrip_${seed}_last.qbl")
  file(REMOVE "${last}")
  if(DEFINED SCRIPT)
    file(READ "${SCRIPT}" script)
    file(WRITE "${edits}" "${script}\nsave ${file}\nperson 0\n${dumps}recalc\n")
    run_qbl("${SCRIPT}" "the script" own)
  else()
    file(WRITE "${edits}"
         "random-edits ${seed} ${COUNT} ${ROADS} last ${last}\nsave ${file}\nperson 0\n${dumps}recalc\n")
  endif()
  # A script's clock and settings hold in the run that opens its file too, as
  # a preparer opens it the same day with the same settings: T183 then
  # draws the number the file holds.
  set(setup "")
  if(DEFINED SCRIPT)
    file(STRINGS "${SCRIPT}" setupLines REGEX "^(clock|setting) ")
    foreach(line ${setupLines})
      string(APPEND setup "${line}\n")
    endforeach()
  endif()
  file(WRITE "${reopen}" "${setup}open ${file}\n${dumps}")
  run_qbl("${edits}" "the edits" before)
  if(NOT DEFINED before)
    list(APPEND failed "${seed}")
    continue()
  endif()
  if(DEFINED SCRIPT)
    # The script's own output first, as it printed it alone.
    string(LENGTH "${own}" skip)
    string(SUBSTRING "${before}" 0 ${skip} head)
    if(NOT head STREQUAL own)
      message(SEND_ERROR "${seed}: the script printed otherwise before the save")
      list(APPEND failed "${seed}")
      continue()
    endif()
    string(SUBSTRING "${before}" ${skip} -1 before)
  endif()
  # The edits' figures are the entries' own: recomputing them changes nothing.
  if(NOT before MATCHES "\nrecalc: ([0-9]+) changed\n$")
    message(SEND_ERROR "seed ${seed}: no recalc line after the edits")
    list(APPEND failed "${seed}")
    continue()
  endif()
  if(NOT CMAKE_MATCH_1 EQUAL 0)
    message(SEND_ERROR "seed ${seed}: recomputing after the edits changed ${CMAKE_MATCH_1} fields\n"
                       "replay: random-edits ${seed} ${COUNT} ${ROADS} print, then recalc")
    list(APPEND failed "${seed}")
    continue()
  endif()
  string(REGEX REPLACE "recalc: 0 changed\n$" "" before "${before}")
  run_qbl("${reopen}" "the open" after)
  if(NOT DEFINED after)
    list(APPEND failed "${seed}")
    continue()
  endif()
  comparable("${before}" before)
  comparable("${after}" after)
  if(before STREQUAL after)
    if(EXISTS "${last}")
      # The last client alone, in a program just started.
      set(alone "${WORKDIR}/roundtrip_${seed}_alone.qbl")
      file(READ "${last}" lastEdits)
      file(WRITE "${alone}" "${lastEdits}save ${WORKDIR}/roundtrip_${seed}_alone.X17\nperson 0\n${dumps}")
      run_qbl("${alone}" "the last client alone" fresh)
      if(NOT DEFINED fresh)
        list(APPEND failed "${seed}")
        continue()
      endif()
      comparable("${fresh}" fresh)
      set(kept "${before}")
      foreach(pattern ${kAloneExceptions})
        string(REGEX REPLACE "\n${pattern}" "" kept "${kept}")
        string(REGEX REPLACE "\n${pattern}" "" fresh "${fresh}")
      endforeach()
      if(NOT kept STREQUAL fresh)
        list(APPEND failed "${seed}")
        report_difference("the last client differs from the same edits in a program just started"
                          saved "${kept}" alone "${fresh}" "${alone}")
        continue()
      endif()
      string(REGEX REPLACE "\\.qbl$" ".X17" lastFile "${last}")
      file(REMOVE "${last}" "${lastFile}" "${alone}" "${WORKDIR}/roundtrip_${seed}_alone.X17")
    endif()
    file(REMOVE "${file}" "${edits}" "${reopen}")
    continue()
  endif()
  list(APPEND failed "${seed}")
  report_difference("the opened returns differ from the saved ones" saved "${before}" opened "${after}"
                    "random-edits ${seed} ${COUNT} ${ROADS} print (file ${file})")
endforeach()
if(failed)
  message(FATAL_ERROR "failing seeds: ${failed}")
endif()
