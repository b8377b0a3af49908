/*
 * Gives an errno value a reason in two languages: the C library supplies the English text, a
 * switch over chosen codes the Ukrainian one.
 */
#include "platform/language.h"

#include <cerrno>
#include <cstring>

#include "platform/posix_compat.h"

namespace platform {

Bilingual reason_of_error(int error_number) {
    // Copied into a string at once, since a later strerror call may overwrite the text it
    // returned.
    std::string english = std::strerror(error_number);
    // Stays null for a code without a case below, which is how the return tells that there is no
    // translation.
    const char* ukrainian = nullptr;
    switch (error_number) {
    case ENOENT: ukrainian = "немає такого файла чи теки"; break;
    case EACCES: ukrainian = "доступ заборонено"; break;
    case EPERM: ukrainian = "дію не дозволено"; break;
    case ENOSPC: ukrainian = "на пристрої не лишилося місця"; break;
    case EDQUOT: ukrainian = "вичерпано дискову квоту"; break;
    case EROFS: ukrainian = "файлова система лише для читання"; break;
    case ENOTDIR: ukrainian = "це не тека"; break;
    case EISDIR: ukrainian = "це тека"; break;
    case EEXIST: ukrainian = "файл уже існує"; break;
    case EIO: ukrainian = "помилка введення-виведення"; break;
    case ENAMETOOLONG: ukrainian = "задовга назва"; break;
    case ELOOP: ukrainian = "забагато символьних посилань"; break;
    case EMFILE:
    case ENFILE: ukrainian = "відкрито забагато файлів"; break;
    case ENOMEM: ukrainian = "бракує пам’яті"; break;
    case EFBIG: ukrainian = "завеликий файл"; break;
    case ENXIO:
    case ENODEV: ukrainian = "немає такого пристрою"; break;
    case ETXTBSY:
    case EBUSY: ukrainian = "пристрій або ресурс зайнятий"; break;
    case ESTALE: ukrainian = "застарілий дескриптор мережевого файла"; break;
    case EOPNOTSUPP: ukrainian = "дію не підтримано"; break;
    default: break;
    }
    // ENOENT gets its own Ukrainian text; a code without a case, such as EINVAL, carries the
    // strerror text in both halves.
    return {english, ukrainian != nullptr ? std::string(ukrainian) : english};
}

}  // namespace platform
