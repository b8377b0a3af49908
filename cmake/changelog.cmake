# dynchar_changelog(OUT_DIR MAINTAINER): checks, when the build is configured, that CHANGELOG.md's
# newest section is the project's version with as many items in Ukrainian as in English, and
# makes OUT_DIR/changelog (Debian's) and OUT_DIR/releases.xml (the metainfo's releases) of it.
# Every build that makes a package calls it, so that no package leaves without its entries.
function(dynchar_changelog out_dir maintainer)
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
               ${CMAKE_SOURCE_DIR}/CHANGELOG.md ${CMAKE_SOURCE_DIR}/tools/changelog.py)
  file(MAKE_DIRECTORY ${out_dir})
  execute_process(
    COMMAND ${CMAKE_COMMAND} -E env DYNCHAR_VERSION=${PROJECT_VERSION}
            ${Python3_EXECUTABLE} ${CMAKE_SOURCE_DIR}/tools/changelog.py ${CMAKE_SOURCE_DIR}/CHANGELOG.md
            ${out_dir}/changelog ${out_dir}/releases.xml ${maintainer}
    COMMAND_ERROR_IS_FATAL ANY)
endfunction()
