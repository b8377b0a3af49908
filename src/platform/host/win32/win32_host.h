// The host of Windows: the console the program was started from (when there is one), the Pictures
// folder, and PNG files written whole through the Windows Imaging Component.
#pragma once

#include <memory>
#include <string_view>

#include "platform/host/host.h"

namespace platform::win32 {

// The terminal is the console the program was started from, or standard output and input when
// they were redirected; without either, what is written is shown in a message box when a key is
// awaited.
std::unique_ptr<Host> make_host();

// Writes UTF-8 text for the user of the command line: to standard output (or standard error)
// when it goes to a file or a pipe, else to the console the program was started from, else in a
// message box titled "dynchar".
void tell_user(std::string_view utf8, bool is_error);

}  // namespace platform::win32
