# The same entries by every road they can take: each ROAD.qbl of CASEDIR is
# one road (typed, imported from a reply, the spouse's return joined, carried
# forward, the entries in another order) to the same return. Each runs in a
# fresh build/qbl in WORKDIR, beside a copy of the case's other files, and
# then settles as every road must end:
#   recalc (which must change nothing), then the first person's EFILE record,
#   barcode text and every field of the forms in use (dump used),
# and saves its return; a fresh build/qbl opens that file, which must open
# whole (no alert), change nothing on recalc and give the same again. What a
# road prints before that (its words: a lowering named on the status line or
# in an alert, an entry refused) must equal ROAD.out; what all roads and their
# opens give once settled must be equal, but for the return's saved mark.
#   cmake -DQBL=build/qbl -DCASEDIR=tests/tools/roads/NAME -DWORKDIR=/tmp/x -P run_roads.cmake
# -DUPDATE=1 writes each road's words into its ROAD.out (read them before
# keeping them).
foreach(var QBL CASEDIR WORKDIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "run_roads.cmake needs -D${var}=...")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORKDIR}")
file(MAKE_DIRECTORY "${WORKDIR}")
file(GLOB data "${CASEDIR}/*")
foreach(f ${data})
  if(NOT f MATCHES "\\.(qbl|out)$")
    file(COPY "${f}" DESTINATION "${WORKDIR}")
  endif()
endforeach()

set(kSettle "person 0\nrecalc\nefile-record\nbarcode-text\ndump used\n")

# Runs `text` through a fresh build/qbl in WORKDIR; the output in `out`.
function(run_text name text out)
  file(WRITE "${WORKDIR}/${name}.qbl" "${text}")
  execute_process(COMMAND ${QBL} "${WORKDIR}/${name}.qbl" WORKING_DIRECTORY "${WORKDIR}"
                  OUTPUT_VARIABLE got ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${name}: build/qbl exited ${rc}: ${err}\n${got}")
  endif()
  set(${out} "${got}" PARENT_SCOPE)
endfunction()

# Splits a run's output at its last recalc: the words before, the settled
# return after (the saved mark left out: a road leaves its return unsaved,
# an open whole leaves it saved).
function(split_settled name text words settled)
  string(FIND "${text}" "recalc: " at REVERSE)
  if(at EQUAL -1)
    message(FATAL_ERROR "${name}: no recalc in\n${text}")
  endif()
  string(SUBSTRING "${text}" 0 ${at} before)
  string(SUBSTRING "${text}" ${at} -1 after)
  if(NOT after MATCHES "^recalc: 0 changed\n")
    string(SUBSTRING "${after}" 0 40 head)
    message(SEND_ERROR "${name}: the settled return changed on recalc: ${head}")
  endif()
  string(REGEX REPLACE "\nstate: saved\t[A-Z]+" "" after "${after}")
  # What the CRA's data was, kept by the forms it came into (a slip's page of
  # it, the import's advice on LOSS), no other road gives: a note, no figure.
  # Its text may run over lines: it ends where the next field begins.
  string(REGEX REPLACE "\n([01] )" "\n@@field@@\\1" after "${after}")
  string(REGEX REPLACE "@@field@@[01] [^\t\n]+ (CRATDDHTML|AFRMsg)\t[^@]*" "" after "${after}")
  string(REPLACE "@@field@@" "" after "${after}")
  # Each field by its display: the text behind it is the road's (a typed
  # "5000", a file's "5000.00").
  string(REGEX REPLACE "\n([01] [^\t\n]+)\t[^\t\n]*\t" "\n\\1\t" after "${after}")
  set(${words} "${before}" PARENT_SCOPE)
  set(${settled} "${after}" PARENT_SCOPE)
endfunction()

file(GLOB roads "${CASEDIR}/*.qbl")
list(SORT roads)
if(NOT roads)
  message(FATAL_ERROR "no road in ${CASEDIR}")
endif()
unset(first)
foreach(road ${roads})
  get_filename_component(stem "${road}" NAME_WE)
  file(READ "${road}" script)
  run_text("${stem}.road" "${script}\n${kSettle}save ${stem}.X17\n" out)
  split_settled("${stem}" "${out}" words settled)
  string(REGEX REPLACE "\\.qbl$" ".out" expected_file "${road}")
  if(UPDATE)
    file(WRITE "${expected_file}" "${words}")
  endif()
  file(READ "${expected_file}" expected)
  if(NOT words STREQUAL expected)
    message(SEND_ERROR "${stem}: its words differ\n--- expected\n${expected}\n--- got\n${words}")
  endif()
  # The open runs on the road's clock: the barcode text dates the return.
  string(REGEX MATCH "(^|\n)clock [^\n]*" clock "${script}")
  run_text("${stem}.open" "${clock}\nopen ${stem}.X17\ndump state\n${kSettle}" opened)
  split_settled("${stem} opened" "${opened}" open_words open_settled)
  if(NOT open_words MATCHES "^state: saved\tYES\n" OR open_words MATCHES "alert: ")
    message(SEND_ERROR "${stem}: its file did not open whole\n${open_words}")
  endif()
  if(NOT open_settled STREQUAL settled)
    file(WRITE "${WORKDIR}/${stem}.settled" "${settled}")
    file(WRITE "${WORKDIR}/${stem}.opened" "${open_settled}")
    message(SEND_ERROR "${stem}: opened in a new run, the return differs: diff ${WORKDIR}/${stem}.settled "
                       "${WORKDIR}/${stem}.opened")
  endif()
  if(NOT DEFINED first)
    set(first "${stem}")
    set(first_settled "${settled}")
    file(WRITE "${WORKDIR}/${stem}.settled" "${settled}")
  elseif(NOT settled STREQUAL first_settled)
    file(WRITE "${WORKDIR}/${stem}.settled" "${settled}")
    message(SEND_ERROR "${stem} gives another return than ${first}: diff ${WORKDIR}/${first}.settled "
                       "${WORKDIR}/${stem}.settled")
  endif()
endforeach()
