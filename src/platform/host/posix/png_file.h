// PNG files of pictures: screenshots, the pictures that failing screen tests leave behind, and
// the icon theme's PNGs (tools/icongen).
#pragma once

#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "platform/picture.h"

namespace platform::posix {

// The file is written whole before it gets its name, in the same folder: a signal or a full disk
// leaves no file or a whole one, never a part.

// Text chunks of a PNG file, in the order written; a text of ASCII alone is a tEXt chunk, others
// are iTXt.
using PngTexts = PictureTexts;

// The Creation Time of a picture taken at `when`, as PNG readers expect it (RFC 1123, in UTC):
// "Thu, 31 Dec 2026 14:30:05 GMT".
std::string png_creation_time(std::time_t when);

// What a PNG holds of a picture's pixels: 0xRRGGBB, or 0xAARRGGBB with its alpha (not
// premultiplied), 8 bits a channel either way.
enum class PngChannels { rgb, rgba };

// Writes the picture to `path`. Never replaces an existing file: returns false then, and when
// the file cannot be written.
bool write_png(const std::string& path, const Picture& picture, PngChannels channels = PngChannels::rgb,
               const PngTexts& texts = {});

// Writes the picture into `folder` under a name made of `prefix` and the local time, e.g.
// dynchar-20261231-143005.png, adding -2, -3, ... when that name is taken. Returns the name
// written, or an empty string when nothing could be written.
std::string write_timestamped_png(const std::string& folder, const std::string& prefix,
                                  const Picture& picture, const PngTexts& texts = {});

// Removes the temporary file of a write in progress, where it has a name. Async-signal-safe: for
// the handlers of the signals that end the program.
void remove_unfinished_png();

}  // namespace platform::posix
