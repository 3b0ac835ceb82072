/*
 * Reads the monotonic clock, this process's CPU time and its status fields from the kernel,
 * keeping no state between calls.
 */
#include "measure.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include <sys/resource.h>

namespace Measure {

std::int64_t nowNs()
{
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t(now.tv_sec) * 1000000000 + now.tv_nsec;
}

std::int64_t cpuNs()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto ns = [](const timeval &time) { return std::int64_t(time.tv_sec) * 1000000000 + time.tv_usec * 1000; };
    return ns(usage.ru_utime) + ns(usage.ru_stime);
}

long statusKb(const char *field)
{
    std::FILE *status = std::fopen("/proc/self/status", "r");
    if (!status)
        return -1;
    const std::size_t length = std::strlen(field);
    char line[256];
    long kb = -1;
    while (std::fgets(line, sizeof line, status)) {
        // The colon check keeps a field from matching a longer name that merely starts with it.
        if (std::strncmp(line, field, length) == 0 && line[length] == ':') {
            // strtol() skips the blanks after the colon and stops at the unit, so "VmRSS:  2048
            // kB" gives 2048.
            kb = std::strtol(line + length + 1, nullptr, 10);
            break;
        }
    }
    std::fclose(status);
    return kb;
}

} // namespace Measure
