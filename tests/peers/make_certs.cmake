# Makes two test CAs, each with a server certificate for 127.0.0.1 and
# localhost: ca.pem/server.*, trusted by the tests, and other-ca.pem/other-server.*,
# which no test trusts.
file(MAKE_DIRECTORY ${OUT})
file(WRITE ${OUT}/server.ext
  "basicConstraints=CA:FALSE\n"
  "keyUsage=digitalSignature,keyEncipherment\n"
  "extendedKeyUsage=serverAuth\n"
  "subjectAltName=IP:127.0.0.1,DNS:localhost\n")
foreach(prefix "" "other-")
  execute_process(
    COMMAND ${OPENSSL} req -x509 -newkey rsa:2048 -nodes -sha256 -days 3650
            -subj "/CN=QuellbridgeLite ${prefix}test CA"
            -addext "basicConstraints=critical,CA:TRUE"
            -addext "keyUsage=critical,keyCertSign,cRLSign"
            -keyout ${OUT}/${prefix}ca.key -out ${OUT}/${prefix}ca.pem
    RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "openssl could not make ${prefix}ca.pem")
  endif()
  execute_process(
    COMMAND ${OPENSSL} req -newkey rsa:2048 -nodes -sha256 -subj "/CN=127.0.0.1"
            -keyout ${OUT}/${prefix}server.key -out ${OUT}/${prefix}server.csr
    RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "openssl could not make ${prefix}server.csr")
  endif()
  execute_process(
    COMMAND ${OPENSSL} x509 -req -in ${OUT}/${prefix}server.csr -CA ${OUT}/${prefix}ca.pem
            -CAkey ${OUT}/${prefix}ca.key -CAcreateserial -days 3650 -sha256
            -extfile ${OUT}/server.ext -out ${OUT}/${prefix}server.pem
    RESULT_VARIABLE rc OUTPUT_QUIET ERROR_QUIET)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "openssl could not sign ${prefix}server.pem")
  endif()
endforeach()
