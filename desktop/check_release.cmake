# Fails unless the first <release> of the metainfo METAINFO names VERSION.
file(READ "${METAINFO}" _text)
string(REGEX MATCH "<release [^>]*version=\"([^\"]*)\"" _found "${_text}")
if(NOT _found)
  message(FATAL_ERROR "${METAINFO} lists no release")
endif()
if(NOT CMAKE_MATCH_1 STREQUAL VERSION)
  message(FATAL_ERROR "the newest release in ${METAINFO} is ${CMAKE_MATCH_1}, the project's version ${VERSION}")
endif()
