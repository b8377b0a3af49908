#include "platform/host/win32/captures.h"

#include <windows.h>
#include <shlobj.h>
#include <wincodec.h>

#include <cstdio>
#include <vector>

#include "platform/host/win32/wide_text.h"

namespace platform::win32 {
namespace {

constexpr const char* saved = "dynchar \u2014 saved ";
constexpr const char* cannot_save = "dynchar \u2014 cannot save: ";

// The system's text for an error code, without its final full stop and line end.
std::string error_text(DWORD error) {
    wchar_t* buffer = nullptr;
    const DWORD length = FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
                                            FORMAT_MESSAGE_IGNORE_INSERTS,
                                        nullptr, error, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    std::wstring text = length > 0 && buffer != nullptr ? std::wstring(buffer, length) : std::wstring();
    if (buffer != nullptr) LocalFree(buffer);
    while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L'.' || text.back() == L' ')) {
        text.pop_back();
    }
    if (text.empty()) {
        char code[32];
        std::snprintf(code, sizeof code, "error %lu", static_cast<unsigned long>(error));
        return code;
    }
    return to_utf8(text);
}

std::string hresult_text(const char* step, HRESULT result) {
    char text[96];
    std::snprintf(text, sizeof text, "%s failed (0x%08lX)", step, static_cast<unsigned long>(result));
    return text;
}

// Releases a COM interface when it goes out of scope.
template <typename Interface>
class Com {
public:
    Com() = default;
    Com(const Com&) = delete;
    Com& operator=(const Com&) = delete;
    ~Com() {
        if (pointer_ != nullptr) pointer_->Release();
    }
    Interface** out() { return &pointer_; }
    Interface* operator->() const { return pointer_; }
    Interface* get() const { return pointer_; }

private:
    Interface* pointer_ = nullptr;
};

// COM for this thread, once: the Imaging Component is made through it. When COM was already
// started on the thread in another way (RPC_E_CHANGED_MODE), that serves as well.
void start_com() {
    static const HRESULT started = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
    (void)started;
}

// A new empty file of a unique name in the folder, for this program alone.
bool make_temporary_file(const std::wstring& folder, std::wstring& path, std::string& why) {
    wchar_t name[MAX_PATH + 16];
    if (GetTempFileNameW(folder.c_str(), L"dyn", 0, name) == 0) {
        why = error_text(GetLastError());
        return false;
    }
    path = name;
    return true;
}

std::wstring timestamp_name() {
    SYSTEMTIME now{};
    GetLocalTime(&now);
    wchar_t name[64];
    std::swprintf(name, 64, L"dynchar-%04u%02u%02u-%02u%02u%02u", now.wYear, now.wMonth, now.wDay, now.wHour,
                  now.wMinute, now.wSecond);
    return name;
}

// The temporary file of the save in progress; empty between saves.
std::wstring unfinished;

// Writes into the folder under a fresh name; the name written, or empty with `why` set.
std::wstring write_into(const std::wstring& folder, const Picture& picture, std::string& why) {
    std::wstring& temporary = unfinished;
    if (!make_temporary_file(folder, temporary, why)) return {};
    struct Forget {
        ~Forget() { unfinished.clear(); }
    } forget;
    if (!write_png(temporary, picture, why)) {
        DeleteFileW(temporary.c_str());
        return {};
    }
    const std::wstring stem = folder + L"\\" + timestamp_name();
    for (int n = 1; n < 1000; ++n) {
        const std::wstring path = stem + (n == 1 ? L"" : L"-" + std::to_wstring(n)) + L".png";
        // Without MOVEFILE_REPLACE_EXISTING a name that is taken is never replaced.
        if (MoveFileExW(temporary.c_str(), path.c_str(), MOVEFILE_WRITE_THROUGH)) return path;
        const DWORD error = GetLastError();
        if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS) {
            why = error_text(error);
            break;
        }
    }
    if (why.empty()) why = "every name for the picture is taken";
    DeleteFileW(temporary.c_str());
    return {};
}

}  // namespace

