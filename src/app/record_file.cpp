#include "app/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef _WIN32
#include <io.h>
#include <sys/locking.h>
#else
#include <sys/file.h>
#endif

#include <cerrno>
#include <cstring>
#include <ctime>
#include <vector>

#include "platform/machine.h"
#include "platform/messages.h"
#include "platform/posix_compat.h"
#include "study/curve_points.h"
#include "study/lab_texts.h"
#include "study/task_texts.h"

namespace app {
namespace {

#ifndef O_NONBLOCK
#define O_NONBLOCK 0  // Windows has no FIFO that an open could wait on
#endif

// A record made in a folder that is meant to be shared is shared as its folder is: writable by
// the group where the folder is writable by its group (a lab's folder, setgid so that the file
// takes the folder's group: mode 2775), by everyone where everyone may write there (mode 1777).
// In any other folder the file keeps 0644 as the user's umask leaves it.
void share_as_its_folder(int fd, const std::string& path) {
#ifndef _WIN32
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/"
                                                                             : path.substr(0, slash);
    struct stat info {};
    if (stat(folder.c_str(), &info) != 0) return;
    const mode_t shared = info.st_mode & (S_IWGRP | S_IWOTH);
    if (shared == 0) return;
    fchmod(fd, S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH | shared | (shared & S_IWOTH ? S_IWGRP : 0));
#else
    (void)fd;
    (void)path;
#endif
}

// A file that is there, opened for appending: read too, for the last byte, where the user may
// read it (a lab's shared record may be write-only).
int open_existing(const std::string& path, int flags) {
    const int fd = open(path.c_str(), O_RDWR | flags);
    if (fd >= 0 || errno != EACCES) return fd;
    return open(path.c_str(), O_WRONLY | flags);
}

// Opened for appending: whatever the file holds stays, and every write lands at its end. Never
// waits: a FIFO without a reader is refused (ENXIO), and one with a reader is no regular file.
// The program that makes the file gives it its folder's sharing.
int open_for_appending(const std::string& path) {
    constexpr int flags = O_APPEND | O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
    const int fd = open_existing(path, flags);
    if (fd >= 0 || errno != ENOENT) return fd;
    const int made = open(path.c_str(), O_RDWR | flags | O_CREAT | O_EXCL, 0644);
    if (made < 0 && errno == EEXIST) return open_existing(path, flags);  // another program made it first
    if (made >= 0) share_as_its_folder(made, path);
    return made;
}

using platform::Bilingual;
using platform::Message;
using platform::message;

Bilingual reason() { return platform::reason_of_error(errno); }
Bilingual not_regular() { return message(Message::record_not_a_regular_file); }

// Why the file cannot be opened for appending.
Bilingual open_failure() { return errno == ENXIO ? not_regular() : reason(); }

// The file is locked from here to the end of the scope, against other programs that append to
// it (each through a lock of its own): a new file gets one header, and no line goes between a
// header and the size it was chosen by. Waits for the lock; Windows gives up after 10 s.
class AppendLock {
public:
    explicit AppendLock(int fd) : fd_(fd) {
#ifdef _WIN32
        // The first byte stands for the whole file; a lock may lie beyond the file's end.
        locked_ = _lseek(fd_, 0, SEEK_SET) == 0 && _locking(fd_, _LK_LOCK, 1) == 0;
#else
        while (!(locked_ = flock(fd_, LOCK_EX) == 0) && errno == EINTR) {
        }
#endif
    }
    ~AppendLock() {
        if (!locked_) return;
#ifdef _WIN32
        _lseek(fd_, 0, SEEK_SET);
        _locking(fd_, _LK_UNLCK, 1);
#else
        flock(fd_, LOCK_UN);
#endif
    }
    AppendLock(const AppendLock&) = delete;
    AppendLock& operator=(const AppendLock&) = delete;
    bool locked() const { return locked_; }

private:
    int fd_;
    bool locked_ = false;
};

long system_write(int fd, const void* bytes, std::size_t count) {
    return static_cast<long>(::write(fd, bytes, static_cast<unsigned>(count)));
}

// Whether the file's last byte is a line end (an empty file counts as one, and so does one that
// cannot be read).
bool ends_with_line_end(int fd, off_t size) {
    if (size == 0) return true;
    char last = '\n';
    if (lseek(fd, size - 1, SEEK_SET) != size - 1 || read(fd, &last, 1) != 1) return true;
    return last == '\n';
}

// Writes every byte, or says why not; a write that stops short is asked for the rest, which a
// full disk then refuses with its reason.
platform::Bilingual write_all(int fd, std::string_view text, WriteCall write_call) {
    while (!text.empty()) {
        const long written = write_call(fd, text.data(), text.size());
        if (written < 0 && errno == EINTR) continue;
        if (written < 0) return reason();
        if (written == 0) return platform::reason_of_error(ENOSPC);
        text.remove_prefix(static_cast<std::size_t>(written));
    }
    return {};
}

}  // namespace

Bilingual unwritable_record(const std::string& path) {
    if (path.empty()) return message(Message::record_no_file);
    const int fd = open_for_appending(path);
    if (fd < 0) return open_failure();
    struct stat info {};
    const bool regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    close(fd);
    return regular ? Bilingual{} : not_regular();
}

std::string local_date_time() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    return stamp;
}

