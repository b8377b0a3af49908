# dynchar.html: the page as one file that needs nothing else (single_file.py), for e-mail, USB
# sticks and course platforms. It carries the site's own dynchar.js, dynchar.wasm and notices, so the
# program in it is the site's, byte for byte. Included by CMakeLists.txt here, with SITE_DIR set
# and the site's icons drawn (offline.cmake).
find_package(Python3 REQUIRED COMPONENTS Interpreter)
add_custom_command(
  OUTPUT ${SITE_DIR}/dynchar.html
  COMMAND Python3::Interpreter ${CMAKE_CURRENT_SOURCE_DIR}/single_file.py ${CMAKE_CURRENT_SOURCE_DIR}/index.html
          ${SITE_DIR}/dynchar.js ${SITE_DIR}/dynchar.wasm ${SITE_DIR}/dynchar.svg
          ${SITE_DIR}/THIRD-PARTY-NOTICES.txt ${SITE_DIR}/dynchar.html
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/single_file.py ${CMAKE_CURRENT_SOURCE_DIR}/index.html dynchar
          ${SITE_DIR}/dynchar.svg ${SITE_DIR}/THIRD-PARTY-NOTICES.txt
  COMMENT "Composing dynchar.html, the page in one file")
add_custom_target(single_file ALL DEPENDS ${SITE_DIR}/dynchar.html)
