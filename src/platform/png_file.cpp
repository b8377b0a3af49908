/*
 * Encodes a picture as an 8-bit RGB PNG with libpng and puts it in a file that did not exist
 * before. The timestamped writer offers one name after another to write_png, which checks the
 * picture, creates the file and passes it to write_rows for the encoding. Failure comes back as
 * false or an empty string, and a file left half written is deleted on the way.
 */
#include "platform/png_file.h"

#include <cstdio>
#include <ctime>
#include <memory>
#include <vector>

#include <png.h>
#include <unistd.h>

namespace platform {

namespace {

struct FileCloser {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

bool write_rows(std::FILE* file, const Picture& picture) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    std::vector<png_byte> row(static_cast<size_t>(picture.width_px) * 3);
    // libpng reports an error in the calls below by jumping back here, and setjmp then returns
    // nonzero. The row buffer is built before this point, so its destructor still runs after a
    // jump.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width_px), static_cast<png_uint_32>(picture.height_px),
                 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < picture.height_px; ++y) {
        for (int x = 0; x < picture.width_px; ++x) {
            const std::uint32_t c = picture.rgb[static_cast<size_t>(y * picture.width_px + x)];
            // The casts keep the low 8 bits: 0x123456 is stored as 0x12, 0x34, 0x56.
            row[static_cast<size_t>(x) * 3 + 0] = static_cast<png_byte>(c >> 16);
            row[static_cast<size_t>(x) * 3 + 1] = static_cast<png_byte>(c >> 8);
            row[static_cast<size_t>(x) * 3 + 2] = static_cast<png_byte>(c);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

}  // namespace

bool write_png(const std::string& path, const Picture& picture) {
    // write_rows indexes rgb by width and height unchecked, so the sizes must agree first.
    if (picture.width_px <= 0 || picture.height_px <= 0 ||
        picture.rgb.size() != static_cast<size_t>(picture.width_px) * static_cast<size_t>(picture.height_px)) {
        return false;
    }
    // "x": the file is created, never replaced.
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "wbx"));
    if (!file) return false;
    if (write_rows(file.get(), picture)) return true;
    // Closed before it is removed. The path is this call's own file, since the exclusive open
    // fails on an existing one.
    file.reset();
    std::remove(path.c_str());
    return false;
}

std::string write_timestamped_png(const std::string& folder, const std::string& prefix, const Picture& picture) {
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = folder + "/" + prefix + "-" + stamp;
    // The first try has no suffix, the second ends in -2 and the last in -999.
    for (int n = 1; n < 1000; ++n) {
        std::string path = base + (n == 1 ? "" : "-" + std::to_string(n)) + ".png";
        if (write_png(path, picture)) return path;
        if (access(path.c_str(), F_OK) != 0) break;  // not taken, so it cannot be written at all
    }
    return {};
}

}  // namespace platform
