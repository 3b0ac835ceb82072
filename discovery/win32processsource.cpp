#include "discovery/win32processsource.h"

#include <memory>
#include <type_traits>

#include <windows.h>
// After windows.h, which it needs.
#include <psapi.h>
#include <tlhelp32.h>

namespace {

HANDLE toHandle(ProcessSource::Handle process)
{
    return reinterpret_cast<HANDLE>(process);
}

// Releases the snapshot however the walk ends.
struct HandleCloser
{
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using ScopedHandle = std::unique_ptr<std::remove_pointer_t<HANDLE>, HandleCloser>;

DWORD toDword(std::size_t capacity)
{
    return capacity > MAXDWORD ? MAXDWORD : DWORD(capacity);
}

} // namespace

bool Win32ProcessSource::listProcesses(std::vector<ProcessEntry> &entries)
{
    const HANDLE snapshot = CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0);
    if (snapshot == INVALID_HANDLE_VALUE)
        return false;
    const ScopedHandle release(snapshot);
    // The walk reads the structure's size from dwSize and expects the rest
    // zeroed before the first entry.
    PROCESSENTRY32W entry = {};
    entry.dwSize = sizeof(entry);
    for (BOOL more = Process32FirstW(snapshot, &entry); more;
         more = Process32NextW(snapshot, &entry)) {
        const std::size_t nameLength = std::wcslen(entry.szExeFile);
        entries.push_back({std::wstring(entry.szExeFile, nameLength), entry.th32ProcessID});
    }
    return true;
}

ProcessSource::Handle Win32ProcessSource::openProcess(std::uint32_t pid)
{
    // The limited right is all that reading the image path needs, and unlike
    // PROCESS_QUERY_INFORMATION it is granted for a client that runs with
    // higher rights than this program.
    const HANDLE process = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    return process ? reinterpret_cast<Handle>(process) : noProcess;
}

void Win32ProcessSource::closeProcess(Handle process)
{
    CloseHandle(toHandle(process));
}

std::size_t Win32ProcessSource::imageFileName(Handle process, wchar_t *buffer,
                                              std::size_t capacity)
{
    return K32GetProcessImageFileNameW(toHandle(process), buffer, toDword(capacity));
}

std::size_t Win32ProcessSource::logicalDriveStrings(wchar_t *buffer, std::size_t capacity)
{
    return GetLogicalDriveStringsW(toDword(capacity), buffer);
}

std::size_t Win32ProcessSource::dosDeviceName(const wchar_t *driveName, wchar_t *buffer,
                                              std::size_t capacity)
{
    return QueryDosDeviceW(driveName, buffer, toDword(capacity));
}
