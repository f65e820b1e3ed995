# Fails unless the page PAGE holds the text TEXT (a note as the viewer shows it).
file(READ "${PAGE}" page)
string(FIND "${page}" "${TEXT}" at)
if(at EQUAL -1)
  message(FATAL_ERROR "${PAGE} does not hold ${TEXT}")
endif()
