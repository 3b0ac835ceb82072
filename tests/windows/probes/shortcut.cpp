// Reads a shell link (.lnk) as the shell does, through IShellLinkW, and
// prints what it opens: one "key=value" line each, UTF-8 (target,
// arguments, folder, icon, description). Exit status 1 when the file cannot
// be loaded as a link.
//
// With "open" after the file, opens the link instead, as a click on it in
// the Start menu does (ShellExecuteExW), waits for the program it started
// and exits with that program's exit status; 255 when nothing started.
#include <cstdio>
#include <string>

#include <windows.h>
#include <shellapi.h>
#include <shlobj.h>

#include "findprocess.h"
#include "utf8.h"

namespace {

struct Link
{
    std::wstring target, arguments, folder, icon, description;
};

bool load(const wchar_t *file, Link *link)
{
    IShellLinkW *shellLink = nullptr;
    IPersistFile *persist = nullptr;
    bool loaded = SUCCEEDED(CoCreateInstance(CLSID_ShellLink, nullptr, CLSCTX_INPROC_SERVER,
                                             IID_IShellLinkW, reinterpret_cast<void **>(&shellLink)))
        && SUCCEEDED(shellLink->QueryInterface(IID_IPersistFile, reinterpret_cast<void **>(&persist)))
        && SUCCEEDED(persist->Load(file, STGM_READ));
    if (loaded) {
        wchar_t text[MAX_PATH * 2] = L"";
        // The target as the shell resolves it, from the link's item ID
        // list. GetPath would give the link's path string, which wine
        // writes in the ANSI code page only: "?" for Chinese characters
        // where that is not a Chinese one.
        PIDLIST_ABSOLUTE item = nullptr;
        if (SUCCEEDED(shellLink->GetIDList(&item)) && item) {
            SHGetPathFromIDListW(item, text);
            CoTaskMemFree(item);
        }
        link->target = text;
        text[0] = 0;
        shellLink->GetArguments(text, MAX_PATH * 2);
        link->arguments = text;
        text[0] = 0;
        shellLink->GetWorkingDirectory(text, MAX_PATH);
        link->folder = text;
        int index = 0;
        text[0] = 0;
        shellLink->GetIconLocation(text, MAX_PATH, &index);
        link->icon = std::wstring(text) + L',' + std::to_wstring(index);
        text[0] = 0;
        shellLink->GetDescription(text, MAX_PATH);
        link->description = text;
    }
    if (persist)
        persist->Release();
    if (shellLink)
        shellLink->Release();
    return loaded;
}

// A running process of the program file `path`, or null.
HANDLE findProcess(const std::wstring &path)
{
    const DWORD pid = findProcessId(path);
    return pid ? OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid) : nullptr;
}

int open(const wchar_t *file, const Link &link)
{
    SHELLEXECUTEINFOW execute = {};
    execute.cbSize = sizeof execute;
    execute.fMask = SEE_MASK_NOCLOSEPROCESS;
    execute.lpFile = file;
    execute.nShow = SW_SHOWNORMAL;
    if (!ShellExecuteExW(&execute)) {
        std::fprintf(stderr, "could not open the link: error %lu\n", GetLastError());
        return 255;
    }
    // Wine's shell starts a link's program without handing back its
    // process: look for it by its file.
    HANDLE process = execute.hProcess;
    for (int tries = 0; !process && tries < 100; ++tries) {
        process = findProcess(link.target);
        if (!process)
            Sleep(100);
    }
    if (!process) {
        std::fprintf(stderr, "the link's program did not start\n");
        return 255;
    }
    WaitForSingleObject(process, INFINITE);
    DWORD status = 255;
    GetExitCodeProcess(process, &status);
    CloseHandle(process);
    return int(status);
}

} // namespace

int wmain(int argc, wchar_t *argv[])
{
    const bool opening = argc == 3 && std::wstring(argv[2]) == L"open";
    if (argc != 2 && !opening) {
        std::fprintf(stderr, "usage: shortcut <file.lnk> [open]\n");
        return 2;
    }
    if (FAILED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)))
        return 1;
    Link link;
    int status = 1;
    if (load(argv[1], &link)) {
        if (opening) {
            status = open(argv[1], link);
        } else {
            printValue("target", link.target);
            printValue("arguments", link.arguments);
            printValue("folder", link.folder);
            printValue("icon", link.icon);
            printValue("description", link.description);
            status = 0;
        }
    }
    CoUninitialize();
    return status;
}
