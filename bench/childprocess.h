#ifndef CHILDPROCESS_H
#define CHILDPROCESS_H

#include <QByteArray>
#include <QList>

#include <cstdint>
#include <functional>
#include <sys/types.h>

// A program run by the bench runner, timed from just before it is spawned
// to its exit. Its standard error goes to /dev/null: the product writes
// every reply to the debug channel, which would drown the figures.
struct ChildRun
{
    int exitCode = -1;              // -1 when it did not exit normally
    std::int64_t spawnedAtNs = 0;   // CLOCK_MONOTONIC just before the spawn
    std::int64_t wallNs = 0;        // spawn to exit
    QByteArray output;              // its standard output
};

// argv[0] is looked up in PATH unless it holds a '/'. extraEnv entries
// ("NAME=value") are added to the runner's environment, replacing a
// variable of the same name. onLine, when given, is called with each line
// of its output (without the newline) as soon as the line is complete.
ChildRun runChild(const QList<QByteArray> &argv, const QList<QByteArray> &extraEnv = {},
                  const std::function<void(const QByteArray &line)> &onLine = {});

// Starts a program that runs on beside the bench (output discarded);
// 0 when it could not be started.
pid_t startChild(const QList<QByteArray> &argv, const QList<QByteArray> &extraEnv = {});

// The child being run now, for the runner's Ctrl-C handler; 0 if none.
pid_t currentChild();

#endif
