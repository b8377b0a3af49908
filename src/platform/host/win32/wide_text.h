// UTF-8, the program's text, to and from UTF-16, the text of the Win32 API's wide calls.
#pragma once

#include <string>
#include <string_view>

namespace platform::win32 {

std::wstring to_wide(std::string_view utf8);  // malformed bytes become U+FFFD
std::string to_utf8(std::wstring_view wide);  // lone surrogates become U+FFFD

}  // namespace platform::win32
