// Waits, standing in for a running client. Its one argument names a file
// that it creates once it runs, so that the caller knows when it is listed.
// It ends by itself after two minutes in case nobody stops it.
#include <windows.h>

int main(int argc, char *argv[])
{
    if (argc != 2)
        return 2;
    const HANDLE ready = CreateFileA(argv[1], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                     FILE_ATTRIBUTE_NORMAL, nullptr);
    if (ready == INVALID_HANDLE_VALUE)
        return 1;
    CloseHandle(ready);
    Sleep(120 * 1000);
    return 0;
}
