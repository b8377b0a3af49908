#include "x11_tools.h"

#include <gtest/gtest.h>
#include <png.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace window_test {

bool display_available() {
    const char* display = std::getenv("DISPLAY");
    return display != nullptr && display[0] != '\0';
}

std::optional<std::string> run(const std::string& command, int timeout_s) {
    const std::string bounded = "timeout " + std::to_string(timeout_s) + " " + command + " 2>/dev/null";
    FILE* pipe = popen(bounded.c_str(), "r");
    if (pipe == nullptr) return std::nullopt;
    std::string output;
    std::array<char, 256> buffer{};
    while (std::fgets(buffer.data(), buffer.size(), pipe) != nullptr) output += buffer.data();
    if (pclose(pipe) != 0) return std::nullopt;
    return output;
}

std::string find_window(const std::string& title) {
    const auto ids = run("xdotool search --sync --onlyvisible --name '^" + title + "$'");
    if (!ids) return {};
    return ids->substr(0, ids->find('\n'));
}

bool focus(const std::string& window_id) {
    return run("xdotool windowfocus --sync " + window_id).has_value();
}

bool send_keys(const std::string& keys) {
    return run("xdotool key --delay 20 " + keys).has_value();
}

std::string keyboard_layouts() {
    const auto query = run("setxkbmap -display \"$DISPLAY\" -query");
    if (!query) return {};
    const std::string field = "layout:";
    const std::size_t at = query->find(field);
    if (at == std::string::npos) return {};
    const std::size_t begin = query->find_first_not_of(' ', at + field.size());
    return query->substr(begin, query->find('\n', begin) - begin);
}

bool set_keyboard_layouts(const std::string& layouts) {
    return run("setxkbmap -display \"$DISPLAY\" -layout " + layouts) && keyboard_layouts() == layouts;
}

std::optional<Shot> screenshot(const std::string& window_id) {
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("dynchar-window-" + std::to_string(getpid()) + ".png");
    const bool taken = run("import -window " + window_id + " png:" + path.string()).has_value();
    Shot shot;
    {
        std::ifstream file(path, std::ios::binary);
        shot.png.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
    }
    std::error_code ignored;
    std::filesystem::remove(path, ignored);
    if (!taken || shot.png.empty()) return std::nullopt;

    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, shot.png.data(), shot.png.size())) return std::nullopt;
    image.format = PNG_FORMAT_RGB;
    std::vector<std::uint8_t> bytes(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, bytes.data(), 0, nullptr)) return std::nullopt;
    shot.width_px = static_cast<int>(image.width);
    shot.height_px = static_cast<int>(image.height);
    shot.rgb.resize(static_cast<std::size_t>(shot.width_px) * shot.height_px);
    for (std::size_t i = 0; i < shot.rgb.size(); ++i) {
        shot.rgb[i] = (std::uint32_t{bytes[3 * i]} << 16) | (std::uint32_t{bytes[3 * i + 1]} << 8) | bytes[3 * i + 2];
    }
    return shot;
}

std::string keep_with_failures(const Shot& shot, const std::string& name) {
    const std::filesystem::path folder = DYNCHAR_FAILURE_DIR;
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    const std::filesystem::path target = folder / (name + ".png");
    std::ofstream(target, std::ios::binary).write(shot.png.data(), static_cast<std::streamsize>(shot.png.size()));
    return target.string();
}

std::string current_test_name() {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    return std::string(info->test_suite_name()) + "." + info->name();
}

}  // namespace window_test