bool write_png(const std::wstring& path, const Picture& picture, std::string& why) {
    const auto pixel_count = static_cast<std::size_t>(picture.width_px) * static_cast<std::size_t>(picture.height_px);
    if (picture.width_px <= 0 || picture.height_px <= 0 || picture.rgb.size() != pixel_count) {
        why = "there is no picture";
        return false;
    }
    start_com();
    Com<IWICImagingFactory> factory;
    HRESULT result = CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                      reinterpret_cast<void**>(factory.out()));
    if (FAILED(result)) return why = hresult_text("the Windows Imaging Component", result), false;
    Com<IWICStream> stream;
    Com<IWICBitmapEncoder> encoder;
    Com<IWICBitmapFrameEncode> frame;
    Com<IPropertyBag2> properties;
    WICPixelFormatGUID format = GUID_WICPixelFormat24bppBGR;
    const UINT stride = static_cast<UINT>(picture.width_px) * 3;
    std::vector<BYTE> pixels(static_cast<std::size_t>(stride) * static_cast<std::size_t>(picture.height_px));
    for (std::size_t i = 0; i < pixel_count; ++i) {
        const std::uint32_t rgb = picture.rgb[i];
        pixels[i * 3] = static_cast<BYTE>(rgb);
        pixels[i * 3 + 1] = static_cast<BYTE>(rgb >> 8);
        pixels[i * 3 + 2] = static_cast<BYTE>(rgb >> 16);
    }
    const auto failed = [&](const char* step, HRESULT hr) {
        if (SUCCEEDED(hr)) return false;
        why = hresult_text(step, hr);
        return true;
    };
    if (failed("CreateStream", factory->CreateStream(stream.out()))) return false;
    if (failed("opening the file", stream->InitializeFromFilename(path.c_str(), GENERIC_WRITE))) return false;
    if (failed("CreateEncoder", factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.out()))) return false;
    if (failed("the PNG encoder", encoder->Initialize(stream.get(), WICBitmapEncoderNoCache))) return false;
    if (failed("CreateNewFrame", encoder->CreateNewFrame(frame.out(), properties.out()))) return false;
    if (failed("the PNG frame", frame->Initialize(properties.get()))) return false;
    if (failed("SetSize", frame->SetSize(static_cast<UINT>(picture.width_px), static_cast<UINT>(picture.height_px)))) {
        return false;
    }
    if (failed("SetPixelFormat", frame->SetPixelFormat(&format))) return false;
    if (!IsEqualGUID(format, GUID_WICPixelFormat24bppBGR)) return why = "the PNG encoder wants another pixel format", false;
    if (failed("WritePixels", frame->WritePixels(static_cast<UINT>(picture.height_px), stride,
                                                 static_cast<UINT>(pixels.size()), pixels.data()))) {
        return false;
    }
    if (failed("writing the frame", frame->Commit())) return false;
    if (failed("writing the file", encoder->Commit())) return false;
    return true;
}

void remove_unfinished_capture() {
    if (!unfinished.empty()) DeleteFileW(unfinished.c_str());
}

std::string unwritable_folder(const std::string& folder) {
    const std::wstring wide = to_wide(folder);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) return error_text(GetLastError());
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return "not a folder";
    // Whether a file can be made there is known only by making one.
    std::wstring probe;
    std::string why;
    if (!make_temporary_file(wide, probe, why)) return why;
    DeleteFileW(probe.c_str());
    return {};
}

std::string pictures_folder() {
    wchar_t* path = nullptr;
    std::string folder;
    if (SUCCEEDED(SHGetKnownFolderPath(FOLDERID_Pictures, KF_FLAG_CREATE, nullptr, &path)) && path != nullptr) {
        folder = to_utf8(path);
    }
    CoTaskMemFree(path);
    return folder;
}

CaptureResult save_capture(const std::string& chosen_folder, const Picture& picture) {
    std::vector<std::string> folders;
    if (!chosen_folder.empty()) {
        folders.push_back(chosen_folder);
    } else {
        folders.push_back(".");
        if (const std::string pictures = pictures_folder(); !pictures.empty()) folders.push_back(pictures);
    }

    CaptureResult result;
    std::string why;
    for (std::size_t i = 0; i < folders.size(); ++i) {
        const std::string& folder = folders[i];
        if (i > 0) CreateDirectoryW(to_wide(folder).c_str(), nullptr);  // the Pictures folder, when it is not there yet
        const std::wstring path = write_into(to_wide(folder), picture, why);
        if (path.empty()) {
            why = (folder == "." ? std::string("the current folder") : folder) + ": " + why;
            continue;
        }
        result.saved = true;
        result.path = to_utf8(path);
        result.message = saved + (result.path.starts_with(".\\") ? result.path.substr(2) : result.path);
        return result;
    }
    result.message = cannot_save + why;
    return result;
}

}  // namespace platform::win32
