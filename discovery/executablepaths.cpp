#include "discovery/executablepaths.h"

#include <algorithm>

#include "discovery/processsource.h"

namespace {

// Buffer sizes in wide characters, terminators included. They follow the
// Windows limits (MAX_PATH for paths); the other sources keep them too, so
// that every platform answers alike.
constexpr std::size_t nameCapacity = 50;
constexpr std::size_t imagePathCapacity = 260;
constexpr std::size_t resultPathCapacity = 260;
constexpr std::size_t driveStringsCapacity = 500;
constexpr std::size_t driveNameCapacity = 3;
constexpr std::size_t deviceNameCapacity = 100;

// Closes an opened process on every way out of the scope.
class OpenedProcess
{
public:
    OpenedProcess(ProcessSource &source, std::uint32_t pid)
        : source(source), handle(source.openProcess(pid, failure))
    {
    }
    ~OpenedProcess()
    {
        if (isOpen())
            source.closeProcess(handle);
    }
    OpenedProcess(const OpenedProcess &) = delete;
    OpenedProcess &operator=(const OpenedProcess &) = delete;

    bool isOpen() const { return handle != ProcessSource::noProcess; }
    // Whether the system refused to open it, when it is not open.
    bool wasDenied() const { return !isOpen() && failure == ProcessSource::OpenFailure::Denied; }
    ProcessSource::Handle get() const { return handle; }

private:
    ProcessSource &source;
    ProcessSource::OpenFailure failure = ProcessSource::OpenFailure::Failed;
    const ProcessSource::Handle handle;
};

// The string at the start of a buffer, up to its terminator.
std::wstring terminatedString(const wchar_t *buffer, std::size_t capacity)
{
    return std::wstring(buffer, std::find(buffer, buffer + capacity, L'\0'));
}

// Device names are ASCII; the system compares them without regard to case.
wchar_t foldAsciiCase(wchar_t c)
{
    return c >= L'a' && c <= L'z' ? wchar_t(c - L'a' + L'A') : c;
}

bool equalIgnoringAsciiCase(const std::wstring &a, const std::wstring &b)
{
    return a.size() == b.size()
        && std::equal(a.begin(), a.end(), b.begin(),
                      [](wchar_t x, wchar_t y) { return foldAsciiCase(x) == foldAsciiCase(y); });
}

// Whether path lies on the device: the device name begins it and a folder
// follows. Without the folder boundary "\Device\HarddiskVolume1" would
// claim every path on "\Device\HarddiskVolume10" and turn it into "C:0\...".
bool isOnDevice(const std::wstring &path, const std::wstring &device)
{
    return path.size() > device.size() && path[device.size()] == L'\\'
        && equalIgnoringAsciiCase(path.substr(0, device.size()), device);
}

// The drive roots, in the system's order; empty when there are none or
// they cannot be obtained.
std::vector<std::wstring> driveRoots(ProcessSource &source)
{
    wchar_t buffer[driveStringsCapacity] = {};
    const std::size_t length = source.logicalDriveStrings(buffer, driveStringsCapacity);
    std::vector<std::wstring> roots;
    // A length that does not fit means that nothing was written.
    if (length == 0 || length >= driveStringsCapacity)
        return roots;
    const wchar_t *end = buffer + length;
    for (const wchar_t *root = buffer; root < end && *root != L'\0';) {
        roots.push_back(terminatedString(root, std::size_t(end - root)));
        root += roots.back().size() + 1;
    }
    return roots;
}

// A: and B: are the floppy drive letters, where no client is installed; they
// are passed over without asking for their device.
bool isFloppyRoot(const std::wstring &root)
{
    return equalIgnoringAsciiCase(root, L"A:\\") || equalIgnoringAsciiCase(root, L"B:\\");
}

// Turns a device-form path ("\Device\HarddiskVolume3\Games\x.exe") into the
// drive-letter form ("D:\Games\x.exe"). The path stays as it is when no
// drive stands for its device; it becomes empty when a drive reached on the
// way has no device name.
std::wstring toDriveLetterForm(ProcessSource &source, const std::wstring &imagePath)
{
    for (const std::wstring &root : driveRoots(source)) {
        if (isFloppyRoot(root))
            continue;
        wchar_t driveName[driveNameCapacity] = {};
        root.copy(driveName, driveNameCapacity - 1);
        wchar_t device[deviceNameCapacity] = {};
        if (source.dosDeviceName(driveName, device, deviceNameCapacity) == 0)
            return std::wstring();
        const std::wstring deviceName = terminatedString(device, deviceNameCapacity);
        if (isOnDevice(imagePath, deviceName)) {
            std::wstring mapped = driveName + imagePath.substr(deviceName.size());
            return mapped.size() < resultPathCapacity ? mapped : std::wstring();
        }
    }
    return imagePath;
}

// The opened process's path in drive-letter form; empty when it cannot be
// read.
std::wstring executablePath(ProcessSource &source, const OpenedProcess &process)
{
    if (!process.isOpen())
        return std::wstring();
    wchar_t imagePath[imagePathCapacity] = {};
    if (source.imageFileName(process.get(), imagePath, imagePathCapacity) == 0)
        return std::wstring();
    return toDriveLetterForm(source, terminatedString(imagePath, imagePathCapacity));
}

std::wstring executablePath(ProcessSource &source, std::uint32_t pid)
{
    return executablePath(source, OpenedProcess(source, pid));
}

// The path of a file named `name` in the folder of `path`, with the
// separator that stands before the file name of `path`; empty stays empty.
std::wstring besideInFolder(const std::wstring &path, const std::wstring &name)
{
    const std::size_t separator = path.find_last_of(L"\\/");
    if (path.empty() || separator == std::wstring::npos)
        return std::wstring();
    return path.substr(0, separator + 1) + name;
}

} // namespace

