// PNG files of pictures: screenshots, the pictures that failing screen tests leave behind, and
// the icon theme's PNGs (tools/icongen).
#pragma once

#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "platform/picture.h"

namespace platform::posix {

// A file is written whole before it gets its name, in the same folder: a signal or a full disk
// leaves no file or a whole one, never a part, and never replaces a file. It is written as an
// unnamed file (O_TMPFILE) where the file system has them and it can be linked into place;
// elsewhere (FAT sticks, FUSE and NFS homes, no /proc) under a hidden temporary name of this
// program's, .dynchar-PID-N.tmp, then linked, or renamed where there are no hard links, into a
// name that is free. A signal that ends the program removes its temporary; one that cannot be
// caught (SIGKILL) may leave it for remove_stale_temporaries.

// The calls the writing makes of the file system where file systems differ, so that tests can
// refuse some as such a file system does. Each returns what the system call does (a file
// descriptor or 0, else -1 with errno set).
class FileCalls {
public:
    virtual ~FileCalls() = default;
    virtual int open_unnamed(const std::string& folder) const;                   // O_TMPFILE
    virtual int link_unnamed(int fd, const std::string& path) const;             // linkat of the fd
    virtual int link(const std::string& from, const std::string& to) const;      // a hard link
    virtual int rename_noreplace(const std::string& from, const std::string& to) const;  // renameat2
    virtual int rename(const std::string& from, const std::string& to) const;    // replaces
};
const FileCalls& system_file_calls();

// What a write came to: the path written, or an empty one and the errno value of the step
// that failed (ENOSPC, EACCES, EPERM, ...).
struct Written {
    std::string path;
    int error = 0;
};

// What a PNG holds of a picture's pixels: 0xRRGGBB, or 0xAARRGGBB with its alpha (not
// premultiplied), 8 bits a channel either way.
enum class PngChannels { rgb, rgba };

// Text chunks of a PNG file, in the order written; a text of ASCII alone is a tEXt chunk, others
// are iTXt.
using PngTexts = PictureTexts;

// The Creation Time of a picture taken at `when`, as PNG readers expect it (RFC 1123, in UTC):
// "Thu, 31 Dec 2026 14:30:05 GMT".
std::string png_creation_time(std::time_t when);

// Writes the picture to `path`. Never replaces an existing file: returns false then, and when
// the file cannot be written.
bool write_png(const std::string& path, const Picture& picture, const PngTexts& texts = {},
               PngChannels channels = PngChannels::rgb);

// Writes the picture into `folder` under a name made of `prefix` and the local time, e.g.
// dynchar-20261231-143005.png, adding -2, -3, ... when that name is taken.
Written save_png(const std::string& folder, const std::string& prefix, const Picture& picture,
                 const PngTexts& texts = {}, const FileCalls& calls = system_file_calls());
// The same; the name written, or an empty string when nothing could be written.
std::string write_timestamped_png(const std::string& folder, const std::string& prefix,
                                  const Picture& picture, const PngTexts& texts = {});

// Removes the temporary file of a write in progress, where it has a name. Async-signal-safe: for
// the handlers of the signals that end the program.
void remove_unfinished_png();

// Removes this program's hidden temporaries (.dynchar-PID-N.tmp, and .png-PID-N.tmp of earlier
// versions) from the folder: regular files of this user, last changed at least `min_age_s`
// seconds ago, whose process is gone. Symbolic links are never followed nor removed. Returns how
// many were removed.
int remove_stale_temporaries(const std::string& folder, int min_age_s = 60);

}  // namespace platform::posix
