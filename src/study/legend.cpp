#include "study/legend.h"

#include "platform/colours.h"
#include "platform/console.h"
#include "platform/graphics.h"
#include "platform/screen_words.h"
#include "study/parameter_keys.h"

namespace study {

namespace {

namespace colour = platform::colour;

}  // namespace

// The five yellow lines form a two-column table in the fixed-width font: "--" is the ninth
// character, "|" the 37th (x = 358), and the "-" of each condition the 56th. The runs of blanks,
// and the trailing blank of the line at y = 30, are part of the texts.
void Dani() {
    platform::setcolor(colour::white);
    platform::outtextxy(70, 5, "Динамiчна характеристика перетворювачiв iнформацii");
    platform::setcolor(colour::yellow);
    platform::outtextxy(70, 20, "T1 i Т2 -- сталi часу;              |якщо T1!=0 && T2=0- 1-го порядку");
    platform::outtextxy(70, 30, "К       -- коефiцiэнт передачi;     |якщо T1/T2>=2     - 2-го порядку ");
    platform::outtextxy(70, 40, "Xn      -- початкове значення x(t); |якщо T1/T2<2      - затухаючa");
    platform::outtextxy(70, 50, "Xk      -- кiнцеве значення x(t);   |");
    platform::outtextxy(70, 60, "Q       -- момент часу;             |");
    platform::setcolor(colour::yellow);
    platform::outtextxy(0, 100, "Виберiть дослiджуваний параметр.");
    platform::outtextxy(0, 110, "Вказанiй клавiшi вiдповiдаэ свiй параметр.");
    platform::setcolor(colour::lightblue);
    platform::outtextxy(5, 120, "Q -> Q;  W -> Xk;");
    platform::outtextxy(5, 130, "E -> Xn; R -> K;");
    platform::outtextxy(5, 140, "P -> T2; O -> T1;");
    platform::outtextxy(5, 150, "Enter -> Select;");
    platform::outtextxy(5, 160, "Esc   -> Exit;");
    platform::set_screen_name({"The legend: choose the investigated parameter", "Легенда: виберіть досліджуваний параметр"});
}

int Vubir() {
    const int key = platform::getch();
    platform::setcolor(colour::yellow);
    if (const ParameterKey* row = parameter_key(key)) {
        platform::outtextxy(0, 170, "Ви дослiджуэте ");
        platform::outtextxy(0, 180, row->caption);
    }
    return key;
}

}  // namespace study
