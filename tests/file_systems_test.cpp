// Saving pictures where file systems differ: without unnamed files (O_TMPFILE: FUSE, NFS), without
// /proc, without hard links (FAT: link() is refused, renameat2 knows no RENAME_NOREPLACE), a
// real FAT image where FUSE is usable; the reason of every failure; and the hidden temporaries
// that a killed process leaves, tidied on the next start.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/host/posix/captures.h"
#include "platform/host/posix/png_file.h"

namespace {

namespace fs = std::filesystem;
using platform::posix::FileCalls;

platform::Picture small_picture() { return {.width_px = 2, .height_px = 1, .rgb = {0xAA0000, 0x55FF55}}; }

// A PNG file is whole when it ends with its IEND chunk.
bool whole_png(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    static const std::string signature("\x89PNG\r\n\x1a\n", 8);
    static const std::string iend("\0\0\0\0IEND\xae\x42\x60\x82", 12);
    return bytes.size() > signature.size() + iend.size() && bytes.starts_with(signature) && bytes.ends_with(iend);
}

// The file system's calls as a kind of file system answers them.
struct Refusing : FileCalls {
    bool unnamed_files = true;  // O_TMPFILE (not on FUSE, NFS, FAT)
    bool proc = true;           // /proc/self/fd, through which an unnamed file is linked
    bool hard_links = true;     // not on FAT
    bool no_replacing_rename = true;
    mutable int renames = 0;

    int open_unnamed(const std::string& folder) const override {
        if (!unnamed_files) return errno = EOPNOTSUPP, -1;
        return FileCalls::open_unnamed(folder);
    }
    int link_unnamed(int fd, const std::string& path) const override {
        // Without /proc only the privileged AT_EMPTY_PATH is left, which a student lacks.
        if (!proc) return errno = ENOENT, -1;
        return FileCalls::link_unnamed(fd, path);
    }
    int link(const std::string& from, const std::string& to) const override {
        if (!hard_links) return errno = EPERM, -1;
        return FileCalls::link(from, to);
    }
    int rename_noreplace(const std::string& from, const std::string& to) const override {
        if (!no_replacing_rename) return errno = EINVAL, -1;
        return FileCalls::rename_noreplace(from, to);
    }
    int rename(const std::string& from, const std::string& to) const override {
        ++renames;
        return FileCalls::rename(from, to);
    }
};

class FileSystems : public ::testing::Test {
protected:
    void SetUp() override {
        folder_ = fs::temp_directory_path() / ("dynchar-file-systems-" + std::to_string(getpid()) + "-" +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(folder_);
        fs::create_directories(folder_);
    }
    void TearDown() override { fs::remove_all(folder_); }

    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(folder_)) found.push_back(entry.path().filename());
        std::sort(found.begin(), found.end());
        return found;
    }

    fs::path folder_;
};

// Each kind of file system: three pictures in the same second take three names, each whole, the
// first one untouched by the others, and no temporary is left.
TEST_F(FileSystems, EveryKindSavesWholePicturesUnderFreeNamesAndLeavesNoTemporary) {
    struct Kind {
        const char* name;
        Refusing calls;
    };
    std::vector<Kind> kinds(5);
    kinds[0].name = "a local disk";
    kinds[1].name = "no O_TMPFILE (FUSE, NFS)";
    kinds[1].calls.unnamed_files = false;
    kinds[2].name = "no /proc";
    kinds[2].calls.proc = false;
    kinds[3].name = "no hard links, renameat2 without RENAME_NOREPLACE (FAT through FUSE)";
    kinds[3].calls.unnamed_files = false;
    kinds[3].calls.hard_links = false;
    kinds[3].calls.no_replacing_rename = false;
    kinds[4].name = "no hard links, RENAME_NOREPLACE";
    kinds[4].calls.unnamed_files = false;
    kinds[4].calls.hard_links = false;
    for (const Kind& kind : kinds) {
        SCOPED_TRACE(kind.name);
        fs::remove_all(folder_);
        fs::create_directories(folder_);
        std::vector<std::string> paths;
        for (int n = 0; n < 3; ++n) {
            const platform::posix::Written written = platform::posix::save_png(folder_.string(), "dynchar", small_picture(), {}, kind.calls);
            ASSERT_FALSE(written.path.empty()) << std::strerror(written.error);
            paths.push_back(written.path);
            if (n == 0) std::ofstream(written.path, std::ios::app) << "mark";  // must stay as it is
        }
        EXPECT_NE(paths[0], paths[1]);
        EXPECT_NE(paths[1], paths[2]);
        EXPECT_NE(paths[0], paths[2]);
        const std::vector<std::string> found = names();
        ASSERT_EQ(found.size(), 3u) << found.front();
        for (const std::string& name : found) {
            EXPECT_TRUE(name.starts_with("dynchar-") && name.ends_with(".png")) << name;
        }
        EXPECT_FALSE(whole_png(paths[0]));  // the mark is still at its end: never replaced
        EXPECT_TRUE(whole_png(paths[1]));
        EXPECT_TRUE(whole_png(paths[2]));
        if (!kind.calls.no_replacing_rename) {
            EXPECT_EQ(kind.calls.renames, 3);  // the checked rename was the way
        }
    }
}

