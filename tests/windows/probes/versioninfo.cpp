// Prints the version resource of a program file the way Explorer reads it
// for the file's Details: through GetFileVersionInfoW and VerQueryValueW,
// the fixed part first, then the string table of the file's first
// translation. One "key=value" line each, UTF-8:
//   fixed.fileVersion=1.3.0.0        fixed.productVersion=1.3.0.0
//   fixed.fileType=<VFT_*>           fixed.fileFlags=<VS_FF_* that are set>
//   translation=<language><code page>, eight hex digits as in the table
//   string.<name>=<value>            each standard name the table has
// Exit status 1 when the file has no version resource.
#include <cstdio>
#include <string>
#include <vector>

#include <windows.h>

#include "utf8.h"

namespace {

std::wstring dotted(DWORD high, DWORD low)
{
    return std::to_wstring(HIWORD(high)) + L'.' + std::to_wstring(LOWORD(high)) + L'.'
        + std::to_wstring(HIWORD(low)) + L'.' + std::to_wstring(LOWORD(low));
}

// The names Explorer and the resource compiler's documentation list.
const wchar_t *const standardNames[] = {
    L"Comments", L"CompanyName", L"FileDescription", L"FileVersion", L"InternalName",
    L"LegalCopyright", L"LegalTrademarks", L"OriginalFilename", L"PrivateBuild",
    L"ProductName", L"ProductVersion", L"SpecialBuild",
};

} // namespace

int wmain(int argc, wchar_t *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: versioninfo <file>\n");
        return 2;
    }
    DWORD ignored = 0;
    const DWORD size = GetFileVersionInfoSizeW(argv[1], &ignored);
    if (size == 0)
        return 1;
    std::vector<unsigned char> data(size);
    if (!GetFileVersionInfoW(argv[1], 0, size, data.data()))
        return 1;

    VS_FIXEDFILEINFO *fixed = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(data.data(), L"\\", reinterpret_cast<void **>(&fixed), &length)
        || length < sizeof(VS_FIXEDFILEINFO) || fixed->dwSignature != VS_FFI_SIGNATURE)
        return 1;
    printValue("fixed.fileVersion", dotted(fixed->dwFileVersionMS, fixed->dwFileVersionLS));
    printValue("fixed.productVersion", dotted(fixed->dwProductVersionMS, fixed->dwProductVersionLS));
    printValue("fixed.fileType", std::to_wstring(fixed->dwFileType));
    printValue("fixed.fileFlags", std::to_wstring(fixed->dwFileFlags & fixed->dwFileFlagsMask));

    struct Translation { WORD language; WORD codePage; } *translations = nullptr;
    if (!VerQueryValueW(data.data(), L"\\VarFileInfo\\Translation",
                        reinterpret_cast<void **>(&translations), &length)
        || length < sizeof(Translation))
        return 0;
    wchar_t block[9];
    std::swprintf(block, 9, L"%04x%04x", translations->language, translations->codePage);
    printValue("translation", block);
    for (const wchar_t *name : standardNames) {
        const std::wstring path = std::wstring(L"\\StringFileInfo\\") + block + L'\\' + name;
        wchar_t *value = nullptr;
        if (VerQueryValueW(data.data(), path.c_str(), reinterpret_cast<void **>(&value), &length)
            && value) {
            char key[64];
            std::snprintf(key, sizeof key, "string.%ls", name);
            printValue(key, std::wstring(value, wcsnlen(value, length)));
        }
    }
    return 0;
}
