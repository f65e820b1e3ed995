# Fails when the product library holds any part of the fault-injecting
# platform layer. Its own platform functions must be visible in the symbol
# table, so that a stripped library cannot pass unseen.
execute_process(COMMAND ${NM} -C ${LIBRARY} OUTPUT_VARIABLE symbols RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "${NM} failed on ${LIBRARY}")
endif()
if(NOT symbols MATCHES "platform::heapAlloc")
  message(FATAL_ERROR "no platform symbols in ${LIBRARY}: cannot tell which layer it links")
endif()
if(symbols MATCHES "platform::faults|platform::system[A-Z]")
  message(FATAL_ERROR "${LIBRARY} contains the fault-injecting platform layer")
endif()
message(STATUS "${LIBRARY}: system platform layer only")
