# What a return file can hold, through build/qbl, with inputs made here:
#   CASE=new    a tax-data reply of 1,000 T5 slips with long issuer names
#               (about 33 MB) on a new return: with the slips it would make,
#               the file would pass 64 MB; refused, the return unchanged, and
#               it saves and opens.
#   CASE=onbig  a 16 MB reply on a return of about 34 MB: refused the same.
#   CASE=fits   a reply of 1,000 slips that fits: imported, saved, and the
#               file opened in a new process holds the 1,000 slips.
#   CASE=entries 210 T4 slips whose employer name is 65,536 "&" (5 bytes
#               each in the file): the save says how large the file would be
#               and what takes it, and writes nothing.
#   CASE=over   a file one byte over 64 MiB opened as a return, carried
#               forward as last year's and imported as a reply: each is named
#               too large, in words.
#   cmake -DQBL=build/qbl -DWORKDIR=/tmp/room -DCASE=new -P run_reply_room.cmake
foreach(var QBL WORKDIR CASE)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "run_reply_room.cmake needs -D${var}=...")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORKDIR}")
file(MAKE_DIRECTORY "${WORKDIR}")

set(head "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<soapenv:Envelope xmlns:soapenv=\"http://schemas.xmlsoap.org/soap/envelope/\"><soapenv:Body><TaxDataDeliveryResponse><Status>Delivered</Status><TaxData><Header><TaxYear>2017</TaxYear><Language>E</Language><Individual><SINDigest>1A4E63FBC8540EE9262BF417B94652D50FCA5B6233177B3773DAEDCAF0C3EDE2</SINDigest></Individual></Header><Slips>")
set(tail "</Slips></TaxData></TaxDataDeliveryResponse></soapenv:Body></soapenv:Envelope>\n")

# A reply of `count` slips of `type` (T5 by default) of 412.50 each, the
# issuer's name `unit` repeated `times` times and numbered. Written slip by
# slip: a string grown in memory would be copied each time.
function(write_reply path count unit times)
  set(type T5)
  set(box 13)
  if(ARGC GREATER 4)
    set(type ${ARGV4})
    set(box 14)
  endif()
  string(REPEAT "${unit}" ${times} name)
  file(WRITE "${path}" "${head}")
  foreach(i RANGE 1 ${count})
    file(APPEND "${path}" "<Slip type=\"${type}\"><Issuer>${name} ${i}</Issuer><Box code=\"${box}\">412.50</Box></Slip>")
  endforeach()
  file(APPEND "${path}" "${tail}")
endfunction()

