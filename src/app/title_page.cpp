#include "app/title_page.h"

#include "menu/menu_picture.h"
#include "platform/colours.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/screen_words.h"

namespace app {

namespace {

namespace colour = platform::colour;
constexpr int blinking_white = colour::white + colour::blink;

}  // namespace

void Titul() {
    platform::restorecrtmode();
    platform::clrscr();
    platform::textmode(platform::bw80);
    platform::textcolor(colour::lightgray);

    // Line ends and tabs are written by printf, which keeps the colours on the screen; the texts
    // by cprintf in the current colour, their leading blanks included. The page fills rows 0 to
    // 23 and never scrolls.
    // row 0, column 21
    platform::cprintf("                     Мiнiстерство освiти i науки України");
    platform::printf("\n");
    // row 1, column 15
    platform::cprintf("               Велдорський державний технiчний унiверситет");
    platform::printf("\n");
    // row 2, column 21
    platform::cprintf("                     Кафедра Фаргельдiки");

    platform::printf("\n\n\n");
    platform::textcolor(blinking_white);
    platform::printf("\n\t\t\t\t");
    // row 6, column 32
    platform::cprintf("КУРСОВА РОБОТА");
    platform::printf("\n");
    platform::textcolor(colour::lightgray);
    platform::printf("\t\t");
    // row 7, column 17
    platform::cprintf(" з курсу:\"Програмування та алгоритмiчнi мови\"");
    platform::printf("\n");
    platform::textcolor(colour::lightgray);
    platform::printf("\t\t");
    // row 8, column 18
    platform::cprintf("  на тему:\" Вiдображення динамiчних характеристик");
    platform::printf("\n");
    platform::printf("\t\t\t ");
    // row 9, column 25
    platform::cprintf("перетворювачiв iнформацii \"");

    platform::printf("\n\n\n\n\n\n");
    platform::textcolor(colour::magenta);
    platform::printf("\t\t\t\t\t\t");
    // row 15, column 48
    platform::cprintf("Виконав студент першого курсу");
    platform::printf("\n");
    platform::printf("\t\t\t\t\t\t");
    // row 16, column 48
    platform::cprintf("ОРДИВАЛ");
    platform::printf("\n");
    platform::printf("\t\t\t\t\t\t");
    // row 17, column 48
    platform::cprintf("групи ТРОНД-4");
    platform::printf("\n");
    platform::printf("\t\t\t\t\t\t");
    // row 18, column 48
    platform::cprintf("Дармостюк");

    platform::printf("\n\n\n\n");
    platform::printf("\t\t\t\t");
    platform::textcolor(colour::lightgreen);
    // row 22, column 32
    platform::cprintf("ВЕЛДОР 2002");
    platform::textcolor(blinking_white);
    platform::printf("\n\t\t\t");
    // row 23, column 26
    platform::cprintf("  натиснiть будь-яку клавiшу");

    platform::set_screen_name({"The title page of the course work", "Титульна сторінка курсової роботи"});
    // The cursor waits behind the prompt, at row 23, column 52.
    platform::getch();

    platform::setgraphmode(platform::getgraphmode());
    menu::fon();
    menu::menu(menu::item::titulka);
}

}  // namespace app
