#include "platform/host/win32/captures.h"

// windows.h first: the other Windows headers build on its types.
#include <windows.h>

#include <shlobj.h>
#include <wincodec.h>

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

#include "platform/host/win32/wide_text.h"
#include "platform/messages.h"
#include "platform/png_texts.h"

namespace platform::win32 {
namespace {


// The errors a student meets when saving, in Ukrainian as well (the system's own text is in the
// language of Windows).
Bilingual reason(DWORD error, const std::string& text) {
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND: return {text, "немає такого файла чи теки"};
    case ERROR_ACCESS_DENIED: return {text, "доступ заборонено"};
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL: return {text, "на пристрої не лишилося місця"};
    case ERROR_WRITE_PROTECT: return {text, "носій захищено від запису"};
    case ERROR_DIRECTORY: return {text, "це не тека"};
    default: return verbatim(text);
    }
}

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

// Why a step of the Imaging Component failed: in the system's words where it has some (a Win32
// error carried in the HRESULT, such as "Access denied" when the file cannot be opened), else
// the step and its code.
Bilingual hresult_reason(const char* step, HRESULT result) {
    const DWORD code = HRESULT_FACILITY(result) == FACILITY_WIN32 ? HRESULT_CODE(result) : static_cast<DWORD>(result);
    if (const std::string text = error_text(code); !text.starts_with("error ")) return reason(code, text);
    char text[96];
    std::snprintf(text, sizeof text, "%s failed (0x%08lX)", step, static_cast<unsigned long>(result));
    return verbatim(text);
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
bool make_temporary_file(const std::wstring& folder, std::wstring& path, Bilingual& why) {
    wchar_t name[MAX_PATH + 16];
    if (GetTempFileNameW(folder.c_str(), L"dyn", 0, name) == 0) {
        const DWORD error = GetLastError();
        why = reason(error, error_text(error));
        return false;
    }
    path = name;
    return true;
}

// The current folder's whole path, for a notice on the screen.
std::string current_folder() {
    wchar_t path[MAX_PATH + 1];
    const DWORD length = GetCurrentDirectoryW(MAX_PATH + 1, path);
    if (length == 0 || length > MAX_PATH) return "the current folder";
    return to_utf8(std::wstring_view(path, length));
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
std::wstring write_into(const std::wstring& folder, const Picture& picture, const PictureTexts& texts, Bilingual& why) {
    std::wstring& temporary = unfinished;
    if (!make_temporary_file(folder, temporary, why)) return {};
    struct Forget {
        ~Forget() { unfinished.clear(); }
    } forget;
    if (!write_png(temporary, picture, texts, why)) {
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
            why = reason(error, error_text(error));
            break;
        }
    }
    if (why.english.empty()) why = {"every name for the picture is taken", "усі назви для знімка зайнято"};
    DeleteFileW(temporary.c_str());
    return {};
}

// The Creation Time of a picture taken now, as PNG readers expect it (RFC 1123, in UTC).
std::string creation_time() {
    SYSTEMTIME now{};
    GetSystemTime(&now);
    static const char* const days[] = {"Sun", "Mon", "Tue", "Wed", "Thu", "Fri", "Sat"};
    static const char* const months[] = {"Jan", "Feb", "Mar", "Apr", "May", "Jun",
                                         "Jul", "Aug", "Sep", "Oct", "Nov", "Dec"};
    char stamp[64];
    std::snprintf(stamp, sizeof stamp, "%s, %02u %s %04u %02u:%02u:%02u GMT", days[now.wDayOfWeek % 7], now.wDay,
                  months[(now.wMonth + 11) % 12], now.wYear, now.wHour, now.wMinute, now.wSecond);
    return stamp;
}

// The bytes written whole to the file, and through to the disk.
bool write_file(const std::wstring& path, std::string_view bytes, Bilingual& why) {
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = GetLastError();
        return why = reason(error, error_text(error)), false;
    }
    bool written = true;
    while (written && !bytes.empty()) {
        DWORD count = 0;
        written = WriteFile(file, bytes.data(), static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1 << 20)), &count,
                            nullptr) != 0 && count > 0;
        bytes.remove_prefix(written ? count : 0);
    }
    written = written && FlushFileBuffers(file) != 0;
    if (!written) {
        const DWORD error = GetLastError();
        why = reason(error, error_text(error));
    }
    CloseHandle(file);
    return written;
}

}  // namespace

