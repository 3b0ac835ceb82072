#include "discovery/win32processsource.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include <windows.h>
// After windows.h, which they need.
#include <psapi.h>
#include <tlhelp32.h>
#include <winternl.h>

#include "discovery/commandline.h"
#include "discovery/win32processcalls.h"

namespace {

HANDLE toHandle(ProcessSource::Handle process)
{
    return reinterpret_cast<HANDLE>(process);
}

// Closes the snapshot however the scope is left.
struct HandleCloser
{
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using ScopedHandle = std::unique_ptr<std::remove_pointer_t<HANDLE>, HandleCloser>;

// A handle opened through the calls, closed through them however the
// scope is left: the second handle of a process whose memory is read.
class CallsHandle
{
public:
    CallsHandle(const Win32ProcessCalls &calls, HANDLE handle) : calls(calls), handle(handle) {}
    ~CallsHandle() { calls.closeHandle(handle); }
    CallsHandle(const CallsHandle &) = delete;
    CallsHandle &operator=(const CallsHandle &) = delete;

    HANDLE get() const { return handle; }

private:
    const Win32ProcessCalls &calls;
    const HANDLE handle;
};

DWORD toDword(std::size_t capacity)
{
    return capacity > MAXDWORD ? MAXDWORD : DWORD(capacity);
}

using CommandLineRead = ProcessSource::CommandLineRead;

// The answers of the native calls that matter here. ntstatus.h has them
// too, but clashes with windows.h unless both are included just so.
constexpr NTSTATUS statusAccessDenied = NTSTATUS(0xC0000022);
constexpr NTSTATUS statusInfoLengthMismatch = NTSTATUS(0xC0000004);
constexpr NTSTATUS statusBufferTooSmall = NTSTATUS(0xC0000023);
constexpr NTSTATUS statusBufferOverflow = NTSTATUS(0x80000005);
constexpr NTSTATUS statusInvalidInfoClass = NTSTATUS(0xC0000003);
constexpr NTSTATUS statusNotImplemented = NTSTATUS(0xC0000002);
constexpr NTSTATUS statusNotSupported = NTSTATUS(0xC00000BB);

// NT_SUCCESS, which not every SDK's winternl.h defines: errors and
// warnings are negative.
bool succeeded(NTSTATUS status)
{
    return status >= 0;
}

// The process's command line, since Windows 8.1; mingw's PROCESSINFOCLASS
// stops before it.
constexpr ULONG processCommandLineInformation = 60;

// Room at the first question for a line of about 8,000 characters, more
// than a client's window is started with, so that one question mostly does.
constexpr std::size_t firstAnswerSize = 16384;

// Whether the system does not know the class asked for: Windows before 8.1
// and wine 8 answer the first, and the others are taken alike so that a
// system that leaves the class out in another way still gets the fallback.
bool isUnknownClass(NTSTATUS status)
{
    return status == statusInvalidInfoClass || status == statusNotImplemented
        || status == statusNotSupported;
}

// Whether the answer was "the buffer is too small", with the size needed.
bool isTooSmall(NTSTATUS status)
{
    return status == statusInfoLengthMismatch || status == statusBufferTooSmall
        || status == statusBufferOverflow;
}

// Whether `length` bytes of UTF-16 text at `text` lie within the `size`
// bytes at `begin`.
bool liesWithin(const void *text, std::size_t length, const void *begin, std::size_t size)
{
    const auto start = reinterpret_cast<std::uintptr_t>(begin);
    const auto at = reinterpret_cast<std::uintptr_t>(text);
    return at >= start && at - start <= size && length <= size - (at - start);
}

// Whether the process still runs.
bool isRunning(const Win32ProcessCalls &calls, HANDLE process)
{
    DWORD exitCode = 0;
    return calls.getExitCodeProcess(process, &exitCode) && exitCode == STILL_ACTIVE;
}

// What "access denied" from a question about the process means. An ended
// process answers reads of its memory so too, which must not be taken for
// a refusal: Denied only while it runs.
CommandLineRead accessDenied(const Win32ProcessCalls &calls, HANDLE process)
{
    return isRunning(calls, process) ? CommandLineRead::Denied : CommandLineRead::Failed;
}

// The line as the system gives it for ProcessCommandLineInformation, which
// asks only for the limited right that openProcess() holds, so it works for
// a client that runs with more rights than this program. Nothing when the
// system does not know the class.
std::optional<CommandLineRead> queryCommandLine(const Win32ProcessCalls &calls, HANDLE process,
                                                std::wstring &line)
{
    if (!calls.queryInformationProcess)
        return std::nullopt;
    // The answer is a UNICODE_STRING with the text right after it;
    // pointer-sized elements keep it at its alignment.
    std::vector<ULONG_PTR> answer(firstAnswerSize / sizeof(ULONG_PTR), 0);
    ULONG size = 0;
    NTSTATUS status = calls.queryInformationProcess(process, processCommandLineInformation, answer.data(),
                                                    ULONG(answer.size() * sizeof(ULONG_PTR)), &size);
    // Too small, the system says how much it needs. A process may rewrite
    // its own line, so it may have grown by the next question: a few more
    // tries, each with the size last said.
    for (int tries = 0; tries < 3 && isTooSmall(status) && size >= sizeof(UNICODE_STRING); ++tries) {
        answer.assign(size / sizeof(ULONG_PTR) + 1, 0);
        status = calls.queryInformationProcess(process, processCommandLineInformation, answer.data(),
                                               ULONG(answer.size() * sizeof(ULONG_PTR)), &size);
    }
    if (isUnknownClass(status))
        return std::nullopt;
    if (status == statusAccessDenied)
        return accessDenied(calls, process);
    // An ended process, or one whose parameters are not yet in place.
    if (!succeeded(status))
        return CommandLineRead::Failed;
    const auto &text = *reinterpret_cast<const UNICODE_STRING *>(answer.data());
    const std::size_t answerSize = answer.size() * sizeof(ULONG_PTR);
    // Length counts bytes.
    if (text.Length % sizeof(wchar_t) != 0
        || (text.Length > 0 && !liesWithin(text.Buffer, text.Length, answer.data(), answerSize)))
        return CommandLineRead::Failed;
    line.assign(text.Buffer, text.Length / sizeof(wchar_t));
    return CommandLineRead::Read;
}

// Copies `size` bytes from `address` in the process.
CommandLineRead readMemory(const Win32ProcessCalls &calls, HANDLE process, std::uintptr_t address,
                           void *target, std::size_t size)
{
    SIZE_T copied = 0;
    if (calls.readProcessMemory(process, reinterpret_cast<LPCVOID>(address), target, size, &copied))
        return copied == size ? CommandLineRead::Read : CommandLineRead::Failed;
    // Anything else is an address that is not (or no longer) mapped:
    // ERROR_PARTIAL_COPY, ERROR_NOACCESS.
    return calls.getLastError() == ERROR_ACCESS_DENIED ? accessDenied(calls, process)
                                                       : CommandLineRead::Failed;
}

// The reads below take the target's PEB and parameters at this program's
// own offsets of them. They are the target's only in a 64-bit program: a
// 64-bit process has that layout, and so has the PEB that Windows keeps
// for a 32-bit process under WOW64, with the same line. A 32-bit build
// would read a 64-bit client at the wrong places.
static_assert(sizeof(void *) == 8, "the process parameters are read with the 64-bit layout");

// The line from the process's parameters, where the system keeps what the
// process was started with: the PEB points to them, and they hold the
// line as a UNICODE_STRING whose text lies elsewhere in the process's
// memory. Three reads of another process's memory, so this needs more
// rights than the question above; it serves the systems that do not know
// that question.
CommandLineRead parametersCommandLine(const Win32ProcessCalls &calls, HANDLE process, std::wstring &line)
{
    const DWORD pid = calls.getProcessId(process);
    if (!calls.queryInformationProcess || pid == 0)
        return CommandLineRead::Failed;
    // The caller's handle keeps the process, and so its id, from being
    // handed to another process: the id still names this one.
    const HANDLE opened = calls.openProcess(PROCESS_QUERY_INFORMATION | PROCESS_VM_READ, FALSE, pid);
    if (!opened)
        return calls.getLastError() == ERROR_ACCESS_DENIED ? accessDenied(calls, process)
                                                           : CommandLineRead::Failed;
    const CallsHandle reader(calls, opened);

    PROCESS_BASIC_INFORMATION basic = {};
    const NTSTATUS status =
        calls.queryInformationProcess(reader.get(), ProcessBasicInformation, &basic, sizeof(basic), nullptr);
    if (status == statusAccessDenied)
        return accessDenied(calls, reader.get());
    if (!succeeded(status) || !basic.PebBaseAddress)
        return CommandLineRead::Failed;

    std::uintptr_t parameters = 0;
    CommandLineRead read = readMemory(
        calls, reader.get(),
        reinterpret_cast<std::uintptr_t>(basic.PebBaseAddress) + offsetof(PEB, ProcessParameters),
        &parameters, sizeof(parameters));
    if (read != CommandLineRead::Read)
        return read;
    // A process that has only just been made has none yet. Until it has
    // started, the text's address in them is an offset from their start
    // instead; reading there fails, and a later look finds it in place.
    if (parameters == 0)
        return CommandLineRead::Failed;

    UNICODE_STRING text = {};
    read = readMemory(calls, reader.get(), parameters + offsetof(RTL_USER_PROCESS_PARAMETERS, CommandLine),
                      &text, sizeof(text));
    if (read != CommandLineRead::Read)
        return read;
    // Length counts bytes, up to 65534, without a terminator.
    if (text.Length % sizeof(wchar_t) != 0)
        return CommandLineRead::Failed;
    std::wstring copied(text.Length / sizeof(wchar_t), L'\0');
    if (!copied.empty()) {
        read = readMemory(calls, reader.get(), reinterpret_cast<std::uintptr_t>(text.Buffer), &copied[0],
                          text.Length);
        if (read != CommandLineRead::Read)
            return read;
    }
    line = std::move(copied);
    return CommandLineRead::Read;
}

// Whether an opened process's exit code says that it runs. A process may
// end with the code STILL_ACTIVE itself, which only a wait tells apart; a
// code that cannot be had proves nothing, and the process is taken to run.
bool exitCodeSaysRunning(const Win32ProcessCalls &calls, HANDLE process)
{
    DWORD exitCode = 0;
    return !calls.getExitCodeProcess(process, &exitCode) || exitCode == STILL_ACTIVE;
}

// ntdll's NtQueryInformationProcess, found at run time in ntdll.dll, which
// every process has loaded: linking ntdll's import library is then not
// needed. Null should ntdll lack it.
using QueryInformationProcess = NTSTATUS(NTAPI *)(HANDLE, ULONG, PVOID, ULONG, PULONG);
QueryInformationProcess ntdllQueryInformationProcess()
{
    const HMODULE ntdll = GetModuleHandleW(L"ntdll.dll");
    const FARPROC found = ntdll ? GetProcAddress(ntdll, "NtQueryInformationProcess") : nullptr;
    // Through void (*)(), which GCC lets any function pointer become
    // without warning of the change of type.
    return reinterpret_cast<QueryInformationProcess>(reinterpret_cast<void (*)()>(found));
}

} // namespace

const Win32ProcessCalls &systemProcessCalls()
{
    static const Win32ProcessCalls calls = [] {
        Win32ProcessCalls system;
        if (const QueryInformationProcess query = ntdllQueryInformationProcess())
            system.queryInformationProcess = query;
        system.openProcess = OpenProcess;
        system.closeHandle = CloseHandle;
        system.readProcessMemory = ReadProcessMemory;
        system.getLastError = GetLastError;
        system.getExitCodeProcess = GetExitCodeProcess;
        system.getProcessId = GetProcessId;
        system.waitForSingleObject = WaitForSingleObject;
        return system;
    }();
    return calls;
}

Win32ProcessSource::Win32ProcessSource() : calls(systemProcessCalls()) {}

Win32ProcessSource::Win32ProcessSource(const Win32ProcessCalls &calls) : calls(calls) {}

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

ProcessSource::Handle Win32ProcessSource::openProcess(std::uint32_t pid, OpenFailure &failure)
{
    // The limited right is all that reading the image path needs, and unlike
    // PROCESS_QUERY_INFORMATION it is granted for a client that runs with
    // higher rights than this program.
    const HANDLE process = calls.openProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    if (process)
        return reinterpret_cast<Handle>(process);
    // Refused even that (a process of another user, or one the system
    // guards), or gone (ERROR_INVALID_PARAMETER).
    failure = calls.getLastError() == ERROR_ACCESS_DENIED ? OpenFailure::Denied : OpenFailure::Failed;
    return noProcess;
}

void Win32ProcessSource::closeProcess(Handle process)
{
    calls.closeHandle(toHandle(process));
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

ProcessSource::CommandLineRead Win32ProcessSource::commandLine(Handle process,
                                                               std::vector<std::wstring> &arguments)
{
    std::wstring line;
    CommandLineWay taken = CommandLineWay::Query;
    const CommandLineRead read = readCommandLine(process, CommandLineWay::Query, line, taken);
    if (read == CommandLineRead::Read)
        arguments = splitWindowsCommandLine(line);
    return read;
}

ProcessSource::CommandLineRead Win32ProcessSource::readCommandLine(Handle process, CommandLineWay from,
                                                                   std::wstring &line, CommandLineWay &taken)
{
    if (from == CommandLineWay::Query) {
        taken = CommandLineWay::Query;
        if (const std::optional<CommandLineRead> read = queryCommandLine(calls, toHandle(process), line))
            return *read;
    }
    taken = CommandLineWay::Parameters;
    return parametersCommandLine(calls, toHandle(process), line);
}

bool Win32ProcessSource::processRuns(std::uint32_t pid)
{
    // A wait tells exactly whether the process has ended, and needs
    // SYNCHRONIZE. Whether a client that runs with higher rights grants this
    // program that right is up to the client; it grants the limited right,
    // on which the exit code is read instead.
    if (const HANDLE process = calls.openProcess(PROCESS_QUERY_LIMITED_INFORMATION | SYNCHRONIZE, FALSE, pid)) {
        const CallsHandle opened(calls, process);
        switch (calls.waitForSingleObject(process, 0)) {
        case WAIT_TIMEOUT:
            return true;
        case WAIT_OBJECT_0:
            return false;
        default:
            return exitCodeSaysRunning(calls, process);
        }
    }
    // Anything but a refusal, ERROR_INVALID_PARAMETER above all, says that
    // no process has that id.
    if (calls.getLastError() != ERROR_ACCESS_DENIED)
        return false;
    const HANDLE process = calls.openProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid);
    // Refused even the limited right (a process the system guards): the
    // system refuses only what is there.
    if (!process)
        return calls.getLastError() == ERROR_ACCESS_DENIED;
    const CallsHandle opened(calls, process);
    return exitCodeSaysRunning(calls, process);
}
