// icongen: writes the program's icon for the desktop's icon theme: the SVG and PNGs of the given
// sizes, drawn by the same code that gives the window its icon.
//
//   icongen <folder> <size>...      writes <folder>/dynchar.svg and <folder>/dynchar-<size>.png
//
// The PNGs are RGBA, 8 bits per channel. Any file that cannot be written ends the run with a
// message and a non-zero exit status.

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>

#include "app/icon.h"
#include "platform/host/posix/png_file.h"

int main(int argc, char** argv) {
    if (argc < 2) {
        std::cerr << "usage: icongen <folder> <size>...\n";
        return 2;
    }
    const std::string folder = argv[1];
    {
        std::ofstream svg(folder + "/dynchar.svg", std::ios::binary);
        svg << app::icon_svg();
        if (!svg.flush()) {
            std::cerr << "icongen: " << folder << "/dynchar.svg: cannot write\n";
            return 1;
        }
    }
    for (int i = 2; i < argc; ++i) {
        const int size = std::stoi(argv[i]);
        const std::string path = folder + "/dynchar-" + std::to_string(size) + ".png";
        std::remove(path.c_str());  // the program's PNG files never replace one
        if (size < 16 || size > 1024 ||
            !platform::posix::write_png(path, app::icon_picture(size), {}, platform::posix::PngChannels::rgba)) {
            std::cerr << "icongen: " << path << ": cannot write\n";
            return 1;
        }
    }
    return 0;
}
