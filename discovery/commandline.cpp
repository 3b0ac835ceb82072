#include "discovery/commandline.h"

#include <algorithm>

namespace {

bool isBlank(wchar_t c)
{
    return c == L' ' || c == L'\t';
}

bool startsWith(const std::wstring &text, const std::wstring &prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

// A port as the client's URL takes it: digits alone, 1 to 65535. Written
// back in plain decimal, so that leading zeros never reach the URL.
std::optional<std::wstring> portNumber(const std::wstring &text)
{
    if (text.empty())
        return std::nullopt;
    unsigned long value = 0;
    for (const wchar_t c : text) {
        if (c < L'0' || c > L'9')
            return std::nullopt;
        value = value * 10 + static_cast<unsigned long>(c - L'0');
        if (value > 65535)
            return std::nullopt;
    }
    if (value == 0)
        return std::nullopt;
    return std::to_wstring(value);
}

// The characters of the client's tokens (base64url). Anything else would
// be taken apart or decoded on its way into a URL or a header: '%', '#',
// '/', '@', ':' and blanks of every kind.
bool isTokenCharacter(wchar_t c)
{
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || (c >= L'0' && c <= L'9') || c == L'-'
        || c == L'_';
}

bool isUsableToken(const std::wstring &token)
{
    return !token.empty() && std::all_of(token.begin(), token.end(), isTokenCharacter);
}

} // namespace

std::vector<std::wstring> splitWindowsCommandLine(const std::wstring &line)
{
    std::vector<std::wstring> arguments;
    if (line.empty())
        return arguments;
    std::size_t i = 0;
    const std::size_t end = line.size();

    // The program's name: no escapes, so that a folder ending in a
    // backslash keeps it.
    std::wstring name;
    if (line[0] == L'"') {
        for (++i; i < end && line[i] != L'"'; ++i)
            name += line[i];
        if (i < end)
            ++i; // the closing quote; the next argument may follow at once
    } else {
        for (; i < end && !isBlank(line[i]); ++i)
            name += line[i];
    }
    arguments.push_back(name);

    while (i < end && isBlank(line[i]))
        ++i;
    if (i == end)
        return arguments;

    std::wstring current;
    std::size_t backslashes = 0; // right before the current character
    // 1 inside a quoted part. It counts the quotes of a run: the one that
    // closes a part and a second right after it leave the part closed, a
    // third gives a literal quote.
    int quotes = 0;
    while (i < end) {
        const wchar_t c = line[i];
        if (isBlank(c) && quotes == 0) {
            arguments.push_back(current);
            current.clear();
            backslashes = 0;
            while (i < end && isBlank(line[i]))
                ++i;
            if (i == end)
                return arguments;
            continue;
        }
        ++i;
        if (c == L'\\') {
            current += c;
            ++backslashes;
            continue;
        }
        if (c != L'"') {
            current += c;
            backslashes = 0;
            continue;
        }
        if (backslashes % 2 == 0) {
            // Half the backslashes stay; the quote opens or closes a part.
            current.erase(current.size() - backslashes / 2);
            ++quotes;
        } else {
            // Half of them stay, and the last one makes the quote literal.
            current.erase(current.size() - backslashes / 2 - 1);
            current += L'"';
        }
        backslashes = 0;
        for (; i < end && line[i] == L'"'; ++i) {
            if (++quotes == 3) {
                current += L'"';
                quotes = 0;
            }
        }
        if (quotes == 2)
            quotes = 0;
    }
    arguments.push_back(current);
    return arguments;
}

std::optional<UxCredentials> uxCredentials(const std::vector<std::wstring> &arguments)
{
    static const std::wstring portArgument = L"--app-port=";
    static const std::wstring tokenArgument = L"--remoting-auth-token=";
    const std::wstring *port = nullptr;
    const std::wstring *token = nullptr;
    // The program's name is no argument; a later one of a name replaces an
    // earlier one.
    for (std::size_t i = 1; i < arguments.size(); ++i) {
        if (startsWith(arguments[i], portArgument))
            port = &arguments[i];
        else if (startsWith(arguments[i], tokenArgument))
            token = &arguments[i];
    }
    if (!port || !token)
        return std::nullopt;
    const std::optional<std::wstring> portValue = portNumber(port->substr(portArgument.size()));
    std::wstring tokenValue = token->substr(tokenArgument.size());
    if (!portValue || !isUsableToken(tokenValue))
        return std::nullopt;
    return UxCredentials{*portValue, std::move(tokenValue)};
}
