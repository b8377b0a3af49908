// icongen: writes the program's icon for the desktop's icon theme: the SVG and PNGs of the given
// sizes, drawn by the same code that gives the window its icon.
//
//   icongen <folder> <size>...      writes <folder>/dynchar.svg and <folder>/dynchar-<size>.png
//
// The PNGs are RGBA, 8 bits per channel. Any file that cannot be written ends the run with a
// message and a non-zero exit status.

#include <png.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/icon.h"

namespace {

bool write_rgba_png(const std::string& path, const platform::Picture& picture) {
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, info ? &info : nullptr);
        std::fclose(file);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width_px), static_cast<png_uint_32>(picture.height_px),
                 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<png_byte> row(static_cast<std::size_t>(picture.width_px) * 4);
    for (int y = 0; y < picture.height_px; ++y) {
        for (int x = 0; x < picture.width_px; ++x) {
            const std::uint32_t argb = picture.rgb[static_cast<std::size_t>(y * picture.width_px + x)];
            png_byte* p = &row[static_cast<std::size_t>(x) * 4];
            p[0] = static_cast<png_byte>(argb >> 16);
            p[1] = static_cast<png_byte>(argb >> 8);
            p[2] = static_cast<png_byte>(argb);
            p[3] = static_cast<png_byte>(argb >> 24);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return std::fclose(file) == 0;
}

}  // namespace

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
        if (size < 16 || size > 1024 || !write_rgba_png(path, app::icon_picture(size))) {
            std::cerr << "icongen: " << path << ": cannot write\n";
            return 1;
        }
    }
    return 0;
}
