// The numbers of the program's resources (dynchar.rc), shared by the resource script and the code.
#pragma once

#define DYNCHAR_ICON_RESOURCE 1

#ifdef __cplusplus
namespace platform::win32 {
inline constexpr int icon_resource = DYNCHAR_ICON_RESOURCE;
}
#endif
