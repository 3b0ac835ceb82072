#ifndef WIN32PROCESSCALLS_H
#define WIN32PROCESSCALLS_H

#include <functional>

#include <windows.h>
// After windows.h, which it needs.
#include <winternl.h>

// The system calls on which Win32ProcessSource opens a process, reads its
// command line and tells whether it runs, and whose answers decide what it
// reports: one member each, with the call's own parameters and meaning, so
// that a test can answer in the system's place what no system at hand
// answers (the question that wine does not know, a refusal, a process that
// ends on the way). systemProcessCalls() holds the system's own.
struct Win32ProcessCalls
{
    // ntdll's NtQueryInformationProcess, with the class as a plain number
    // so that the one mingw lacks can be passed. Empty should ntdll lack it.
    std::function<NTSTATUS(HANDLE process, ULONG infoClass, PVOID info, ULONG size, PULONG returned)>
        queryInformationProcess;
    std::function<HANDLE(DWORD access, BOOL inherit, DWORD pid)> openProcess;
    std::function<BOOL(HANDLE handle)> closeHandle;
    std::function<BOOL(HANDLE process, LPCVOID address, LPVOID target, SIZE_T size, SIZE_T *copied)>
        readProcessMemory;
    std::function<DWORD()> getLastError;
    std::function<BOOL(HANDLE process, LPDWORD exitCode)> getExitCodeProcess;
    std::function<DWORD(HANDLE process)> getProcessId;
    std::function<DWORD(HANDLE handle, DWORD milliseconds)> waitForSingleObject;
};

const Win32ProcessCalls &systemProcessCalls();

#endif
