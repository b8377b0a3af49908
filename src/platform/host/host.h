// The computer the program runs on, apart from any window: the terminal it was started from and
// the end of the process (the Terminal of backend.h), what it tells the user of the command line,
// the signals that end it, and the files the pictures of the screen are saved in. One
// implementation per operating system (host/posix/, host/win32/); nothing here knows of a window.
//
// A program's composition root (src/app/) makes the host and hands it to the start
// (app/start.h), which makes the window back-end with it and then attaches both: the platform
// owns the host, and the back-end keeps a reference to it, so the host outlives every use the
// back-end makes of it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"
#include "platform/language.h"
#include "platform/picture.h"

namespace platform {

// What saving a picture of the screen came to.
struct CaptureResult {
    bool saved = false;
    std::string path;   // the file written, when saved
    Bilingual message;  // for the title and standard error: "dynchar — saved NAME" or
                        // "dynchar — cannot save: REASON"
    Bilingual notice;   // for the screen: the file's name and its folder, or every folder
                        // tried with its own reason
};

enum class Stream { output,
                    error };

class Host : public Terminal {
public:
    // Text for the user of the command line (the usage, the version, a refused command line), on
    // standard output or standard error. A host with neither (Windows, started from the desktop)
    // shows it in a message box.
    virtual void tell(std::string_view utf8, Stream stream) = 0;
    // A line (no line end) on standard error: the start's notices, what became of a picture.
    // Nothing where there is no standard error; the window shows them too.
    virtual void report(std::string_view line) = 0;
    // Why pictures cannot be saved in the folder (it is missing, no folder, or not writable), or
    // empty (its English empty) when they can.
    virtual Bilingual unwritable_folder(const std::string& folder) = 0;
    // Saves the picture as dynchar-YYYYMMDD-HHMMSS.png, never replacing a file and never leaving
    // a part of one. With a chosen folder only there; otherwise in the current folder, and when
    // that cannot be written, in the user's pictures folder. The message says where, or why not.
    // The file carries `texts` (PNG text chunks), and its Creation Time after them.
    virtual CaptureResult save_capture(const std::string& chosen_folder, const Picture& picture,
                                       const PictureTexts& texts) = 0;
    // Ends the process at once with the status, running nothing of the program (no destructors,
    // no exit handlers), the terminal restored and an unfinished picture removed first. For an end
    // that nothing may delay, such as a lost connection to the display.
    [[noreturn]] virtual void exit_at_once(int status) = 0;
    // Tidies the folders pictures may be saved in (the chosen one, or the usual ones) of what
    // writes that never finished left there. Called once, as the program starts.
    virtual void tidy_capture_folders(const std::string& /*chosen_folder*/) {}
    // True when the program was started from the desktop (its menu, a file manager) and not from
    // a terminal: no terminal to say anything on, and a desktop to show it on instead.
    virtual bool started_from_desktop() { return false; }
    // The settings files in the order they are read, each overriding the ones before: those of
    // every user of the computer first, then the user's own. Where the system keeps settings.
    virtual std::vector<std::string> settings_files() = 0;
    // Where they are, in words for --help: "dynchar/dynchar.conf in ..., then in ...".
    virtual Bilingual settings_places() = 0;
    // The language the user chose for the system's own texts, for the program's messages when
    // no locale variable (LC_ALL, LC_MESSAGES, LANG) names one.
    virtual Language user_interface_language() { return Language::english; }
};

}  // namespace platform
