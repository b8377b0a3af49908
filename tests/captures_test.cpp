// Where pictures of the screen go: the chosen folder, else the current folder, else the user's
// pictures folder; the line that says what happened; no file is ever replaced.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/host/posix/captures.h"

namespace {

namespace fs = std::filesystem;

platform::Picture small_picture() { return {.width_px = 2, .height_px = 1, .rgb = {0xAA0000, 0x55FF55}}; }

// A scratch folder for one test, with the current folder, HOME and the XDG variables set to
// places inside it, and everything put back afterwards.
class Captures : public ::testing::Test {
protected:
    void SetUp() override {
        root_ = fs::temp_directory_path() / ("dynchar-captures-" + std::to_string(getpid()) + "-" +
                                              ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(root_);
        fs::create_directories(root_ / "home");
        fs::create_directories(root_ / "work");
        old_cwd_ = fs::current_path();
        fs::current_path(root_ / "work");
        for (const char* name : {"HOME", "XDG_PICTURES_DIR", "XDG_CONFIG_HOME"}) {
            const char* value = std::getenv(name);
            saved_.push_back({name, value ? std::optional<std::string>(value) : std::nullopt});
        }
        setenv("HOME", (root_ / "home").c_str(), 1);
        unsetenv("XDG_PICTURES_DIR");
        unsetenv("XDG_CONFIG_HOME");
    }
    void TearDown() override {
        fs::current_path(old_cwd_);
        fs::remove_all(root_);
        for (const auto& [name, value] : saved_) {
            if (value) {
                setenv(name.c_str(), value->c_str(), 1);
            } else {
                unsetenv(name.c_str());
            }
        }
    }

    // Makes the current folder one that no file can be written into, whoever runs the test:
    // it is removed while the process stands in it.
    void stand_in_a_removed_folder() {
        fs::create_directories(root_ / "gone");
        fs::current_path(root_ / "gone");
        fs::remove(root_ / "gone");
    }

    static int pngs_in(const fs::path& folder) {
        int count = 0;
        for (const auto& entry : fs::directory_iterator(folder)) count += entry.path().extension() == ".png";
        return count;
    }

    fs::path root_;
    fs::path old_cwd_;
    std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

TEST_F(Captures, TheCurrentFolderTakesThePictureUnderItsOwnName) {
    const platform::CaptureResult first = platform::posix::save_capture("", small_picture());
    ASSERT_TRUE(first.saved) << first.message.english;
    const std::string name = fs::path(first.path).filename().string();
    EXPECT_TRUE(name.starts_with("dynchar-")) << name;
    EXPECT_EQ(first.message.english, "dynchar \u2014 saved " + name);
    EXPECT_TRUE(fs::exists(root_ / "work" / name));

    // Taken again within the second: a new name, the first file kept.
    const platform::CaptureResult second = platform::posix::save_capture("", small_picture());
    ASSERT_TRUE(second.saved) << second.message.english;
    EXPECT_NE(second.path, first.path);
    EXPECT_EQ(pngs_in(root_ / "work"), 2);
}

TEST_F(Captures, AChosenFolderIsTheOnlyPlaceTried) {
    fs::create_directories(root_ / "shots");
    const std::string chosen = (root_ / "shots").string();
    const platform::CaptureResult result = platform::posix::save_capture(chosen, small_picture());
    ASSERT_TRUE(result.saved) << result.message.english;
    EXPECT_EQ(fs::path(result.path).parent_path(), root_ / "shots");
    EXPECT_EQ(result.message.english, "dynchar \u2014 saved " + result.path);
    EXPECT_EQ(pngs_in(root_ / "work"), 0);

    fs::remove_all(root_ / "shots");
    const platform::CaptureResult failed = platform::posix::save_capture(chosen, small_picture());
    EXPECT_FALSE(failed.saved);
    EXPECT_EQ(failed.message.english, "dynchar \u2014 cannot save: " + chosen + ": No such file or directory");
    EXPECT_EQ(pngs_in(root_ / "work"), 0);
    EXPECT_FALSE(fs::exists(root_ / "home" / "Pictures"));
}

TEST_F(Captures, AnUnwritableCurrentFolderSendsThePictureToThePicturesFolder) {
    stand_in_a_removed_folder();

    // ~/Pictures, made when it is missing.
    const platform::CaptureResult home = platform::posix::save_capture("", small_picture());
    ASSERT_TRUE(home.saved) << home.message.english;
    EXPECT_EQ(fs::path(home.path).parent_path(), root_ / "home" / "Pictures");
    EXPECT_EQ(home.message.english, "dynchar \u2014 saved " + home.path);

    // The user-dirs file's entry.
    fs::create_directories(root_ / "config");
    std::ofstream(root_ / "config" / "user-dirs.dirs") << "# written by xdg-user-dirs-update\n"
                                                        << "XDG_DESKTOP_DIR=\"$HOME/Desktop\"\n"
                                                        << "XDG_PICTURES_DIR=\"$HOME/Bilder\"\n";
    setenv("XDG_CONFIG_HOME", (root_ / "config").c_str(), 1);
    EXPECT_EQ(platform::posix::pictures_folder(), (root_ / "home" / "Bilder").string());
    const platform::CaptureResult listed = platform::posix::save_capture("", small_picture());
    ASSERT_TRUE(listed.saved) << listed.message.english;
    EXPECT_EQ(fs::path(listed.path).parent_path(), root_ / "home" / "Bilder");

    // XDG_PICTURES_DIR before everything else.
    fs::create_directories(root_ / "elsewhere");
    setenv("XDG_PICTURES_DIR", (root_ / "elsewhere").c_str(), 1);
    const platform::CaptureResult variable = platform::posix::save_capture("", small_picture());
    ASSERT_TRUE(variable.saved) << variable.message.english;
    EXPECT_EQ(fs::path(variable.path).parent_path(), root_ / "elsewhere");
}

TEST_F(Captures, WhenNoPlaceCanBeWrittenTheLineSaysWhy) {
    stand_in_a_removed_folder();
    setenv("XDG_PICTURES_DIR", (root_ / "no" / "such" / "folder").c_str(), 1);
    const platform::CaptureResult result = platform::posix::save_capture("", small_picture());
    EXPECT_FALSE(result.saved);
    // Every folder tried, each with its own reason.
    EXPECT_EQ(result.message.english, "dynchar \u2014 cannot save: the current folder: No such file or directory; " +
                                          (root_ / "no" / "such" / "folder").string() + ": No such file or directory");
}

}  // namespace
