// Waits, standing in for a running client. Its first argument names a file
// that it creates once it runs, so that the caller knows when it is listed;
// the file holds the command line as the program itself was given it
// (GetCommandLineW, in UTF-8), for the caller to compare with what others
// read of it. Further arguments are for those others and are not looked at.
// It ends by itself after two minutes in case nobody stops it.
#include <string>

#include <windows.h>

int main(int argc, char *argv[])
{
    if (argc < 2)
        return 2;
    const wchar_t *line = GetCommandLineW();
    const int size = WideCharToMultiByte(CP_UTF8, 0, line, -1, nullptr, 0, nullptr, nullptr);
    if (size <= 0)
        return 1;
    std::string text(std::size_t(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, line, -1, &text[0], size, nullptr, nullptr);
    text.pop_back(); // the terminator

    // Written whole under another name first, so that the file is never
    // seen half written; the name begins differently, so that a caller
    // that looks for the marker's beginning does not see it either.
    const std::string marker = argv[1];
    const std::size_t nameStart = marker.find_last_of("\\/:") + 1; // 0 when no folder
    const std::string partial = marker.substr(0, nameStart) + "writing-" + marker.substr(nameStart);
    const HANDLE file = CreateFileA(partial.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                    FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE)
        return 1;
    DWORD written = 0;
    const BOOL wrote = WriteFile(file, text.data(), DWORD(text.size()), &written, nullptr);
    CloseHandle(file);
    if (!wrote || written != text.size() || !MoveFileA(partial.c_str(), marker.c_str()))
        return 1;
    Sleep(120 * 1000);
    return 0;
}
