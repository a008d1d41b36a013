# A return keeping a tax-data reply of 12 MB (one text past the XML
# library's usual 10 MB limit) is saved by one build/qbl and opened by
# another: the return comes back whole, and written again it is the same file.
#   cmake -DQBL=build/qbl -DWORKDIR=/tmp/big -P run_big_reply.cmake
foreach(var QBL WORKDIR)
  if(NOT DEFINED ${var})
    message(FATAL_ERROR "run_big_reply.cmake needs -D${var}=...")
  endif()
endforeach()
file(REMOVE_RECURSE "${WORKDIR}")
file(MAKE_DIRECTORY "${WORKDIR}")

string(REPEAT "<Slip type=\"T4\"><Issuer>Épicerie Hélène</Issuer><Box code=\"14\">52000.00</Box></Slip>\n" 150000 slips)
file(WRITE "${WORKDIR}/reply.xml"
     "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Envelope><Body><TaxData><Slips>${slips}</Slips></TaxData></Body></Envelope>")
file(SIZE "${WORKDIR}/reply.xml" size)
if(size LESS 12000000)
  message(FATAL_ERROR "the reply is ${size} bytes, not 12 MB")
endif()

file(WRITE "${WORKDIR}/save.qbl"
     "set ID first_name Hélène\nset ID SIN 046454286\ntdd import ${WORKDIR}/reply.xml\nsave ${WORKDIR}/A.X17\n")
execute_process(COMMAND ${QBL} "${WORKDIR}/save.qbl" OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR out MATCHES "Failed to save|was not recorded")
  message(FATAL_ERROR "saving: qbl exited ${rc}\n${out}\n${err}")
endif()

file(WRITE "${WORKDIR}/open.qbl" "open ${WORKDIR}/A.X17\nget ID first_name\nsave ${WORKDIR}/B.X17\n")
execute_process(COMMAND ${QBL} "${WORKDIR}/open.qbl" OUTPUT_VARIABLE out ERROR_VARIABLE err RESULT_VARIABLE rc)
if(NOT rc EQUAL 0 OR out MATCHES "alert:" OR NOT out MATCHES "Hélène")
  message(FATAL_ERROR "opening: qbl exited ${rc}\n${out}\n${err}")
endif()
file(READ "${WORKDIR}/A.X17" saved)
file(READ "${WORKDIR}/B.X17" again)
# An open marks its first interview page visited; everything else is the same.
string(REPLACE "<page name=\"I1mn2\" showed=\"-1\"/>" "" again "${again}")
string(SHA256 savedHash "${saved}")
string(SHA256 againHash "${again}")
string(LENGTH "${saved}" savedSize)
if(NOT savedHash STREQUAL againHash OR savedSize LESS 12000000)
  message(FATAL_ERROR "the reopened return is not the saved one (${savedSize} bytes saved)")
endif()
file(REMOVE_RECURSE "${WORKDIR}")