# Runs a script; its output in `var`.
function(run_qbl name text var)
  file(WRITE "${WORKDIR}/${name}.qbl" "${text}")
  execute_process(COMMAND ${QBL} "${WORKDIR}/${name}.qbl" OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${name}: qbl exited ${rc}\n${out}\n${err}")
  endif()
  set(${var} "${out}" PARENT_SCOPE)
endfunction()

function(expect what out pattern)
  if(NOT out MATCHES "${pattern}")
    message(FATAL_ERROR "${what}: no \"${pattern}\" in\n${out}")
  endif()
endfunction()
function(expect_not what out pattern)
  if(out MATCHES "${pattern}")
    message(FATAL_ERROR "${what}: \"${pattern}\" in\n${out}")
  endif()
endfunction()

set(start "set ID SIN 046454286\nset ID dec31_province ON\n")
set(refused "alert: The CRA's reply \\([0-9.]+ MB\\) was not recorded: with it and what importing it adds \\(up to [0-9.]+ MB\\) the return file would pass 64 MB, the most a return file can hold. The return is unchanged.\n")

if(CASE STREQUAL "new")
  # 33 characters a time: "Fiducie Épargne Laurentienne Inc "
  write_reply("${WORKDIR}/reply.xml" 1000 "Fiducie Épargne Laurentienne Inc " 1000)
  file(SIZE "${WORKDIR}/reply.xml" size)
  if(size LESS 33000000)
    message(FATAL_ERROR "the reply is ${size} bytes, not 33 MB")
  endif()
  run_qbl(import "${start}tdd import ${WORKDIR}/reply.xml\nforms\nsave ${WORKDIR}/A.X17\n" out)
  expect(import "${out}" "${refused}")
  expect_not(import "${out}" "T5#|Failed to save|\nT5 ")
  run_qbl(open "open ${WORKDIR}/A.X17\nget ID SIN\nforms\n" out)
  expect(open "${out}" "046454286")
  expect_not(open "${out}" "alert:|\nT5 ")
elseif(CASE STREQUAL "onbig")
  # A return of about 34 MB: 730 T4 slips of 11 KB employer names imported
  # with their reply; room for 1,000 T5 slips beside them.
  write_reply("${WORKDIR}/first.xml" 730 "Caisse Populaire Hélène " 470 T4)
  run_qbl(first "${start}tdd import ${WORKDIR}/first.xml\nsave ${WORKDIR}/A.X17\n" out)
  expect_not(first "${out}" "alert:")
  file(SIZE "${WORKDIR}/A.X17" before)
  if(before LESS 33000000 OR before GREATER 36000000)
    message(FATAL_ERROR "the return is ${before} bytes, not about 34 MB")
  endif()
  # 16 MB of T5 slips on it: refused, and the return saves as it was.
  write_reply("${WORKDIR}/second.xml" 1000 "Banque Nationale Hélène " 620)
  file(SIZE "${WORKDIR}/second.xml" size)
  if(size LESS 16000000 OR size GREATER 17000000)
    message(FATAL_ERROR "the second reply is ${size} bytes, not 16 MB")
  endif()
  run_qbl(second "open ${WORKDIR}/A.X17\nforms\ntdd import ${WORKDIR}/second.xml\nforms\nsave ${WORKDIR}/B.X17\n" out)
  expect(second "${out}" "${refused}")
  expect(second "${out}" "T4 730\n(.*)T4 730\n")
  expect_not(second "${out}" "T5#|Failed to save|\nT5 ")
  # The same file, but for the first interview page an open marks visited.
  file(READ "${WORKDIR}/A.X17" saved)
  file(READ "${WORKDIR}/B.X17" again)
  string(REPLACE "<page name=\"I1mn2\" showed=\"-1\"/>" "" again "${again}")
  string(SHA256 savedHash "${saved}")
  string(SHA256 againHash "${again}")
  if(NOT savedHash STREQUAL againHash)
    message(FATAL_ERROR "the return saved again is not the return it was")
  endif()
  run_qbl(reopen "open ${WORKDIR}/B.X17\nforms\nget T4#729 box14\n" out)
  expect(reopen "${out}" "T4 730\n")
  expect(reopen "${out}" "T4#729 box14\t412.50")
  expect_not(reopen "${out}" "alert:")
elseif(CASE STREQUAL "fits")
  write_reply("${WORKDIR}/reply.xml" 1000 "Banque Hélène " 100)
  run_qbl(import "${start}tdd import ${WORKDIR}/reply.xml\nsave ${WORKDIR}/A.X17\n" out)
  expect_not(import "${out}" "alert:")
  expect(import "${out}" "T5#999\n")
  run_qbl(open "open ${WORKDIR}/A.X17\nforms\nget T5#999 box13\nget T1 line121\n" out)
  expect(open "${out}" "T5 1000\n")
  expect(open "${out}" "T5#999 box13\t412.50")
  expect(open "${out}" "line121\t412500.000000\t412,500.00")
  expect_not(open "${out}" "alert:")
elseif(CASE STREQUAL "entries")
  string(REPEAT "&" 65536 name)
  file(WRITE "${WORKDIR}/entries.qbl" "quiet on\n")
  foreach(i RANGE 0 209)
    file(APPEND "${WORKDIR}/entries.qbl" "add T4\nset T4#${i} employer_name1 ${name}\n")
  endforeach()
  file(READ "${WORKDIR}/entries.qbl" script)
  run_qbl(entries "${script}quiet off\nsave ${WORKDIR}/A.X17\n" out)
  expect(entries "${out}" "alert: Failed to save file. The return file would be [0-9.]+ MB, more than 64 MB, the most a return file can hold: it keeps no CRA reply; its forms take it all, most of all T4 \\(210 copies, [0-9.]+ MB\\). Nothing was written.\n")
  if(EXISTS "${WORKDIR}/A.X17")
    message(FATAL_ERROR "a file was written")
  endif()
elseif(CASE STREQUAL "over")
  string(REPEAT "x" 67108865 bytes)
  file(WRITE "${WORKDIR}/big.X17" "${bytes}")
  set(bytes "")
  run_qbl(over "${start}open ${WORKDIR}/big.X17\ncarryforward ${WORKDIR}/big.X17\ntdd import ${WORKDIR}/big.X17\n" out)
  set(words ": the file is 67,108,865 bytes, larger than 64 MB \\(67,108,864 bytes\\), the most a return file can hold.\n")
  expect(over "${out}" "alert: Failed to open ${WORKDIR}/big.X17${words}")
  string(REGEX MATCHALL "Failed to open" opened "${out}")
  list(LENGTH opened count)
  if(NOT count EQUAL 2)
    message(FATAL_ERROR "the open and the carry-forward each name the file too large:\n${out}")
  endif()
  expect(over "${out}" "alert: The CRA's reply \\(67,108,865 bytes\\) was not recorded: it is larger than 64 MB \\(67,108,864 bytes\\), the most a return file can hold. The return is unchanged.\n")
  expect_not(over "${out}" "parse")
else()
  message(FATAL_ERROR "no case ${CASE}")
endif()
file(REMOVE_RECURSE "${WORKDIR}")
