#include <cstdint>

#include "app/app.h"
#include "app/title_page.h"
#include "menu/menu_picture.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/keys.h"
#include "platform/machine.h"
#include "study/pokaz.h"
#include "study/task.h"

namespace app {

namespace {

// Where the graphics library would look for its driver. The driver is built into the program,
// so the directory is never read.
constexpr const char* driver_directory = "";

namespace code = platform::code;
// The arrows are read by their scan codes alone, so the capital letters H and P, whose codes
// are those scan codes, move the selection too.
namespace scan = platform::scan;

namespace item = menu::item;

}  // namespace

void main(const study::LabOptions& lab, std::string_view title) {
    platform::set_window_title(title);
    std::int16_t gdriver = platform::detect;
    std::int16_t gmode = 0;
    platform::initgraph(&gdriver, &gmode, driver_directory);
    const std::int16_t errorcode = platform::graphresult();
    if (errorcode != platform::grOk) {
        // Still on the terminal the program was started from.
        platform::printf("Graphics error: %s\n", platform::grapherrormsg(errorcode).c_str());
        platform::printf("Press any key to halt:\n");
        platform::getch();
        platform::exit(1);
    }

    // The lab task takes the menu's place, and its end is the program's.
    if (lab.task) {
        study::zadacha(lab);
        platform::closegraph();
        return;
    }

    std::int16_t q = item::program;
    menu::fon();
    menu::menu(item::program);

    // Every value of getch is taken by itself: the 0 in front of a scan code only redraws the
    // markers, and the scan code that follows acts as the character with that code would.
    // pokaz and Titul hand the screen back with the menu drawn and their own item marked, so
    // nothing is drawn after them.
    for (;;) {
        const auto ch = static_cast<std::int16_t>(platform::getch());
        if (ch == code::esc || (ch == code::enter && q == item::exit)) break;
        if (ch == code::enter && q == item::titulka) {
            Titul();
            continue;
        }
        if (ch == code::enter && q == item::program) {
            study::pokaz(lab);
            continue;
        }
        if (ch == scan::up) {
            q = q == item::program ? item::exit : static_cast<std::int16_t>(q - 1);
        } else if (ch == scan::down) {
            q = q == item::exit ? item::program : static_cast<std::int16_t>(q + 1);
        }
        menu::menu(q);
    }

    // Back on the terminal of the start; no key is waited for.
    platform::closegraph();
}

}  // namespace app
