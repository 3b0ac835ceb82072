// Prints the id that Windows gives a running program, found by its program
// file: the process id that a client writes into its lockfile, which the
// program checks to tell a running client from a lockfile left behind.
// Exit status 1 when no process of that file runs.
#include <cstdio>

#include <windows.h>

#include "findprocess.h"

int wmain(int argc, wchar_t *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: processid <program file>\n");
        return 2;
    }
    const DWORD pid = findProcessId(argv[1]);
    if (pid == 0) {
        std::fprintf(stderr, "no process of that file runs\n");
        return 1;
    }
    std::printf("%lu\n", pid);
    return 0;
}
