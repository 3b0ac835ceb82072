#ifndef FAKEPROCESSSOURCE_H
#define FAKEPROCESSSOURCE_H

#include <QList>
#include <QMap>
#include <QMetaType>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

#include "discovery/processsource.h"

// A machine as the process search sees it. Anything left out fails the
// way the system's call fails.
struct FakeMachine
{
    bool snapshotFails = false;
    QList<QPair<QString, quint32>> processes;  // name, pid
    QSet<quint32> unopenable;                  // gone before they are opened: they no longer run
    QSet<quint32> openDenied;                  // this program may not open them
    QMap<quint32, QString> imagePaths;         // pids without one fail
    QStringList driveRoots;                    // empty: the call fails
    QMap<QString, QString> devices;            // drive name -> device name
    QMap<quint32, QString> commandLines;       // one Windows line each; pids without one fail
    QSet<quint32> commandLineDenied;           // pids whose line this program may not read
};
Q_DECLARE_METATYPE(FakeMachine)

// Answers from a FakeMachine with the system's buffer rules, and keeps
// account of what the search asked and which handles it left open.
class FakeProcessSource : public ProcessSource
{
public:
    explicit FakeProcessSource(const FakeMachine &machine) : machine(machine) {}

    bool listProcesses(std::vector<ProcessEntry> &entries) override;
    Handle openProcess(std::uint32_t pid, OpenFailure &failure) override;
    void closeProcess(Handle process) override;
    std::size_t imageFileName(Handle process, wchar_t *buffer, std::size_t capacity) override;
    std::size_t logicalDriveStrings(wchar_t *buffer, std::size_t capacity) override;
    std::size_t dosDeviceName(const wchar_t *driveName, wchar_t *buffer,
                              std::size_t capacity) override;
    CommandLineRead commandLine(Handle process, std::vector<std::wstring> &arguments) override;
    // The processes listed run, but those gone before they are opened; so
    // do those this program may not open.
    bool processRuns(std::uint32_t pid) override;

    // Handles opened and not (or not rightly) closed, as text for a failure.
    QStringList handleFaults() const;
    QStringList askedDrives() const { return asked; }
    // The processes whose command line was asked for, in order.
    QList<quint32> commandLinesAsked() const { return linesAsked; }
    // How many times the processes were listed.
    int listings() const { return listed; }

private:
    const FakeMachine machine;
    QMap<Handle, quint32> open;  // handle -> pid
    Handle nextHandle = 1;
    QStringList badCloses;
    QStringList asked;
    QList<quint32> linesAsked;
    int listed = 0;
};

// Lends a FakeProcessSource to the program's own functions, which make
// their source through the factory (setProcessSourceFactory) and destroy
// it when done: the test keeps the fake, and its account of what was asked.
class LentProcessSource : public ProcessSource
{
public:
    explicit LentProcessSource(FakeProcessSource &fake) : fake(fake) {}

    bool listProcesses(std::vector<ProcessEntry> &entries) override { return fake.listProcesses(entries); }
    Handle openProcess(std::uint32_t pid, OpenFailure &failure) override { return fake.openProcess(pid, failure); }
    void closeProcess(Handle process) override { fake.closeProcess(process); }
    std::size_t imageFileName(Handle process, wchar_t *buffer, std::size_t capacity) override
    {
        return fake.imageFileName(process, buffer, capacity);
    }
    std::size_t logicalDriveStrings(wchar_t *buffer, std::size_t capacity) override
    {
        return fake.logicalDriveStrings(buffer, capacity);
    }
    std::size_t dosDeviceName(const wchar_t *driveName, wchar_t *buffer, std::size_t capacity) override
    {
        return fake.dosDeviceName(driveName, buffer, capacity);
    }
    CommandLineRead commandLine(Handle process, std::vector<std::wstring> &arguments) override
    {
        return fake.commandLine(process, arguments);
    }
    bool processRuns(std::uint32_t pid) override { return fake.processRuns(pid); }

private:
    FakeProcessSource &fake;
};

#endif