// Every failure says its own reason; each folder tried says its own.
TEST_F(FileSystems, EveryFailureNamesItsOwnReason) {
    struct FullDisk : Refusing {
        int open_unnamed(const std::string&) const override { return errno = EOPNOTSUPP, -1; }
        int link(const std::string&, const std::string&) const override { return errno = ENOSPC, -1; }
    } full;
    const platform::posix::Written written = platform::posix::save_png(folder_.string(), "dynchar", small_picture(), {}, full);
    EXPECT_TRUE(written.path.empty());
    EXPECT_EQ(written.error, ENOSPC);
    EXPECT_TRUE(names().empty()) << names().front();  // nor a temporary

    const platform::CaptureResult result = platform::posix::save_capture(folder_.string(), small_picture(), {}, full);
    EXPECT_FALSE(result.saved);
    EXPECT_EQ(result.message.english, "dynchar \u2014 cannot save: " + folder_.string() + ": No space left on device");
    EXPECT_EQ(result.message.ukrainian,
              "dynchar \u2014 не вдалося зберегти: " + folder_.string() + ": на пристрої не лишилося місця");
    EXPECT_EQ(result.notice.english, "Cannot save the picture. " + folder_.string() + ": No space left on device");

    // A chosen folder given with a slash at its end: no doubled slash in the name.
    const platform::CaptureResult saved = platform::posix::save_capture(folder_.string() + "/", small_picture());
    ASSERT_TRUE(saved.saved) << saved.message.english;
    EXPECT_EQ(saved.path.find("//"), std::string::npos) << saved.path;
    EXPECT_EQ(saved.notice.english, "Picture saved: " + fs::path(saved.path).filename().string() + " in " + folder_.string());

    for (const int error : {EACCES, EPERM, ENOSPC, EROFS, EDQUOT, ENOENT}) {
        const platform::Bilingual reason = platform::reason_of_error(error);
        EXPECT_EQ(reason.english, std::strerror(error));
        EXPECT_NE(reason.ukrainian, reason.english) << error;
    }
}

// A home of "/" gives the pictures folder "/Pictures", not "//Pictures".
TEST_F(FileSystems, APicturesFolderHasNoDoubledSlash) {
    const char* home = std::getenv("HOME");
    const std::string saved_home = home != nullptr ? home : "";
    unsetenv("XDG_PICTURES_DIR");
    setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
    setenv("HOME", "/", 1);
    EXPECT_EQ(platform::posix::pictures_folder(), "/Pictures");
    std::ofstream(folder_ / "user-dirs.dirs") << "XDG_PICTURES_DIR=\"$HOME/Bilder/\"\n";
    EXPECT_EQ(platform::posix::pictures_folder(), "/Bilder");
    setenv("HOME", saved_home.c_str(), 1);
    unsetenv("XDG_CONFIG_HOME");
}

