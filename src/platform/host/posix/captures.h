// Where the pictures of the screen (PrintScreen, Ctrl+F5) are saved, and the line that says
// what happened.
#pragma once

#include <string>
#include <vector>

#include "platform/host/host.h"
#include "platform/host/posix/png_file.h"
#include "platform/language.h"
#include "platform/picture.h"

namespace platform::posix {

// Saves the picture as dynchar-YYYYMMDD-HHMMSS.png, never replacing a file. With a chosen folder
// only there; otherwise in the current folder, and when that cannot be written, in the user's
// pictures folder (made when it is missing). NAME is the file's name in the current folder, its
// whole path elsewhere.
// The picture carries `texts` as PNG text chunks.
CaptureResult save_capture(const std::string& chosen_folder, const Picture& picture, const PngTexts& texts = {},
                           const FileCalls& calls = system_file_calls());

// Why pictures cannot be saved in the folder (it is missing, no folder, or not writable), or
// empty when they can.
Bilingual unwritable_folder(const std::string& folder);

// The folders save_capture tries, in order: the chosen one alone, else the current folder and
// the pictures folder.
std::vector<std::string> capture_folders(const std::string& chosen_folder);

// The user's pictures folder: XDG_PICTURES_DIR, else its entry in the XDG user-dirs file
// ($XDG_CONFIG_HOME/user-dirs.dirs, else ~/.config/user-dirs.dirs), else ~/Pictures. Empty when
// there is no home folder to go by.
std::string pictures_folder();

}  // namespace platform::posix
