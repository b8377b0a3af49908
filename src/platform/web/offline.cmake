# The site as an app that installs and works without a network: the manifests (English, and
# Ukrainian for a Ukrainian browser), the icons drawn by icongen at the sizes the manifests name,
# and the service worker, stamped with the version of the files it keeps.
# Included by CMakeLists.txt here, with SITE_DIR set.
set(SITE_ICONS ${SITE_DIR}/dynchar.svg ${SITE_DIR}/dynchar-192.png ${SITE_DIR}/dynchar-512.png)
add_custom_command(
  OUTPUT ${SITE_ICONS}
  COMMAND ${ICONGEN} ${SITE_DIR} 192 512
  DEPENDS ${FONTGEN_TARGET} ${ICONGEN}
  COMMENT "Drawing the site's icons")

set(SITE_MANIFESTS "")
foreach(name dynchar.webmanifest dynchar.uk.webmanifest)
  add_custom_command(
    OUTPUT ${SITE_DIR}/${name}
    COMMAND ${CMAKE_COMMAND} -E copy ${CMAKE_CURRENT_SOURCE_DIR}/${name} ${SITE_DIR}/${name}
    DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${name})
  list(APPEND SITE_MANIFESTS ${SITE_DIR}/${name})
endforeach()

# What the worker keeps: the page, its program, its manifests and icons, the notices, and the
# page in one file (for a student who opens that beside the site).
set(KEPT_FILES index.html dynchar.js dynchar.wasm dynchar.webmanifest dynchar.uk.webmanifest
               dynchar.svg dynchar-192.png dynchar-512.png THIRD-PARTY-NOTICES.txt dynchar.html)
# dynchar.js and dynchar.wasm come from linking the program: the dependency on its target stands
# for them, since Ninja knows no rule that makes the .wasm by name.
set(KEPT_PATHS "")
foreach(name ${KEPT_FILES})
  if(NOT name MATCHES "^dynchar\\.(js|wasm)$")
    list(APPEND KEPT_PATHS ${SITE_DIR}/${name})
  endif()
endforeach()
string(REPLACE ";" "\\;" kept_argument "${KEPT_FILES}")
add_custom_command(
  OUTPUT ${SITE_DIR}/service-worker.js
  COMMAND ${CMAKE_COMMAND} -DTEMPLATE=${CMAKE_CURRENT_SOURCE_DIR}/service-worker.js
          -DOUTPUT=${SITE_DIR}/service-worker.js -DSITE_DIR=${SITE_DIR} -DPROGRAM_VERSION=${PROJECT_VERSION}
          "-DFILES=${kept_argument}" -P ${CMAKE_CURRENT_SOURCE_DIR}/service_worker.cmake
  DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/service-worker.js ${CMAKE_CURRENT_SOURCE_DIR}/service_worker.cmake
          ${KEPT_PATHS} dynchar
  COMMENT "Stamping the site's service worker with the version of its files")

add_custom_target(offline_site ALL DEPENDS ${SITE_ICONS} ${SITE_MANIFESTS} ${SITE_DIR}/service-worker.js)
