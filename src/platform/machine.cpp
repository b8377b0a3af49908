/*
 * Holds the one MachineState and the operations that read or change it on the program's behalf.
 * attach() installs a new state with its back-end and terminal, and the other operations reach it
 * through machine(), which throws std::logic_error until that has happened. Setters store the new
 * value here first and then pass it to the back-end. exit() ends the run, closing the window
 * before the terminal ends the process.
 */
#include "platform/machine.h"

#include <cstdlib>
#include <stdexcept>

#include "platform/console.h"
#include "platform/outside_text.h"
#include "platform/private/machine_state.h"

namespace platform {

namespace {

// Never destroyed: at the program's end the static destructors would close the window, which
// waits on the display and hangs when the display is gone. exit() closes it first.
std::unique_ptr<MachineState>& state() {
    // Created empty on the first call; that empty pointer is what machine() tests for.
    static auto* s = new std::unique_ptr<MachineState>;
    return *s;
}

}  // namespace

MachineState& machine() {
    if (!state()) throw std::logic_error("no back-end is attached to the platform");
    return *state();
}

// The new state is complete before it replaces the old one. The replacement destroys the former
// state with its back-end and terminal, so references taken from machine() or attached_backend()
// earlier are invalid afterwards.
void attach(std::unique_ptr<Backend> backend, std::unique_ptr<Terminal> terminal) {
    auto fresh = std::make_unique<MachineState>();
    fresh->backend = std::move(backend);
    fresh->terminal = std::move(terminal);
    state() = std::move(fresh);
}

// Puts the cursor back at the top left and drops the collected words; the contents of both screens
// are left as they are.
void enter_mode(MachineState& m, Mode mode) {
    m.mode = mode;
    m.cursor = TextCursor{0, 0};
    m.words.clear();
}

Backend& attached_backend() { return *machine().backend; }
Mode current_mode() { return machine().mode; }
const Screen& current_screen() { return machine().screen; }
const TextScreen& current_text_screen() { return machine().text; }
int cursor_row() { return machine().cursor.row; }
int cursor_column() { return machine().cursor.column; }
std::uint64_t present_count() { return machine().shown.presents; }
void set_window_title(std::string_view title) {
    MachineState& m = machine();
    // A repeated title ends here, so the back-end hears of real changes only.
    if (m.window_title == title) return;
    m.window_title = std::string(title);
    if (m.window_open) m.backend->title_changes(title);
}

void tell_user(const Bilingual& message) {
    MachineState& m = machine();
    // Escaped before the choice of route, so a control character in a file name reaches neither
    // the window nor the terminal raw.
    const Bilingual shown = printable(message);
    if (m.window_open) {
        m.backend->tell(shown);
    } else {
        m.terminal->write(shown.english + "\n");
    }
}
void set_leaving(Leaving leaving) { machine().backend->leaving_changes(leaving); }

void write_terminal_line(std::string_view line) {
    MachineState& m = machine();
    m.terminal->write(std::string(line) + "\n");
}

void set_picture_description(std::string_view text) {
    MachineState& m = machine();
    if (m.picture_description == text) return;
    m.picture_description = std::string(text);
    // Sent whether or not a window is open, unlike the title.
    m.backend->picture_description_changed(text);
}

const std::string& picture_description() { return machine().picture_description; }

// The order is fixed, Software before Description, and an empty text gets no entry, so the list
// itself may be empty.
PictureTexts saved_picture_texts(const std::string& software) {
    PictureTexts texts;
    if (!software.empty()) texts.push_back({"Software", software});
    if (const std::string& description = picture_description(); !description.empty()) {
        texts.push_back({"Description", description});
    }
    return texts;
}

ScreenState current_state() {
    const MachineState& m = machine();
    return screen_state(m, blink_visible_at(m.backend->now_us()));
}

void exit(int status) {
    MachineState& m = machine();
    // The state has no destructor run at the program's end, so the window must be closed here,
    // while the back-end can still do it.
    if (m.window_open) m.backend->close_window();
    m.window_open = false;
    m.terminal->exit(status);
    std::abort();  // Terminal::exit does not return
}

}  // namespace platform
