# The warnings every target of the project is built with, for the project and for the build-time
# tools when they are a project of their own (the cross builds' native tools). Designated
# initializers that leave members at their defaults are intended, not missed. A name that hides
# another and an implicit conversion that may change a value or its sign are warned of: where one
# is meant (an int index into an array, a long double result kept as double) it is a cast.
option(DYNCHAR_WERROR "Treat warnings as errors" OFF)
add_library(dynchar_warnings INTERFACE)
target_compile_options(dynchar_warnings INTERFACE -Wall -Wextra -Wshadow -Wconversion -Wsign-conversion
                       -Wno-missing-field-initializers
                       $<$<BOOL:${DYNCHAR_WERROR}>:-Werror>)
