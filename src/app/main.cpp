// The window program's composition root: SDL2 on the host of a POSIX system, with the settings
// files of the XDG folders (the host's).
#include <memory>
#include <string>
#include <vector>

#include "app/icon.h"
#include "app/start.h"
#include "platform/host/posix/posix_host.h"
#include "platform/sdl/sdl_backend.h"

namespace {

// The size the window's icon is drawn at; the desktop scales it for its task bar.
constexpr int window_icon_px = 64;

}  // namespace

int main(int argc, char** argv) {
    std::unique_ptr<platform::Host> host = platform::posix::make_host();
    std::vector<std::string> settings_files = host->settings_files();
    return app::start({.host = std::move(host),
                       .make_backend = platform::sdl::make_backend,
                       .settings_files = std::move(settings_files),
                       .icon = app::icon_picture(window_icon_px)},
                      std::vector<std::string>(argv, argv + argc));
}
