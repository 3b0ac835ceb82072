#ifndef COMMANDLINE_H
#define COMMANDLINE_H

#include <optional>
#include <string>
#include <vector>

// A Windows command line split into its arguments by the rules of
// CommandLineToArgvW, the program's name first: the name ends at the
// first blank, or, when it begins with a quote, at the next quote, and
// takes no escapes; after it, blanks (space, tab) separate arguments
// outside quotes, 2n backslashes before a quote give n and the quote opens
// or closes a quoted part, 2n+1 give n and a literal quote, backslashes
// elsewhere are kept, and a quote that follows the quote closing a quoted
// part is literal. Plain C++, so that the Windows side needs no Qt.
std::vector<std::wstring> splitWindowsCommandLine(const std::wstring &line);

// The credentials of the client's local API as its LeagueClientUx.exe is
// started with them.
struct UxCredentials
{
    std::wstring port;  // a whole number from 1 to 65535, in decimal
    std::wstring token; // the API password
};

// Takes the values of the whole arguments "--app-port=" and
// "--remoting-auth-token=", the last of each where one is repeated, as the
// client's own parser does. "--riotclient-app-port=" and
// "--riotclient-auth-token=" name the Riot Client's server, not the
// client's, and are never taken. Nothing when either is missing or
// unusable: a port that is not a whole number from 1 to 65535, a token that
// is empty or holds anything but what the client writes in one: ASCII
// letters and digits, '-' and '_'.
std::optional<UxCredentials> uxCredentials(const std::vector<std::wstring> &arguments);

#endif