bool write_png(const std::wstring& path, const Picture& picture, const PictureTexts& texts, Bilingual& why) {
    const auto pixel_count = static_cast<std::size_t>(picture.width_px) * static_cast<std::size_t>(picture.height_px);
    if (picture.width_px <= 0 || picture.height_px <= 0 || picture.rgb.size() != pixel_count) {
        why = {"there is no picture", "немає зображення"};
        return false;
    }
    start_com();
    Com<IWICImagingFactory> factory;
    HRESULT result = CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER, IID_IWICImagingFactory,
                                      reinterpret_cast<void**>(factory.out()));
    if (FAILED(result)) return why = hresult_reason("the Windows Imaging Component", result), false;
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
        why = hresult_reason(step, hr);
        return true;
    };
    // Encoded in memory: the Imaging Component of some systems writes no text chunks (and says
    // nothing of it), so the program puts them in itself before the file is written.
    Com<IStream> memory;
    if (failed("CreateStreamOnHGlobal", CreateStreamOnHGlobal(nullptr, TRUE, memory.out()))) return false;
    if (failed("CreateStream", factory->CreateStream(stream.out()))) return false;
    if (failed("the stream in memory", stream->InitializeFromIStream(memory.get()))) return false;
    if (failed("CreateEncoder", factory->CreateEncoder(GUID_ContainerFormatPng, nullptr, encoder.out()))) return false;
    if (failed("the PNG encoder", encoder->Initialize(stream.get(), WICBitmapEncoderNoCache))) return false;
    if (failed("CreateNewFrame", encoder->CreateNewFrame(frame.out(), properties.out()))) return false;
    if (failed("the PNG frame", frame->Initialize(properties.get()))) return false;
    if (failed("SetSize", frame->SetSize(static_cast<UINT>(picture.width_px), static_cast<UINT>(picture.height_px)))) {
        return false;
    }
    if (failed("SetPixelFormat", frame->SetPixelFormat(&format))) return false;
    if (!IsEqualGUID(format, GUID_WICPixelFormat24bppBGR)) {
        return why = {"the PNG encoder wants another pixel format", "кодувальник PNG хоче інший формат пікселів"}, false;
    }
    if (failed("WritePixels", frame->WritePixels(static_cast<UINT>(picture.height_px), stride,
                                                 static_cast<UINT>(pixels.size()), pixels.data()))) {
        return false;
    }
    if (failed("encoding the frame", frame->Commit())) return false;
    if (failed("encoding the picture", encoder->Commit())) return false;
    HGLOBAL global = nullptr;
    if (failed("GetHGlobalFromStream", GetHGlobalFromStream(memory.get(), &global))) return false;
    STATSTG status{};
    if (failed("the encoded size", memory->Stat(&status, STATFLAG_NONAME))) return false;
    const void* encoded = GlobalLock(global);
    if (encoded == nullptr) return why = {"the encoded picture cannot be read", "закодоване зображення не читається"}, false;
    PictureTexts all = texts;
    all.push_back({"Creation Time", creation_time()});
    const std::string png = png_with_texts(
        std::string_view(static_cast<const char*>(encoded), static_cast<std::size_t>(status.cbSize.QuadPart)), all);
    GlobalUnlock(global);
    if (png.empty()) return why = {"the texts cannot be put into the PNG file", "тексти не вдається вписати у файл PNG"}, false;
    return write_file(path, png, why);
}

void remove_unfinished_capture() {
    if (!unfinished.empty()) DeleteFileW(unfinished.c_str());
}

Bilingual unwritable_folder(const std::string& folder) {
    const std::wstring wide = to_wide(folder);
    const DWORD attributes = GetFileAttributesW(wide.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = GetLastError();
        return reason(error, error_text(error));
    }
    if ((attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) return message(Message::not_a_folder);
    // Whether a file can be made there is known only by making one.
    std::wstring probe;
    Bilingual why;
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

CaptureResult save_capture(const std::string& chosen_folder, const Picture& picture, const PictureTexts& texts) {
    std::vector<std::string> folders;
    if (!chosen_folder.empty()) {
        folders.push_back(chosen_folder);
    } else {
        folders.push_back(".");
        if (const std::string pictures = pictures_folder(); !pictures.empty()) folders.push_back(pictures);
    }

    CaptureResult result;
    Bilingual reasons;  // every folder tried, each with its own reason
    for (std::size_t i = 0; i < folders.size(); ++i) {
        const std::string& folder = folders[i];
        if (i > 0) CreateDirectoryW(to_wide(folder).c_str(), nullptr);  // the Pictures folder, when it is not there yet
        Bilingual why = unwritable_folder(folder);
        if (why.english.empty()) {
            const std::wstring path = write_into(to_wide(folder), picture, texts, why);
            if (!path.empty()) {
                const std::string written = to_utf8(path);
                const std::string name = written.substr(written.find_last_of('\\') + 1);
                result.saved = true;
                result.path = written;
                result.message = message(Message::picture_saved_line,
                                         {verbatim(written.starts_with(".\\") ? written.substr(2) : written)});
                result.notice = message(Message::picture_saved,
                                        {verbatim(name), verbatim(folder == "." ? current_folder() : folder)});
                return result;
            }
        }
        if (!reasons.english.empty()) reasons = reasons + verbatim("; ");
        reasons = reasons + (folder == "." ? message(Message::the_current_folder) : verbatim(folder)) +
                  verbatim(": ") + why;
    }
    result.message = message(Message::picture_not_saved_line, {reasons});
    result.notice = message(Message::picture_not_saved, {reasons});
    return result;
}

}  // namespace platform::win32
