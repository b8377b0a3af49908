#include "app/record_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>

#include "platform/messages.h"
#include "study/lab_texts.h"

namespace app {
namespace {

// Opened for appending alone: whatever the file holds stays, and every write lands at its end.
int open_for_appending(const std::string& path) {
    return open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NOCTTY, 0644);
}

using platform::Bilingual;
using platform::Message;
using platform::message;

Bilingual reason() { return platform::reason_of_error(errno); }

}  // namespace

Bilingual unwritable_record(const std::string& path) {
    if (path.empty()) return message(Message::record_no_file);
    const int fd = open_for_appending(path);
    if (fd < 0) return reason();
    struct stat info{};
    const bool regular = fstat(fd, &info) == 0 && S_ISREG(info.st_mode);
    close(fd);
    return regular ? Bilingual{} : message(Message::record_not_a_regular_file);
}

std::string local_date_time() {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char stamp[32];
    std::strftime(stamp, sizeof stamp, "%Y-%m-%d %H:%M:%S", &local);
    return stamp;
}

Bilingual append_record_line(const std::string& path, std::string_view header, std::string_view line) {
    const int fd = open_for_appending(path);
    if (fd < 0) return reason();
    struct stat info{};
    std::string text;
    if (fstat(fd, &info) == 0 && info.st_size == 0) text = std::string(header) + "\n";
    text += std::string(line) + "\n";
    Bilingual why;
    const ssize_t written = write(fd, text.data(), text.size());
    if (written < 0) {
        why = reason();
    } else if (static_cast<std::size_t>(written) != text.size()) {
        why = message(Message::record_disk_full);
    }
    if (close(fd) != 0 && why.english.empty()) why = reason();
    return why;
}

Bilingual append_record(const std::string& path, const study::DrawnCurve& curve) {
    return append_record_line(path, study::record_header(), study::record_line(curve, local_date_time()));
}

}  // namespace app
