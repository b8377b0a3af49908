// Where the pictures of the screen (PrintScreen, Ctrl+F5) are saved, and the line that says
// what happened.
#pragma once

#include <string>

#include "platform/host/host.h"
#include "platform/host/posix/png_file.h"
#include "platform/picture.h"

namespace platform::posix {

// Saves the picture as dynchar-YYYYMMDD-HHMMSS.png, never replacing a file. With a chosen folder
// only there; otherwise in the current folder, and when that cannot be written, in the user's
// pictures folder (made when it is missing). NAME is the file's name in the current folder, its
// whole path elsewhere.
// The picture carries `texts` as PNG text chunks.
CaptureResult save_capture(const std::string& chosen_folder, const Picture& picture, const PngTexts& texts = {});

// Why pictures cannot be saved in the folder (it is missing, no folder, or not writable), or
// empty when they can.
std::string unwritable_folder(const std::string& folder);

// The user's pictures folder: XDG_PICTURES_DIR, else its entry in the XDG user-dirs file
// ($XDG_CONFIG_HOME/user-dirs.dirs, else ~/.config/user-dirs.dirs), else ~/Pictures. Empty when
// there is no home folder to go by.
std::string pictures_folder();

}  // namespace platform::posix
