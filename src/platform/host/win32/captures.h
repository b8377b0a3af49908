// Where the pictures of the screen (PrintScreen, Ctrl+F5) are saved on Windows, and the line that
// says what happened.
#pragma once

#include <string>

#include "platform/host/host.h"
#include "platform/picture.h"

namespace platform::win32 {

// Saves the picture as dynchar-YYYYMMDD-HHMMSS.png (local time), never replacing a file: -2,
// -3, ... are added to a name that is taken. With a chosen folder only there; otherwise in the
// current folder, and when that cannot be written, in the user's Pictures folder (made when it
// is missing). NAME is the file's name in the current folder, its whole path elsewhere. The file
// is written whole under a temporary name in the same folder before it gets its own. Paths are
// UTF-8.
// The picture carries `texts` (PNG text chunks), and its Creation Time after them.
CaptureResult save_capture(const std::string& chosen_folder, const Picture& picture, const PictureTexts& texts);

// Removes the temporary file of a save in progress, if there is one: for an end of the process
// in the middle of a save.
void remove_unfinished_capture();

// Why pictures cannot be saved in the folder (it is missing, no folder, or not writable), or
// empty when they can. Folders are UTF-8.
Bilingual unwritable_folder(const std::string& folder);

// The user's Pictures folder (the known folder FOLDERID_Pictures), or empty.
std::string pictures_folder();

// Writes the picture as a PNG file at `path`, encoded by the Windows Imaging Component, replacing
// what is there, with the texts and then the Creation Time as PNG text chunks (put in by the
// program itself). False when it could not; `why` then says why.
bool write_png(const std::wstring& path, const Picture& picture, const PictureTexts& texts, Bilingual& why);

}  // namespace platform::win32
