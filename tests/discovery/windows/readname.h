#ifndef READNAME_H
#define READNAME_H

#include "discovery/processsource.h"

// How a command-line read went, as the probes print it.
inline const char *readName(ProcessSource::CommandLineRead read)
{
    switch (read) {
    case ProcessSource::CommandLineRead::Read:
        return "read";
    case ProcessSource::CommandLineRead::Denied:
        return "denied";
    case ProcessSource::CommandLineRead::Failed:
        break;
    }
    return "failed";
}

#endif
