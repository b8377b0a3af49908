// PNG files of pictures: screenshots and the pictures that failing screen tests leave behind.
#pragma once

#include <string>

#include "platform/picture.h"

namespace platform::posix {

// The file is written whole before it gets its name, in the same folder: a signal or a full disk
// leaves no file or a whole one, never a part.

// Writes the picture to `path`. Never replaces an existing file: returns false then, and when
// the file cannot be written.
bool write_png(const std::string& path, const Picture& picture);

// Writes the picture into `folder` under a name made of `prefix` and the local time, e.g.
// dynchar-20261231-143005.png, adding -2, -3, ... when that name is taken. Returns the name
// written, or an empty string when nothing could be written.
std::string write_timestamped_png(const std::string& folder, const std::string& prefix,
                                  const Picture& picture);

// Removes the temporary file of a write in progress, where it has a name. Async-signal-safe: for
// the handlers of the signals that end the program.
void remove_unfinished_png();

}  // namespace platform::posix
