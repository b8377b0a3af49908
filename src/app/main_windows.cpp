// The Windows program's composition root: a window of the Win32 API on the host of Windows, with
// the settings files of %ProgramData% and %APPDATA% (the host's). The command line, given as
// UTF-16 by Windows, is read as UTF-8 as everywhere; the window takes the program's icon resource.
#include <memory>
#include <string>
#include <vector>

#include "app/start.h"
#include "platform/host/win32/wide_text.h"
#include "platform/host/win32/win32_host.h"
#include "platform/win32/win32_backend.h"

int wmain(int argc, wchar_t** argv) {
    std::vector<std::string> arguments;
    for (int i = 0; i < argc; ++i) arguments.push_back(platform::win32::to_utf8(argv[i]));
    std::unique_ptr<platform::Host> host = platform::win32::make_host();
    std::vector<std::string> settings_files = host->settings_files();
    return app::start({.host = std::move(host),
                       .make_backend = platform::win32::make_backend,
                       .settings_files = std::move(settings_files)},
                      arguments);
}
