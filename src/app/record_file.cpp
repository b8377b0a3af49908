#include "app/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <vector>

#include "study/lab_texts.h"

namespace app {
namespace {

// A record made in a folder that is meant to be shared is shared as its folder is: writable by
// the group where the folder is writable by its group (a lab's folder, setgid so that the file
// takes the folder's group: mode 2775), by everyone where everyone may write there (mode 1777).
// In any other folder the file keeps 0644 as the user's umask leaves it.
void share_as_its_folder(int fd, const std::string& path) {
#ifndef _WIN32
    const std::size_t slash = path.rfind('/');
    const std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    struct stat info{};
    if (stat(folder.c_str(), &info) != 0) return;
    const mode_t shared = info.st_mode & (S_IWGRP | S_IWOTH);
    if (shared == 0) return;
    fchmod(fd, S_IRUSR | S_IWUSR | S_IRGRP | S_IROTH | shared | (shared & S_IWOTH ? S_IWGRP : 0));
#else
    (void)fd;
    (void)path;
#endif
}

// Opened for appending alone: whatever the file holds stays, and every write lands at its end.
// The program that makes the file gives it its folder's sharing.
int open_for_appending(const std::string& path) {
    constexpr int flags = O_WRONLY | O_APPEND | O_CLOEXEC | O_NOCTTY;
    const int fd = open(path.c_str(), flags);
    if (fd >= 0 || errno != ENOENT) return fd;
    const int made = open(path.c_str(), flags | O_CREAT | O_EXCL, 0644);
    if (made < 0 && errno == EEXIST) return open(path.c_str(), flags);  // another program made it first
    if (made >= 0) share_as_its_folder(made, path);
    return made;
}

std::string reason() { return std::strerror(errno); }

// The local time now, "2026-12-31 14:30:05".
std::string local_stamp() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    return stamp;
}

}  // namespace

std::string unwritable_record(const std::string& path) {
    if (path.empty()) return "no file";
    const int fd = open_for_appending(path);
    if (fd < 0) return reason();
    struct stat info{};
    const bool regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    close(fd);
    return regular ? std::string() : std::string("not a regular file");
}

std::string append_record(const std::string& path, const study::DrawnCurve& curve, study::RecordStyle style) {
    const int fd = open_for_appending(path);
    if (fd < 0) return reason();
    struct stat info{};
    std::string text;
    if (fstat(fd, &info) == 0 && info.st_size == 0) text = study::record_header(style) + "\n";
    text += study::record_line(curve, local_stamp(), style) + "\n";
    std::string why;
    const ssize_t written = write(fd, text.data(), text.size());
    if (written < 0) {
        why = reason();
    } else if (static_cast<std::size_t>(written) != text.size()) {
        why = "the disk is full";
    }
    if (close(fd) != 0 && why.empty()) why = reason();
    return why;
}

std::string append_samples(const std::string& path, const study::DrawnCurve& curve, int curve_number,
                           int time_scale_px, int value_scale_px, study::RecordStyle style) {
    const int fd = open_for_appending(path);
    if (fd < 0) return reason();
    struct stat info{};
    std::string text;
    if (fstat(fd, &info) == 0 && info.st_size == 0) text = study::samples_header(style) + "\n";
    const std::vector<study::CurvePoint> points =
        study::curve_points(study::plot_layout(time_scale_px, value_scale_px), curve.parameters, curve.formulas);
    text += study::samples_lines(curve, points, local_stamp(), curve_number, style);
    std::string why;
    for (std::size_t done = 0; done < text.size() && why.empty();) {
        const ssize_t written = write(fd, text.data() + done, text.size() - done);
        if (written < 0 && errno != EINTR) why = reason();
        if (written == 0) why = "the disk is full";
        if (written > 0) done += static_cast<std::size_t>(written);
    }
    if (close(fd) != 0 && why.empty()) why = reason();
    return why;
}

}  // namespace app
