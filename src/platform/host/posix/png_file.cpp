#include "platform/host/posix/png_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <png.h>
#include <signal.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string_view>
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

// The PNG file's bytes, composed in memory so that a write that cannot finish in one way can be
// tried in another.
bool encode(const Picture& picture, PngChannels channels, const PngTexts& texts, std::vector<unsigned char>& bytes) {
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
    png_set_write_fn(
        png, &bytes,
        [](png_structp p, png_bytep data, png_size_t length) {
            auto* out = static_cast<std::vector<unsigned char>*>(png_get_io_ptr(p));
            out->insert(out->end(), data, data + length);
        },
        nullptr);
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width_px), static_cast<png_uint_32>(picture.height_px),
                 8, alpha ? PNG_COLOR_TYPE_RGB_ALPHA : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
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

// Writes all the bytes; false with errno set when that fails (EIO for a write that takes none).
bool write_all(int fd, const std::vector<unsigned char>& bytes) {
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t written = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (written < 0 && errno == EINTR) continue;
        if (written <= 0) {
            if (written == 0) errno = EIO;
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

// Writes all the bytes and closes the file (where NFS and FUSE report a full disk); false with
// errno set when either fails.
bool write_and_close(int fd, const std::vector<unsigned char>& bytes) {
    if (!write_all(fd, bytes)) {
        const int error = errno;
        close(fd);
        errno = error;
        return false;
    }
    return close(fd) == 0 || errno == EINTR;
}

// The hidden temporary of a write in progress, for remove_unfinished_png. The name is written
// before the flag is raised, and the flag raised only once the file is this process's own (made
// by an exclusive open), so that a handler never reads a half-written name nor removes a file of
// another process.
char unfinished_path[4096];
volatile std::sig_atomic_t unfinished_named = 0;

void mark_unfinished(const std::string& path) {
    path.copy(unfinished_path, path.size());
    unfinished_path[path.size()] = '\0';
    std::atomic_signal_fence(std::memory_order_seq_cst);
    unfinished_named = 1;
}

void unmark_unfinished() {
    unfinished_named = 0;
    std::atomic_signal_fence(std::memory_order_seq_cst);
}

constexpr std::string_view temporary_prefix = ".dynchar-";
constexpr std::string_view older_temporary_prefix = ".png-";
constexpr std::string_view temporary_suffix = ".tmp";

// The names a picture may take: `base`.png, `base`-2.png, ... up to 999 of them; or only one.
class Names {
public:
    explicit Names(std::string base) : base_(std::move(base)) {}
    static Names only(std::string path) {
        Names names(std::move(path));
        names.extension_.clear();
        names.most_ = 1;
        return names;
    }
    std::string next() {
        ++n_;
        return base_ + (n_ == 1 ? "" : "-" + std::to_string(n_)) + extension_;
    }
    bool left() const { return n_ < most_; }

private:
    std::string base_;
    std::string extension_ = ".png";
    int most_ = 999;
    int n_ = 0;
};

bool cannot_link(int error) {
    return error == EPERM || error == EOPNOTSUPP || error == ENOTSUP || error == ENOSYS || error == EMLINK ||
           error == EXDEV || error == ENOENT || error == EINVAL || error == EACCES;
}

// The unnamed file, linked into place. nullopt-like: an empty path and error 0 when this way is
// not open here (no O_TMPFILE, or no way to link the file: no /proc), so that the named way is
// tried.
Written save_unnamed(const std::string& folder, const std::vector<unsigned char>& bytes, Names names,
                     const FileCalls& calls) {
    const int fd = calls.open_unnamed(folder);
    if (fd < 0) return {};
    if (!write_all(fd, bytes)) {
        const int error = errno;
        close(fd);
        return {{}, error};
    }
    while (names.left()) {
        std::string path = names.next();
        if (calls.link_unnamed(fd, path) == 0) {
            close(fd);
            return {std::move(path), 0};
        }
        if (errno != EEXIST) break;
    }
    const int error = errno;
    close(fd);
    return error == EEXIST ? Written{{}, EEXIST} : Written{};
}

// The hidden temporary, then a hard link into a free name, or where the file system has none
// (FAT), a rename that does not replace: renameat2's, else one into a name seen to be free.
Written save_named(const std::string& folder, const std::vector<unsigned char>& bytes, Names names,
                   const FileCalls& calls) {
    static int count = 0;
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        temporary = folder + "/" + std::string(temporary_prefix) + std::to_string(getpid()) + "-" +
                    std::to_string(++count) + std::string(temporary_suffix);
        if (temporary.size() >= sizeof unfinished_path) return {{}, ENAMETOOLONG};
        // No signal comes between making the file and marking it as ours to remove: one that did
        // would leave it behind. A signal held back meanwhile arrives once the mask is restored.
        sigset_t every_signal, earlier_mask;
        sigfillset(&every_signal);
        pthread_sigmask(SIG_BLOCK, &every_signal, &earlier_mask);
        fd = open(temporary.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_CLOEXEC | O_NOFOLLOW, 0644);
        const int open_error = errno;
        if (fd >= 0) mark_unfinished(temporary);
        pthread_sigmask(SIG_SETMASK, &earlier_mask, nullptr);
        if (fd < 0 && open_error != EEXIST) return {{}, open_error};
    }
    if (fd < 0) return {{}, EEXIST};
    const auto give_up = [&](int error) {
        unlink(temporary.c_str());
        unmark_unfinished();
        return Written{{}, error};
    };
    if (!write_and_close(fd, bytes)) return give_up(errno);

    enum class Way { link, rename_noreplace, rename_when_free } way = Way::link;
    while (names.left()) {
        std::string path = names.next();
        for (;;) {
            int result = -1;
            switch (way) {
            case Way::link: result = calls.link(temporary, path); break;
            case Way::rename_noreplace: result = calls.rename_noreplace(temporary, path); break;
            case Way::rename_when_free: {
                struct stat info{};
                if (lstat(path.c_str(), &info) == 0) {
                    errno = EEXIST;
                } else if (errno == ENOENT) {
                    result = calls.rename(temporary, path);
                }
                break;
            }
            }
            if (result == 0) {
                if (way == Way::link) unlink(temporary.c_str());
                unmark_unfinished();
                return {std::move(path), 0};
            }
            const int error = errno;
            if (error == EEXIST) break;  // the next name
            if (way == Way::link && cannot_link(error)) {
                way = Way::rename_noreplace;
            } else if (way == Way::rename_noreplace &&
                       (error == EINVAL || error == ENOSYS || error == ENOTSUP || error == EOPNOTSUPP)) {
                way = Way::rename_when_free;
            } else {
                return give_up(error);
            }
        }
    }
    return give_up(EEXIST);
}

Written save_bytes(const std::string& folder, const std::vector<unsigned char>& bytes, const std::string& base,
                   const FileCalls& calls) {
    Written unnamed = save_unnamed(folder, bytes, Names(base), calls);
    if (!unnamed.path.empty() || unnamed.error != 0) return unnamed;
    return save_named(folder, bytes, Names(base), calls);
}

std::string folder_of(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// The process number in a temporary's name, or 0 when the name is none of ours.
long temporary_pid(std::string_view name) {
    for (const std::string_view prefix : {temporary_prefix, older_temporary_prefix}) {
        if (!name.starts_with(prefix) || !name.ends_with(temporary_suffix)) continue;
        const std::string_view middle = name.substr(prefix.size(), name.size() - prefix.size() - temporary_suffix.size());
        const std::size_t dash = middle.find('-');
        if (dash == 0 || dash == std::string_view::npos || dash + 1 == middle.size()) return 0;
        for (std::size_t i = 0; i < middle.size(); ++i) {
            if (i != dash && (middle[i] < '0' || middle[i] > '9')) return 0;
        }
        if (dash > 9) return 0;
        return std::strtol(std::string(middle.substr(0, dash)).c_str(), nullptr, 10);
    }
    return 0;
}

}  // namespace

int FileCalls::open_unnamed(const std::string& folder) const {
#ifdef O_TMPFILE
    return open(folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0644);
#else
    (void)folder;
    errno = EOPNOTSUPP;
    return -1;
#endif
}

int FileCalls::link_unnamed(int fd, const std::string& path) const {
    // Without the privilege AT_EMPTY_PATH needs, through /proc; ENOENT where /proc is missing.
    if (linkat(fd, "", AT_FDCWD, path.c_str(), AT_EMPTY_PATH) == 0) return 0;
    if (errno == EEXIST) return -1;
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    return linkat(AT_FDCWD, self.c_str(), AT_FDCWD, path.c_str(), AT_SYMLINK_FOLLOW);
}

int FileCalls::link(const std::string& from, const std::string& to) const { return ::link(from.c_str(), to.c_str()); }

int FileCalls::rename_noreplace(const std::string& from, const std::string& to) const {
    return renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE);
}

