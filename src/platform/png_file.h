// PNG files of pictures: screenshots and the pictures that failing screen tests leave behind.
#pragma once

#include <string>

#include "platform/picture.h"

namespace platform {

// Writes the picture to `path`. Never replaces an existing file: returns false then, and when
// the file cannot be written.
bool write_png(const std::string& path, const Picture& picture);

// Writes the picture into `folder` under a name made of `prefix` and the local time, e.g.
// dynchar-20261231-143005.png, adding -2, -3, ... when that name is taken. Returns the name
// written, or an empty string when nothing could be written.
std::string write_timestamped_png(const std::string& folder, const std::string& prefix,
                                  const Picture& picture);

}  // namespace platform
