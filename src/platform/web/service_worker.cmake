# Writes the site's service worker: TEMPLATE with the version and the SHA-256 digests of the files
# it keeps filled in, to OUTPUT. The version is the program's (PROGRAM_VERSION) and a digest of
# the FILES (a list of names in SITE_DIR), so that it changes whenever one of them does.
#   cmake -DTEMPLATE=... -DOUTPUT=... -DSITE_DIR=... -DPROGRAM_VERSION=... -DFILES=a;b -P service_worker.cmake
set(digests "")
set(entries "")
foreach(name IN LISTS FILES)
  file(SHA256 ${SITE_DIR}/${name} digest)
  string(APPEND digests "${digest} ${name}\n")
  list(APPEND entries "\n    '${name}': '${digest}'")
endforeach()
string(SHA256 digest "${digests}")
string(SUBSTRING ${digest} 0 16 digest)
set(DYNCHAR_SITE_VERSION "${PROGRAM_VERSION}-${digest}")
list(JOIN entries "," DYNCHAR_SITE_DIGESTS)
set(DYNCHAR_SITE_DIGESTS "{${DYNCHAR_SITE_DIGESTS}\n}")
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
# configure_file leaves an unchanged output as it was, older than what it is made of: touched, so
# that the build does not run this again each time.
file(TOUCH ${OUTPUT})
