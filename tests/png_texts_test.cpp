// Text chunks put into a PNG that an encoder wrote without them (the Windows program's pictures):
// libpng reads them back, with the picture whole (every chunk's CRC is checked as it reads).
#include <gtest/gtest.h>
#include <png.h>

#include <unistd.h>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/host/posix/png_file.h"
#include "platform/png_texts.h"

namespace {

namespace fs = std::filesystem;

// A PNG without texts, as a file's bytes.
std::string plain_png(const platform::Picture& picture) {
    // The process id keeps test processes that run at the same time from writing over each other's
    // file.
    const fs::path path = fs::temp_directory_path() / ("png-texts-" + std::to_string(getpid()) + ".png");
    fs::remove(path);
    // EXPECT rather than ASSERT, because a fatal check returns without a value and so cannot stand
    // in a function that returns a string.
    EXPECT_TRUE(platform::posix::write_png(path.string(), picture));
    std::ifstream in(path, std::ios::binary);
    // The extra parentheses around the first argument keep this from being parsed as a function
    // declaration.
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    fs::remove(path);
    return bytes;
}

// ok turns true only after the texts and all rows are copied, so a read that breaks off stays
// marked as failed.
struct Read {
    bool ok = false;
    platform::PictureTexts texts;
    std::vector<unsigned char> rgb;
};

// The file read with libpng: its texts and its pixels; not ok on any error (a bad CRC among them).
Read read_png(const std::string& bytes) {
    Read read;
    // The stream reads straight from the string's buffer, so bytes must stay alive until fclose.
    // The mode is read-only, which is why casting const away does no harm.
    std::FILE* file = fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "rb");
    if (file == nullptr) return read;
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    // setjmp gives 0 on the first pass. An error inside libpng jumps back here with another value,
    // which skips the block and goes on to the cleanup with ok still false.
    if (setjmp(png_jmpbuf(png)) == 0) {
        png_init_io(png, file);
        png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
        png_textp texts = nullptr;
        const int count = png_get_text(png, info, &texts, nullptr);
        for (int i = 0; i < count; ++i) {
            // libpng keeps the length of an uncompressed iTXt text in itxt_length and that of a
            // tEXt text in text_length; the other field is 0, so the wrong one would give an empty
            // text.
            const std::size_t length = texts[i].compression == PNG_ITXT_COMPRESSION_NONE ? texts[i].itxt_length
                                                                                         : texts[i].text_length;
            read.texts.push_back({texts[i].key, std::string(texts[i].text, length)});
        }
        png_bytepp rows = png_get_rows(png, info);
        for (png_uint_32 y = 0; y < png_get_image_height(png, info); ++y) {
            read.rgb.insert(read.rgb.end(), rows[y], rows[y] + png_get_rowbytes(png, info));
        }
        read.ok = true;
    }
    // This also frees the rows and texts that libpng owns, so both must have been copied by now.
    png_destroy_read_struct(&png, &info, nullptr);
    std::fclose(file);
    return read;
}

TEST(PngTexts, ReadersFindEveryTextBeforeThePicture) {
    const platform::Picture picture{.width_px = 2, .height_px = 2, .rgb = {0, 0xFFFFFF, 0xFF0000, 0x00FF00}};
    const std::string plain = plain_png(picture);
    // The Description has Cyrillic letters, which tEXt's Latin-1 cannot hold, so this list calls
    // for both chunk types.
    const platform::PictureTexts texts = {{"Software", "dynchar 1.2.0"},
                                          {"Description", "T1=1 T2=0,5 — коливальна ланка"},
                                          {"Creation Time", "Thu, 01 Jan 1970 00:00:00 GMT"}};
    const std::string with = platform::png_with_texts(plain, texts);
    const Read read = read_png(with);
    ASSERT_TRUE(read.ok);
    EXPECT_EQ(read.texts, texts);
    EXPECT_EQ(read.rgb, read_png(plain).rgb);
    // A missing chunk fails as well, because find then gives npos, which is less than nothing.
    EXPECT_LT(with.find("tEXt"), with.find("IDAT"));
    EXPECT_LT(with.find("iTXt"), with.find("IDAT"));
}

TEST(PngTexts, WhatCannotBeWrittenGivesNothing) {
    const std::string plain = plain_png({.width_px = 1, .height_px = 1, .rgb = {0}});
    // "GIF89a" replaces six of the signature's eight bytes, leaving the length unchanged. The cut
    // at 20 falls after the signature (8), the chunk's length and type (8) and 4 of the header's
    // 13 data bytes. PNG keywords have 1 to 79 bytes, so both 0 and 80 are out.
    const struct {
        std::string png;
        platform::PictureTexts texts;
    } cases[] = {
        {"", {{"Software", "dynchar"}}},
        {"GIF89a" + plain.substr(6), {{"Software", "dynchar"}}},
        {plain.substr(0, 20), {{"Software", "dynchar"}}},  // cut inside its header chunk
        {plain, {{"", "no keyword"}}},
        {plain, {{std::string(80, 'k'), "a keyword too long"}}},
        {plain, {{"Tab\tkey", "a control character"}}},
    };
    for (const auto& c : cases) {
        // The size and first keyword identify the row in a failure; front() needs every row to
        // hold at least one text.
        EXPECT_EQ(platform::png_with_texts(c.png, c.texts), "") << c.png.size() << " " << c.texts.front().first;
    }
}

}  // namespace
