// A folder of this test process's own under the temporary folder, made empty and removed with it.
#pragma once

#include <unistd.h>

#include <filesystem>
#include <string>

namespace scratch {

class Scratch {
public:
    // /tmp/dynchar-NAME-PID
    explicit Scratch(const std::string& name)
        : path_(std::filesystem::temp_directory_path() / ("dynchar-" + name + "-" + std::to_string(getpid()))) {
        std::filesystem::remove_all(path_);
        std::filesystem::create_directories(path_);
    }
    ~Scratch() { std::filesystem::remove_all(path_); }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;
    std::string operator/(const std::string& name) const { return (path_ / name).string(); }

private:
    std::filesystem::path path_;
};

}  // namespace scratch