std::vector<ClientProcesses> findClientProcesses(ProcessSource &source, const std::wstring &clientName,
                                                 const std::wstring &uxName)
{
    std::vector<ClientProcesses> clients;
    if (clientName.size() >= nameCapacity || uxName.size() >= nameCapacity)
        return clients;
    std::vector<ProcessEntry> processes;
    if (!source.listProcesses(processes))
        return clients;
    for (const ProcessEntry &process : processes) {
        const bool isClient = process.exeFile == clientName;
        if (!isClient && process.exeFile != uxName)
            continue;
        const std::wstring exePath = executablePath(source, process.pid);
        const std::wstring path = isClient ? exePath : besideInFolder(exePath, clientName);
        auto client = std::find_if(clients.begin(), clients.end(),
                                   [&path](const ClientProcesses &listed) { return listed.path == path; });
        if (client == clients.end())
            client = clients.insert(clients.end(), ClientProcesses{path, {}, {}});
        (isClient ? client->clientPids : client->uxPids).push_back(process.pid);
    }
    return clients;
}

UxLookup findUxCredentials(ProcessSource &source, const std::wstring &uxName,
                           const std::function<bool(const std::wstring &exePath)> &inFolder)
{
    UxLookup lookup;
    std::vector<ProcessEntry> processes;
    if (uxName.size() >= nameCapacity || !source.listProcesses(processes))
        return lookup;
    for (const ProcessEntry &process : processes) {
        if (process.exeFile != uxName)
            continue;
        // Kept open while its command line is read: the id then still
        // names the process whose path was checked.
        const OpenedProcess opened(source, process.pid);
        // Its folder cannot be known, so it may be the one asked about:
        // better the advice that lets this program see it than "no client".
        if (opened.wasDenied())
            lookup.outcome = UxLookup::Outcome::Denied;
        const std::wstring path = executablePath(source, opened);
        if (path.empty() || !inFolder(path))
            continue;
        std::vector<std::wstring> arguments;
        switch (source.commandLine(opened.get(), arguments)) {
        case ProcessSource::CommandLineRead::Read:
            if (const std::optional<UxCredentials> credentials = uxCredentials(arguments)) {
                lookup.outcome = UxLookup::Outcome::Found;
                lookup.credentials = *credentials;
                lookup.pid = process.pid;
                return lookup;
            }
            break;
        case ProcessSource::CommandLineRead::Denied:
            lookup.outcome = UxLookup::Outcome::Denied;
            break;
        case ProcessSource::CommandLineRead::Failed:
            break;
        }
    }
    return lookup;
}
