/*
 * Inserts text chunks into a finished PNG held in memory, without decoding it. png_with_texts
 * checks the start of the file, copies the signature and header chunk, appends one framed chunk
 * for each text and then the remaining bytes unchanged. The chunks already there keep their CRCs,
 * because a CRC covers only its own chunk.
 */
#include "platform/png_texts.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace platform {
namespace {

constexpr std::string_view signature("\x89PNG\r\n\x1a\n", 8);
// The signature, then the header chunk: its length (13), its type, its 13 bytes, its CRC.
constexpr std::size_t header_end = 8 + 4 + 4 + 13 + 4;

// The CRC-32 of PNG chunks (ISO 3309, reflected polynomial 0xEDB88320).
std::uint32_t crc32(std::string_view bytes) {
    // Built once, on the first call: each entry is the CRC step for one byte value, so the loop
    // below takes a whole byte at a time.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c & 1) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    std::uint32_t c = 0xFFFFFFFFu;
    for (const char byte : bytes) c = table[(c ^ static_cast<unsigned char>(byte)) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

void append_big_endian(std::string& out, std::uint32_t value) {
    // Highest byte first: 13 becomes 00 00 00 0D.
    for (int shift = 24; shift >= 0; shift -= 8) out += static_cast<char>((value >> shift) & 0xFF);
}

// Type and data, framed by the data's length and the CRC of both.
void append_chunk(std::string& out, std::string_view type, std::string_view data) {
    append_big_endian(out, static_cast<std::uint32_t>(data.size()));
    // Taken after the length is written, because the CRC covers type and data but not the length.
    const std::size_t start = out.size();
    out += type;
    out += data;
    append_big_endian(out, crc32(std::string_view(out).substr(start)));
}

// Bytes 127 to 160 are refused, as is a space at either end.
bool is_keyword(std::string_view key) {
    return !key.empty() && key.size() <= 79 && key.front() != ' ' && key.back() != ' ' &&
           std::all_of(key.begin(), key.end(), [](char c) {
               const auto byte = static_cast<unsigned char>(c);
               return (byte >= 32 && byte <= 126) || byte >= 161;
           });
}

}  // namespace

std::string png_with_texts(std::string_view png, const PictureTexts& texts) {
    // The size test comes first, so the fixed offsets lie within the data. The explicit length 8
    // keeps the zero bytes that would otherwise end the literal at once.
    if (png.size() < header_end || !png.starts_with(signature) || png.substr(8, 8) != std::string_view("\0\0\0\x0dIHDR", 8)) {
        return {};
    }
    std::string out(png.substr(0, header_end));
    for (const auto& [key, text] : texts) {
        if (!is_keyword(key)) return {};
        // An empty text counts as ASCII. In the other form, the five zeros end the keyword, give
        // compression flag and method, and end two empty fields.
        const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        if (ascii) {
            append_chunk(out, "tEXt", key + '\0' + text);
        } else {
            // Not compressed (0, 0), no language tag, no translated keyword.
            append_chunk(out, "iTXt", key + std::string("\0\0\0\0\0", 5) + text);
        }
    }
    out += png.substr(header_end);
    return out;
}

}  // namespace platform