platform::Bilingual append_line(const std::string& path, std::string_view header, std::string_view line,
                                WriteCall write_call) {
    if (write_call == nullptr) write_call = system_write;
    const int fd = open_for_appending(path);
    if (fd < 0) return open_failure();
    platform::Bilingual why;
    {
        const AppendLock lock(fd);
        struct stat info {};
        if (!lock.locked()) {
            why = reason();
        } else if (fstat(fd, &info) != 0) {
            why = reason();
        } else if (!S_ISREG(info.st_mode)) {
            why = not_regular();
        } else {
            std::string text;
            text.reserve(header.size() + line.size() + 2);
            if (info.st_size == 0) {
                text.assign(header.data(), header.size());
                text.push_back('\n');
            } else if (!ends_with_line_end(fd, info.st_size)) {
                text.push_back('\n');
            }
            text.append(line.data(), line.size());
            text.push_back('\n');
            why = write_all(fd, text, write_call);
            // Nothing of a line that is not whole stays; the file ends where it ended before.
            if (!why.english.empty()) (void)!ftruncate(fd, info.st_size);
        }
    }
    if (close(fd) != 0 && why.english.empty()) why = reason();
    return why;
}

platform::Bilingual append_record(const std::string& path, const study::DrawnCurve& curve, study::RecordStyle style) {
    return append_line(path, study::record_header(style), study::record_line(curve, local_date_time(), style));
}

platform::Bilingual append_samples(const std::string& path, const study::DrawnCurve& curve, int curve_number,
                                   int time_scale_px, int value_scale_px, study::RecordStyle style) {
    const std::vector<study::CurvePoint> points =
        study::curve_points(study::plot_layout(time_scale_px, value_scale_px), curve.parameters, curve.formulas);
    std::string lines = study::samples_lines(curve, points, local_date_time(), curve_number, style);
    if (!lines.empty()) lines.pop_back();  // append_line ends the last line
    return append_line(path, study::samples_header(style), lines);
}

namespace {

// After each line: a failure told to the user, and the window's title saying whether the record
// is kept.
class RecordTitles {
public:
    explicit RecordTitles(const Options& options, const std::string& path)
        : path_(path),
          kept_title_(window_title(options, RecordState::kept)),
          failing_title_(window_title(options, RecordState::failing)) {}

    void after(const Bilingual& why) const {
        if (why.english.empty()) {
            platform::set_window_title(kept_title_);
            return;
        }
        platform::tell_user(message(Message::record_line_not_appended, {platform::quoted(path_), why}));
        platform::set_window_title(failing_title_);
    }
    const std::string& path() const { return path_; }

private:
    std::string path_, kept_title_, failing_title_;
};

}  // namespace

std::function<void(const study::DrawnCurve&)> keep_record(const Options& options) {
    return [titles = RecordTitles(options, options.record), style = record_style(options)](const study::DrawnCurve& curve) {
        titles.after(append_record(titles.path(), curve, style));
    };
}

std::function<void(const study::DrawnCurve&)> keep_samples(const Options& options) {
    return [titles = RecordTitles(options, options.samples), style = record_style(options), time_px = options.time_scale,
            value_px = options.value_scale, number = 0](const study::DrawnCurve& curve) mutable {
        titles.after(append_samples(titles.path(), curve, ++number, time_px, value_px, style));
    };
}

std::function<void(const study::TaskAttempt&)> keep_task_record(const Options& options) {
    return [titles = RecordTitles(options, options.record), formulas = options.formulas](const study::TaskAttempt& attempt) {
        titles.after(append_line(titles.path(), study::task_record_header(),
                                 study::task_record_line(attempt, formulas, local_date_time())));
    };
}

}  // namespace app
