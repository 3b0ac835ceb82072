#ifndef UTF8_H
#define UTF8_H

#include <cstdio>
#include <string>

#include <windows.h>

// Text from Windows in UTF-8, whatever the console's code page: the tests
// that read what these programs print run on Linux.
inline std::string utf8(const std::wstring &text)
{
    std::string converted;
    if (!text.empty()) {
        const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), nullptr, 0,
                                             nullptr, nullptr);
        converted.resize(std::size_t(size));
        WideCharToMultiByte(CP_UTF8, 0, text.data(), int(text.size()), &converted[0], size, nullptr,
                            nullptr);
    }
    return converted;
}

// One "key=value" line, as the probes print what they read.
inline void printValue(const char *key, const std::wstring &value)
{
    std::printf("%s=%s\n", key, utf8(value).c_str());
}

#endif
