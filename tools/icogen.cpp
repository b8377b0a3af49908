// icogen: writes the program's icon as a Windows icon file (.ico), for the resources of the
// Windows program and its installer: the same drawing as the window's icon and the icon theme's.
//
//   icogen <file.ico>
//
// Each size is a 32-bit image with its alpha channel (the form Windows XP and later read), with an
// AND mask of the pixels that are not wholly transparent for the programs that look at the mask.
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iostream>
#include <string>
#include <vector>

#include "app/icon.h"

namespace {

// The sizes Windows asks for: small and large icons at 100 % to 200 % and the Explorer's views.
constexpr int sizes[] = {16, 20, 24, 32, 40, 48, 64, 256};

void put16(std::string& out, unsigned value) {
    out.push_back(static_cast<char>(value & 0xFF));
    out.push_back(static_cast<char>((value >> 8) & 0xFF));
}
void put32(std::string& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

// One image: a BITMAPINFOHEADER of twice the height (colour and mask), the BGRA rows bottom-up,
// then the mask's rows, each padded to 32 bits.
std::string bitmap(const platform::Picture& picture) {
    const int size = picture.width_px;
    const int mask_row_bytes = (size + 31) / 32 * 4;
    std::string out;
    put32(out, 40);
    put32(out, static_cast<std::uint32_t>(size));
    put32(out, static_cast<std::uint32_t>(size * 2));
    put16(out, 1);   // planes
    put16(out, 32);  // bits per pixel
    put32(out, 0);   // BI_RGB
    put32(out, static_cast<std::uint32_t>(size * size * 4 + mask_row_bytes * size));
    for (int i = 0; i < 4; ++i) put32(out, 0);
    for (int y = size - 1; y >= 0; --y) {
        for (int x = 0; x < size; ++x) put32(out, picture.rgb[static_cast<std::size_t>(y * size + x)]);
    }
    for (int y = size - 1; y >= 0; --y) {
        std::string row(static_cast<std::size_t>(mask_row_bytes), '\0');
        for (int x = 0; x < size; ++x) {
            const bool transparent = (picture.rgb[static_cast<std::size_t>(y * size + x)] >> 24) == 0;
            if (transparent) row[static_cast<std::size_t>(x / 8)] |= static_cast<char>(0x80 >> (x % 8));
        }
        out += row;
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: icogen <file.ico>\n";
        return 2;
    }
    std::vector<std::string> images;
    for (const int size : sizes) images.push_back(bitmap(app::icon_picture(size)));

    std::string file;
    put16(file, 0);
    put16(file, 1);  // an icon, not a cursor
    put16(file, static_cast<unsigned>(images.size()));
    std::uint32_t offset = 6 + 16 * static_cast<std::uint32_t>(images.size());
    for (std::size_t i = 0; i < images.size(); ++i) {
        const int size = sizes[i];
        file.push_back(static_cast<char>(size >= 256 ? 0 : size));  // 0 stands for 256
        file.push_back(static_cast<char>(size >= 256 ? 0 : size));
        file.push_back(0);  // no palette
        file.push_back(0);
        put16(file, 1);
        put16(file, 32);
        put32(file, static_cast<std::uint32_t>(images[i].size()));
        put32(file, offset);
        offset += static_cast<std::uint32_t>(images[i].size());
    }
    for (const std::string& image : images) file += image;

    std::ofstream out(argv[1], std::ios::binary);
    out.write(file.data(), static_cast<std::streamsize>(file.size()));
    out.close();
    if (!out) {
        std::cerr << "icogen: cannot write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
