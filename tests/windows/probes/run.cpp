// Starts one command line the way Windows starts a program from a typed or
// registered command (the Run box, "Apps & features" with an uninstall
// entry's UninstallString): CreateProcessW with the line as it is, quotes
// and all, so that a setup's own parsing of /S and /D= sees what a user's
// would. Waits for that process and exits with its exit status; 255 when it
// could not be started.
#include <cstdio>
#include <string>

#include <windows.h>

int wmain(int argc, wchar_t *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: run \"<command line>\"\n");
        return 2;
    }
    std::wstring line = argv[1];   // CreateProcessW may write into it
    STARTUPINFOW startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (!CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &process)) {
        std::fprintf(stderr, "could not start the command: error %lu\n", GetLastError());
        return 255;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD status = 255;
    GetExitCodeProcess(process.hProcess, &status);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return int(status);
}
