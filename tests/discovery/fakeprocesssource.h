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
    QSet<quint32> unopenable;                  // gone before they are opened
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

    // Handles opened and not (or not rightly) closed, as text for a failure.
    QStringList handleFaults() const;
    QStringList askedDrives() const { return asked; }
    // The processes whose command line was asked for, in order.
    QList<quint32> commandLinesAsked() const { return linesAsked; }

private:
    const FakeMachine machine;
    QMap<Handle, quint32> open;  // handle -> pid
    Handle nextHandle = 1;
    QStringList badCloses;
    QStringList asked;
    QList<quint32> linesAsked;
};

#endif
