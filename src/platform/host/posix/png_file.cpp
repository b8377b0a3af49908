#include "platform/host/posix/png_file.h"

#include <fcntl.h>
#include <png.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <ctime>
#include <vector>

namespace platform::posix {

namespace {

// The chunks stand before the picture's data, so that a reader finds them without reading it.
void set_texts(png_structp png, png_infop info, const PngTexts& texts) {
    if (texts.empty()) return;
    std::vector<png_text> chunks(texts.size());
    for (std::size_t i = 0; i < texts.size(); ++i) {
        const std::string& text = texts[i].second;
        const bool ascii = std::all_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
        chunks[i] = png_text{};
        chunks[i].compression = ascii ? PNG_TEXT_COMPRESSION_NONE : PNG_ITXT_COMPRESSION_NONE;
        chunks[i].key = const_cast<char*>(texts[i].first.c_str());
        chunks[i].text = const_cast<char*>(text.c_str());
        chunks[i].text_length = ascii ? text.size() : 0;
        chunks[i].itxt_length = ascii ? 0 : text.size();
    }
    png_set_text(png, info, chunks.data(), static_cast<int>(chunks.size()));
}

bool write_rows(std::FILE* file, const Picture& picture, PngChannels channels, const PngTexts& texts) {
    const bool alpha = channels == PngChannels::rgba;
    const std::size_t bytes_per_pixel = alpha ? 4 : 3;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) return false;
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    std::vector<png_byte> row(static_cast<size_t>(picture.width_px) * bytes_per_pixel);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width_px), static_cast<png_uint_32>(picture.height_px),
                 8, alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    set_texts(png, info, texts);
    png_write_info(png, info);
    for (int y = 0; y < picture.height_px; ++y) {
        for (int x = 0; x < picture.width_px; ++x) {
            const std::uint32_t c = picture.rgb[static_cast<size_t>(y * picture.width_px + x)];
            png_byte* pixel = &row[static_cast<size_t>(x) * bytes_per_pixel];
            pixel[0] = static_cast<png_byte>(c >> 16);
            pixel[1] = static_cast<png_byte>(c >> 8);
            pixel[2] = static_cast<png_byte>(c);
            if (alpha) pixel[3] = static_cast<png_byte>(c >> 24);
        }
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool valid(const Picture& picture) {
    return picture.width_px > 0 && picture.height_px > 0 &&
           picture.rgb.size() == static_cast<size_t>(picture.width_px) * static_cast<size_t>(picture.height_px);
}

// The temporary name of a file being written, for remove_unfinished_png. Written before the flag
// is raised, so that a signal handler never reads it half written.
char unfinished_path[4096];
volatile std::sig_atomic_t unfinished_named = 0;

// A file being written in a folder, which gets its name only once it is complete. It has no name
// at all meanwhile where the file system has unnamed files (O_TMPFILE); elsewhere a hidden
// temporary name, removed again when the file is linked into place or dropped, and by
// remove_unfinished_png when a signal ends the program.
class UnfinishedFile {
public:
    explicit UnfinishedFile(const std::string& folder) {
#ifdef O_TMPFILE
        fd_ = open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666);
        if (fd_ >= 0) {
            stream_ = fdopen(fd_, "wb");
            return;
        }
#endif
        for (int attempt = 0; attempt < 100 && fd_ < 0; ++attempt) {
            temporary_ = folder + "/.png-" + std::to_string(getpid()) + "-" + std::to_string(++count_) + ".tmp";
            if (temporary_.size() >= sizeof unfinished_path) return;
            temporary_.copy(unfinished_path, temporary_.size());
            unfinished_path[temporary_.size()] = '\0';
            std::atomic_signal_fence(std::memory_order_seq_cst);
            unfinished_named = 1;
            fd_ = open(temporary_.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC, 0666);
            if (fd_ < 0) unfinished_named = 0;
            if (fd_ < 0 && errno != EEXIST) return;
        }
        if (fd_ >= 0) stream_ = fdopen(fd_, "wb");
    }

    ~UnfinishedFile() {
        if (stream_ != nullptr) {
            std::fclose(stream_);
        } else if (fd_ >= 0) {
            close(fd_);
        }
        if (unfinished_named) {
            unlink(temporary_.c_str());
            unfinished_named = 0;
        }
    }
    UnfinishedFile(const UnfinishedFile&) = delete;
    UnfinishedFile& operator=(const UnfinishedFile&) = delete;

    bool write(const Picture& picture, PngChannels channels, const PngTexts& texts) {
        return stream_ != nullptr && write_rows(stream_, picture, channels, texts) && std::fflush(stream_) == 0 &&
               !std::ferror(stream_);
    }

    // Gives the complete file the name `path`. Never replaces a file: false, with errno EEXIST,
    // when the name is taken.
    bool link_to(const std::string& path) {
        if (!unfinished_named) {
            const std::string self = "/proc/self/fd/" + std::to_string(fd_);
            return linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW) == 0;
        }
        return link(temporary_.c_str(), path.c_str()) == 0;
    }

private:
    static inline int count_ = 0;
    int fd_ = -1;
    std::FILE* stream_ = nullptr;
    std::string temporary_;
};

std::string folder_of(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

std::string png_creation_time(std::time_t when) {
    std::tm utc{};
    gmtime_r(&when, &utc);
    // RFC 1123 names the days and months in English, whatever the locale.
    static constexpr const char* days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static constexpr const char* months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                             "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char text[40];
    std::snprintf(text, sizeof text, "%s, %02d %s %04d %02d:%02d:%02d GMT", days[utc.tm_wday % 7], utc.tm_mday,
                  months[utc.tm_mon % 12], utc.tm_year + 1900, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return text;
}

bool write_png(const std::string& path, const Picture& picture, PngChannels channels, const PngTexts& texts) {
    if (!valid(picture)) return false;
    UnfinishedFile file(folder_of(path));
    return file.write(picture, channels, texts) && file.link_to(path);
}

std::string write_timestamped_png(const std::string& folder, const std::string& prefix, const Picture& picture,
                                  const PngTexts& texts) {
    if (!valid(picture)) return {};
    UnfinishedFile file(folder);
    if (!file.write(picture, PngChannels::rgb, texts)) return {};
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::string base = folder + "/" + prefix + "-" + stamp;
    for (int n = 1; n < 1000; ++n) {
        std::string path = base + (n == 1 ? "" : "-" + std::to_string(n)) + ".png";
        if (file.link_to(path)) return path;
        if (errno != EEXIST) break;
    }
    return {};
}

void remove_unfinished_png() {
    if (unfinished_named) unlink(unfinished_path);
}

}  // namespace platform::posix
