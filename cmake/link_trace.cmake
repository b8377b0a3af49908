# dynchar_trace_link(TARGET TRACE_FILE): the target's link lists the files its linker takes in
# (--trace: every object file and library, one a line) in TRACE_FILE, as a by-product of the one
# real link. tests/notices/notices_test.py compares the libraries of the toolchain among them with
# the parts that THIRD-PARTY-NOTICES.md gives notices for. For the Ninja and Makefile generators.
function(dynchar_trace_link target trace_file)
  target_link_options(${target} PRIVATE LINKER:--trace)
  set_property(TARGET ${target} PROPERTY RULE_LAUNCH_LINK
               "sh ${CMAKE_SOURCE_DIR}/cmake/link-trace.sh ${trace_file}")
endfunction()
