#ifndef WIN32PROCESSSOURCE_H
#define WIN32PROCESSSOURCE_H

#include "discovery/processsource.h"

// The processes and drives of this Windows machine, through the Toolhelp
// snapshot and the kernel's path calls. Windows only; needs no Qt.
class Win32ProcessSource : public ProcessSource
{
public:
    bool listProcesses(std::vector<ProcessEntry> &entries) override;
    Handle openProcess(std::uint32_t pid) override;
    void closeProcess(Handle process) override;
    std::size_t imageFileName(Handle process, wchar_t *buffer, std::size_t capacity) override;
    std::size_t logicalDriveStrings(wchar_t *buffer, std::size_t capacity) override;
    std::size_t dosDeviceName(const wchar_t *driveName, wchar_t *buffer,
                              std::size_t capacity) override;
};

#endif