// A process saving one picture after another where only named temporaries exist is killed
// (SIGKILL, which it cannot catch) at random moments: the folder holds whole pictures and at
// most the temporaries of the killed processes, which the next start removes. Temporaries of a
// process that lives, young ones, links and other names stay.
TEST_F(FileSystems, SigkillLeavesNoTemporaryAfterTheNextStart) {
    Refusing named;
    named.unnamed_files = false;
    platform::Picture picture{640, 480, std::vector<std::uint32_t>(640 * 480)};
    std::uint32_t noise = 1;  // compresses slowly, so that a write takes a while
    for (std::uint32_t& rgb : picture.rgb) rgb = (noise = noise * 1664525u + 1013904223u) >> 8;
    // The moments of the signal spread over about three writes.
    const auto started = std::chrono::steady_clock::now();
    ASSERT_FALSE(platform::posix::save_png(folder_.string(), "dynchar", picture, {}, named).path.empty());
    const auto write_us = std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now() - started).count();
    std::minstd_rand random(20261231);
    for (int round = 0; round < 12; ++round) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            for (;;) platform::posix::save_png(folder_.string(), "dynchar", picture, {}, named);
        }
        std::this_thread::sleep_for(std::chrono::microseconds(1'000 + random() % static_cast<std::minstd_rand::result_type>(3 * write_us + 1)));
        kill(child, SIGKILL);
        waitpid(child, nullptr, 0);
    }
    // What must stay: a temporary of a process that lives (this one's parent), a link named as
    // a temporary of a process that is gone, pointing at a file of its own, and another name.
    const fs::path living = folder_ / (".dynchar-" + std::to_string(getppid()) + "-1.tmp");
    std::ofstream(living) << "x";
    std::ofstream(folder_ / "target") << "keep";
    fs::create_symlink(folder_ / "target", folder_ / ".dynchar-999999-1.tmp");
    std::ofstream(folder_ / ".dynchar-notes.tmp") << "x";
    EXPECT_EQ(platform::posix::remove_stale_temporaries(folder_.string(), 60), 0);  // all too young
    const int removed = platform::posix::remove_stale_temporaries(folder_.string(), 0);
    std::size_t pictures = 0;
    for (const std::string& name : names()) {
        if (name.ends_with(".png")) {
            EXPECT_TRUE(whole_png(folder_ / name)) << name;
            ++pictures;
        } else {
            EXPECT_TRUE(name == living.filename() || name == "target" || name == ".dynchar-999999-1.tmp" ||
                        name == ".dynchar-notes.tmp")
                << name << " left after the next start (" << removed << " removed)";
        }
    }
    EXPECT_GT(pictures, 0u);
    EXPECT_EQ(std::ifstream(folder_ / "target").get(), 'k');
}

// A FAT file system, as on a USB stick, mounted through fusefat: pictures saved there are whole
// and never replace one another, and a full stick says so.
TEST_F(FileSystems, OnAFatStickPicturesAreSavedWhole) {
    if (access("/dev/fuse", R_OK | W_OK) != 0 || system("command -v fusefat >/dev/null && command -v mkfs.vfat >/dev/null && command -v fusermount >/dev/null") != 0) {
        GTEST_SKIP() << "FUSE is not usable here (/dev/fuse, fusefat, mkfs.vfat, fusermount): the seams above cover the same code";
    }
    const fs::path image = folder_ / "stick.img", mount = folder_ / "stick";
    fs::create_directories(mount);
    const std::string quoted_image = "'" + image.string() + "'", quoted_mount = "'" + mount.string() + "'";
    ASSERT_EQ(system(("truncate -s 2M " + quoted_image + " && mkfs.vfat " + quoted_image + " >/dev/null").c_str()), 0);
    if (system(("timeout 10 fusefat -o rw+ " + quoted_image + " " + quoted_mount + " >/dev/null 2>&1").c_str()) != 0) {
        GTEST_SKIP() << "fusefat could not mount a FAT image here";
    }
    struct Unmount {
        std::string mount;
        ~Unmount() { (void)!system(("fusermount -u " + mount).c_str()); }
    } unmount{quoted_mount};

    std::vector<std::string> paths;
    for (int n = 0; n < 3; ++n) {
        const platform::CaptureResult result = platform::posix::save_capture(mount.string(), small_picture());
        ASSERT_TRUE(result.saved) << result.message.english;
        paths.push_back(result.path);
    }
    EXPECT_NE(paths[0], paths[1]);
    EXPECT_NE(paths[1], paths[2]);
    int pictures = 0;
    for (const auto& entry : fs::directory_iterator(mount)) {
        const std::string name = entry.path().filename();
        EXPECT_TRUE(name.starts_with("dynchar-") && name.ends_with(".png")) << name;
        EXPECT_TRUE(whole_png(entry.path())) << name;
        ++pictures;
    }
    EXPECT_EQ(pictures, 3);

    // Filled up: the reason is the file system's own (fusefat says EPERM for a write to a full
    // stick, the kernel's vfat ENOSPC), never one of ours.
    (void)!system(("dd if=/dev/zero of=" + quoted_mount + "/filler bs=64k 2>/dev/null").c_str());
    platform::Picture big{640, 480, std::vector<std::uint32_t>(640 * 480)};
    std::uint32_t noise = 7;
    for (std::uint32_t& rgb : big.rgb) rgb = (noise = noise * 1664525u + 1013904223u) >> 8;
    const platform::CaptureResult full = platform::posix::save_capture(mount.string(), big);
    EXPECT_FALSE(full.saved);
    EXPECT_TRUE(full.message.english.ends_with(": No space left on device") ||
                full.message.english.ends_with(": Operation not permitted"))
        << full.message.english;
    for (const auto& entry : fs::directory_iterator(mount)) {
        EXPECT_FALSE(entry.path().filename().string().ends_with(".tmp")) << entry.path();
    }
}

}  // namespace