int FileCalls::rename(const std::string& from, const std::string& to) const { return ::rename(from.c_str(), to.c_str()); }

const FileCalls& system_file_calls() {
    static const FileCalls calls;
    return calls;
}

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

bool write_png(const std::string& path, const Picture& picture, const PngTexts& texts, PngChannels channels) {
    std::vector<unsigned char> bytes;
    if (!valid(picture) || !encode(picture, channels, texts, bytes)) return false;
    const Names only_path = Names::only(path);
    const FileCalls& calls = system_file_calls();
    Written written = save_unnamed(folder_of(path), bytes, only_path, calls);
    if (written.path.empty() && written.error == 0) written = save_named(folder_of(path), bytes, only_path, calls);
    return written.path == path;
}

Written save_png(const std::string& folder, const std::string& prefix, const Picture& picture, const PngTexts& texts,
                 const FileCalls& calls) {
    std::vector<unsigned char> bytes;
    if (!valid(picture)) return {{}, EINVAL};
    if (!encode(picture, PngChannels::rgb, texts, bytes)) return {{}, ENOMEM};
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    return save_bytes(folder, bytes, folder + "/" + prefix + "-" + stamp, calls);
}

std::string write_timestamped_png(const std::string& folder, const std::string& prefix, const Picture& picture,
                                  const PngTexts& texts) {
    return save_png(folder, prefix, picture, texts).path;
}

void remove_unfinished_png() {
    if (unfinished_named) unlink(unfinished_path);
}

int remove_stale_temporaries(const std::string& folder, int min_age_s) {
    const int folder_fd = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder_fd < 0) return 0;
    DIR* listing = fdopendir(folder_fd);
    if (listing == nullptr) {
        close(folder_fd);
        return 0;
    }
    const std::time_t now = std::time(nullptr);
    int removed = 0;
    while (const dirent* entry = readdir(listing)) {
        const long pid = temporary_pid(entry->d_name);
        if (pid <= 0 || pid == getpid()) continue;
        struct stat info{};
        if (fstatat(folder_fd, entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
        if (!S_ISREG(info.st_mode) || info.st_uid != geteuid() || now - info.st_mtime < min_age_s) continue;
        if (kill(static_cast<pid_t>(pid), 0) == 0 || errno != ESRCH) continue;  // that process lives
        if (unlinkat(folder_fd, entry->d_name, 0) == 0) ++removed;
    }
    closedir(listing);
    return removed;
}

}  // namespace platform::posix
