// fontgen: compiles two PSF1 console fonts (gzipped, with a Unicode table) into a C++ source that
// defines platform::font::glyph8 and glyph16 for every code page 866 code.
//
//   fontgen [--verbose] <8x8 font.psf.gz> <8x16 font.psf.gz> <output.cpp>
//
// A code that one font lacks is taken from the other font and scaled (rows paired with OR for
// 16 -> 8, rows doubled for 8 -> 16); a character that neither font has is drawn as the look-alike
// the fonts use for it. One line counts these cases; with --verbose, or VERBOSE set in the
// environment (as `VERBOSE=1 cmake --build` sets it), each prints a line of its own. A code that is still without a glyph, or an
// unreadable or malformed font, ends the run with a message, a non-zero exit status and no output
// file.

#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <optional>
#include <stdexcept>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/cp866.h"
#include "platform/utf8.h"

namespace {

// The glyphs taken from the other font or drawn as look-alikes, one line each.
std::vector<std::string> notes;

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

struct Font {
    std::string name;  // file name, for messages and the generated header
    int height = 0;
    std::vector<std::vector<std::uint8_t>> glyphs;
    std::unordered_map<char32_t, int> glyph_of;  // single code points only, first glyph wins

    const std::vector<std::uint8_t>* find(char32_t c) const {
        auto it = glyph_of.find(c);
        return it == glyph_of.end() ? nullptr : &glyphs[static_cast<std::size_t>(it->second)];
    }
};

std::vector<std::uint8_t> read_gzip(const std::string& path) {
    gzFile file = gzopen(path.c_str(), "rb");
    if (file == nullptr) throw Failure(path + ": cannot open");
    std::vector<std::uint8_t> data;
    std::uint8_t chunk[1 << 16];
    for (;;) {
        const int n = gzread(file, chunk, sizeof chunk);
        if (n < 0) {
            int code = 0;
            const std::string message = gzerror(file, &code);
            gzclose(file);
            throw Failure(path + ": cannot read: " + message);
        }
        if (n == 0) break;
        data.insert(data.end(), chunk, chunk + n);
    }
    gzclose(file);
    return data;
}

// PSF1: magic 0x36 0x04, mode (bit 0: 512 glyphs; bit 1 or 2: a Unicode table follows), the
// glyph height, the glyphs (one byte a row), then per glyph little-endian uint16 code points,
// sequences of several code points after 0xFFFE, ended by 0xFFFF.
Font load_psf1(const std::string& path, int expected_height) {
    const std::vector<std::uint8_t> data = read_gzip(path);
    Font font;
    font.name = std::filesystem::path(path).filename().string();
    if (data.size() < 4 || data[0] != 0x36 || data[1] != 0x04)
        throw Failure(path + ": not a PSF1 font");
    const int mode = data[2];
    font.height = data[3];
    if (font.height != expected_height)
        throw Failure(path + ": glyphs are " + std::to_string(font.height) +
                      " rows high, expected " + std::to_string(expected_height));
    if ((mode & 0x06) == 0) throw Failure(path + ": the font has no Unicode table");
    const int count = (mode & 0x01) ? 512 : 256;
    std::size_t at = 4;
    if (data.size() < at + static_cast<std::size_t>(count * font.height))
        throw Failure(path + ": file ends inside the glyphs");
    for (int g = 0; g < count; ++g) {
        const auto first = data.begin() + static_cast<std::ptrdiff_t>(at);
        font.glyphs.emplace_back(first, first + font.height);
        at += static_cast<std::size_t>(font.height);
    }
    for (int g = 0; g < count; ++g) {
        bool in_sequence = false;
        for (;;) {
            if (at + 2 > data.size())
                throw Failure(path + ": file ends inside the Unicode table (glyph " +
                              std::to_string(g) + ")");
            const auto c = static_cast<char32_t>(data[at] | (data[at + 1] << 8));
            at += 2;
            if (c == 0xFFFF) break;
            if (c == 0xFFFE) {
                in_sequence = true;
                continue;
            }
            if (!in_sequence) font.glyph_of.try_emplace(c, g);
        }
    }
    return font;
}

// Characters that these fonts draw only under a neighbouring code point: the Uni2 fonts give ▶
// and ◀ (and ▲ ▼) the arrow glyphs and have no ► or ◄.
std::optional<char32_t> look_alike(char32_t c) {
    switch (c) {
        case 0x25BA: return 0x25B6;  // ► -> ▶
        case 0x25C4: return 0x25C0;  // ◄ -> ◀
        default: return std::nullopt;
    }
}

// Uni2-VGA8, like the other console-setup VGA8 fonts drawn from the same PC font (Uni1,
// CyrSlav, CyrKoi), has the box-drawing glyphs ├, ╨ and ╓ in place of Г, П and Ф (and Greek
// Γ Π Φ). These fonts keep a letter out of the rightmost column, the gap between characters, so
// a glyph of one of these letters that reaches it is taken as missing.
bool is_misplaced_box(char32_t c, const std::vector<std::uint8_t>& glyph) {
    if (c != 0x0413 && c != 0x041F && c != 0x0424) return false;  // Г П Ф
    for (std::uint8_t row : glyph)
        if (row & 0x01) return true;
    return false;
}

std::vector<std::uint8_t> scale(const std::vector<std::uint8_t>& glyph, int height_px) {
    const auto height = static_cast<std::size_t>(height_px);
    std::vector<std::uint8_t> out(height);
    const std::size_t from = glyph.size();
    for (std::size_t row = 0; row < height; ++row) {
        if (from == 2 * height)
            out[row] = glyph[2 * row] | glyph[2 * row + 1];
        else
            out[row] = glyph[row * from / height];
    }
    return out;
}

std::string hex2(int v) {
    char s[8];
    std::snprintf(s, sizeof s, "0x%02X", v);
    return s;
}

std::string code_point(char32_t c) {
    char s[16];
    std::snprintf(s, sizeof s, "U+%04X", static_cast<unsigned>(c));
    return s;
}

std::string utf8(char32_t c) {
    std::string s;
    platform::append_utf8(s, c);
    return s;
}

// The glyph of `code` at `own`'s height: from `own`, else from `other` scaled; in each font the
// character itself is tried before its look-alike.
std::vector<std::uint8_t> glyph_for(int code, const Font& own, const Font& other) {
    if (code == 0x00 || code == 0xFF) return std::vector<std::uint8_t>(static_cast<std::size_t>(own.height), 0);
    const char32_t c = platform::cp866::to_unicode(static_cast<std::uint8_t>(code));
    const std::optional<char32_t> alike = look_alike(c);
    const std::string what = hex2(code) + " " + code_point(c);
    const auto* g_own = own.find(c);
    if (g_own && !is_misplaced_box(c, *g_own)) return *g_own;
    const auto* g_other = other.find(c);
    if (g_other && !is_misplaced_box(c, *g_other)) {
        notes.push_back(what + (g_own ? " has a box-drawing glyph in " : " is not in ") + own.name +
                        ", scaled from " + other.name);
        return scale(*g_other, own.height);
    }
    if (alike) {
        if (const auto* g = own.find(*alike)) {
            notes.push_back(what + " is not in either font, " + own.name + " draws it as " +
                            code_point(*alike));
            return *g;
        }
        if (const auto* g = other.find(*alike)) {
            notes.push_back(what + " is not in either font, drawn as " + code_point(*alike) +
                            " scaled from " + other.name);
            return scale(*g, own.height);
        }
    }
    throw Failure("code page 866 code " + what + " has no glyph in " + own.name + " or " +
                  other.name);
}

void write_table(std::ostream& out, const char* name, const char* height, const Font& own,
                 const Font& other) {
    out << "static constexpr std::uint8_t " << name << "[256][" << height << "] = {\n";
    for (int code = 0; code < 256; ++code) {
        const std::vector<std::uint8_t> g = glyph_for(code, own, other);
        out << "    {";
        for (std::size_t row = 0; row < g.size(); ++row) out << (row ? ", " : "") << hex2(g[row]);
        out << "},  // " << hex2(code);
        const char32_t c = platform::cp866::to_unicode(static_cast<std::uint8_t>(code));
        if (c > 0x20 && c != 0xA0) out << " '" << utf8(c) << "'";
        out << "\n";
    }
    out << "};\n\n";
}

void generate(const std::string& small_path, const std::string& large_path,
              const std::string& out_path) {
    const Font small = load_psf1(small_path, 8);
    const Font large = load_psf1(large_path, 16);

    const std::string temp_path = out_path + ".tmp";
    {
        std::ofstream out(temp_path, std::ios::binary);
        if (!out) throw Failure(temp_path + ": cannot create");
        out << "// Generated by tools/fontgen from the console fonts " << small.name
            << " (8 x 8) and " << large.name << " (8 x 16).\n"
            << "// Do not edit; it is rebuilt from the fonts at build time.\n\n"
            << "#include \"platform/font.h\"\n\nnamespace platform::font {\nnamespace {\n\n";
        write_table(out, "small_glyphs", "small_height_px", small, large);
        write_table(out, "large_glyphs", "large_height_px", large, small);
        out << "}  // namespace\n\n"
            << "std::span<const std::uint8_t, small_height_px> glyph8(std::uint8_t code) {\n"
            << "    return std::span<const std::uint8_t, small_height_px>(small_glyphs[code]);\n"
            << "}\n\n"
            << "std::span<const std::uint8_t, large_height_px> glyph16(std::uint8_t code) {\n"
            << "    return std::span<const std::uint8_t, large_height_px>(large_glyphs[code]);\n"
            << "}\n\n"
            << "}  // namespace platform::font\n";
        out.close();
        if (!out) throw Failure(temp_path + ": cannot write");
    }
    std::error_code error;
    std::filesystem::rename(temp_path, out_path, error);
    if (error) throw Failure(out_path + ": cannot write: " + error.message());
}

}  // namespace

void print_notes(bool verbose) {
    if (notes.empty()) return;
    if (verbose) {
        for (const std::string& note : notes) std::cout << "fontgen: " << note << "\n";
        return;
    }
    std::cout << "fontgen: " << notes.size()
              << " glyphs are borrowed from the other font or drawn as look-alikes"
                 " (VERBOSE=1 or DYNCHAR_FONT_NOTES=ON lists them)\n";
}

int main(int argc, char** argv) {
    const char* verbose_variable = std::getenv("VERBOSE");
    bool verbose = verbose_variable != nullptr && verbose_variable[0] != '\0';
    if (argc > 1 && std::string(argv[1]) == "--verbose") {
        verbose = true;
        --argc;
        ++argv;
    }
    if (argc != 4) {
        std::cerr << "usage: fontgen [--verbose] <8x8 font.psf.gz> <8x16 font.psf.gz> <output.cpp>\n";
        return 2;
    }
    try {
        generate(argv[1], argv[2], argv[3]);
        print_notes(verbose);
    } catch (const std::exception& e) {
        std::cerr << "fontgen: " << e.what() << "\n";
        std::error_code ignored;
        std::filesystem::remove(std::string(argv[3]) + ".tmp", ignored);
        return 1;
    }
    return 0;
}
