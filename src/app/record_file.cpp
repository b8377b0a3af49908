#include "app/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>

#include "platform/posix_compat.h"
#include "study/lab_texts.h"

namespace app {
namespace {

// Opened for appending alone: whatever the file holds stays, and every write lands at its end.
int open_for_appending(const std::string& path) {
    return open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0644);
}

std::string reason() { return std::strerror(errno); }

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

std::string append_record(const std::string& path, const study::DrawnCurve& curve) {
    const int fd = open_for_appending(path);
    if (fd < 0) return reason();
    struct stat info{};
    std::string text;
    if (fstat(fd, &info) == 0 && info.st_size == 0) text = study::record_header() + "\n";
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    text += study::record_line(curve, stamp) + "\n";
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

}  // namespace app
