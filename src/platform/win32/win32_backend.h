// The back-end of the Windows program: a Win32 window, the keyboard through its messages, and the
// performance counter's clock. It runs on the Windows host (platform/host/win32), which saves its
// pictures.
#pragma once

#include <memory>

#include "platform/backend.h"
#include "platform/host/host.h"
#include "platform/window_settings.h"

namespace platform::win32 {

// A back-end with no window open yet. The icon of the settings is not used: the window takes the
// program's icon resource, the same drawing at every size Windows asks for.
std::unique_ptr<Backend> make_backend(const WindowSettings& settings, Host& host);

}  // namespace platform::win32
