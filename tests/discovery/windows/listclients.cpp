// Runs the process search for LeagueClient.exe through the real Windows
// calls and prints, one per line:
//   image: <path>             each image path the system gave, device form
//   device: <drive> <device>  each drive's device name the system gave
//   entry: <path>             each path the search returned
// in UTF-8, so that a script can check the answer.
#include <cstdio>
#include <string>

#include <windows.h>

#include "discovery/executablepaths.h"
#include "discovery/win32processsource.h"
#include "tests/windows/probes/utf8.h"

namespace {

void printLine(const char *label, const std::wstring &text)
{
    std::printf("%s: %s\n", label, utf8(text).c_str());
}

std::wstring firstString(const wchar_t *buffer, std::size_t length)
{
    return std::wstring(buffer, std::wcslen(buffer) < length ? std::wcslen(buffer) : length);
}

// Passes every call on to Windows and prints what came back.
class ReportingSource : public Win32ProcessSource
{
public:
    std::size_t imageFileName(Handle process, wchar_t *buffer, std::size_t capacity) override
    {
        const std::size_t length = Win32ProcessSource::imageFileName(process, buffer, capacity);
        if (length > 0)
            printLine("image", firstString(buffer, length));
        return length;
    }

    std::size_t dosDeviceName(const wchar_t *driveName, wchar_t *buffer,
                              std::size_t capacity) override
    {
        const std::size_t length = Win32ProcessSource::dosDeviceName(driveName, buffer, capacity);
        if (length > 0)
            printLine("device", std::wstring(driveName) + L' ' + firstString(buffer, length));
        return length;
    }
};

} // namespace

int main()
{
    ReportingSource source;
    for (const std::wstring &path : findExecutablePaths(source, L"LeagueClient.exe"))
        printLine("entry", path);
    return 0;
}
