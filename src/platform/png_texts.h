// Text chunks put into a PNG file that an encoder wrote without them: the program's own, for an
// encoder (such as that of Windows) whose texts cannot be relied on.
#pragma once

#include <string>
#include <string_view>

#include "platform/picture.h"

namespace platform {

// The PNG file with one chunk for each text, in their order, right after its header chunk
// (IHDR), so that they stand before the picture's data: a text of ASCII alone is a tEXt chunk,
// others an uncompressed iTXt chunk (UTF-8). Empty when `png` is not a PNG file that begins with
// its header chunk, or when a keyword is not 1 to 79 printable Latin-1 characters.
std::string png_with_texts(std::string_view png, const PictureTexts& texts);

}  // namespace platform
