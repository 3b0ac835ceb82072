// Splits command lines both with splitWindowsCommandLine and with shell32's
// CommandLineToArgvW, the system's own, and prints each line on which they
// differ with both answers. Exits 1 when any differ, 2 when the system's
// call fails. Wine's CommandLineToArgvW follows Windows' rules, quirks
// included, so this holds our splitting to them without a Windows machine.
//
// The empty line is left out: for it CommandLineToArgvW gives the path of
// the program that calls it, where a line read from another process has
// nothing to split.
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <vector>

#include <windows.h>
// After windows.h, which it needs.
#include <shellapi.h>

#include "discovery/commandline.h"
#include "tests/windows/probes/utf8.h"

namespace {

struct Line
{
    const char *what;
    std::wstring text;
};

// Written out, each for a rule or a shape the client's lines take.
std::vector<Line> writtenLines()
{
    return {
        // The program's name.
        {"quoted name with spaces and Chinese",
         LR"("C:\Program Files\腾讯游戏\英雄联盟\LeagueClient\LeagueClientUx.exe" --app-port=50123)"},
        {"unquoted name", LR"(D:\WeGameApps\英雄联盟\LeagueClient\LeagueClientUx.exe --app-port=1)"},
        {"name alone, quoted", LR"("C:\Program Files\x.exe")"},
        {"name alone, unquoted", LR"(x.exe)"},
        {"name without its closing quote", LR"("C:\Program Files\x.exe --app-port=1)"},
        {"name takes no escapes", LR"("C:\odd folder\" --a=1)"},
        {"name with quotes in it, unquoted", LR"(C:\a"b c"d.exe e)"},
        {"argument right after the quoted name", LR"("C:\League of Legends\LeagueClientUx.exe"--app-port=50123 x)"},
        {"quoted name then a quoted argument at once", LR"("C:\x y\a.exe""--b=c d" e)"},
        {"empty quoted name", LR"("" a b)"},
        {"leading spaces", LR"(   x.exe --app-port=1)"},
        {"leading tab", L"\tx.exe --app-port=1"},
        {"trailing blanks", L"x.exe a b  \t "},

        // Arguments quoted whole, as the client's launcher writes them.
        {"quoted whole with a Chinese folder",
         LR"("D:\英雄联盟\LeagueClient\LeagueClientUx.exe" "--install-directory=D:\英雄联盟\LeagueClient" "--remoting-auth-token=Zx-9_q")"},
        {"quoted whole with a space",
         LR"(x.exe "--install-directory=C:\Program Files\Riot Games\League of Legends" --app-port=50123)"},
        {"quoted in the middle", LR"(x.exe --install-directory="C:\Program Files\Riot Games" next)"},
        {"several quoted parts in one argument", LR"(x.exe a"b c"d"e f"g h)"},
        {"unterminated quoted part", LR"(x.exe "a b c)"},

        // Backslashes.
        {"backslashes before no quote stay", LR"(x.exe C:\a\\b\\\c\ d\\)"},
        {"two backslashes and a quote", LR"(x.exe a\\"b c" d)"},
        {"one backslash and a quote", LR"(x.exe a\"b c)"},
        {"three backslashes and a quote", LR"(x.exe a\\\"b c)"},
        {"four backslashes and a quote", LR"(x.exe a\\\\"b c" d)"},
        {"five backslashes and a quote", LR"(x.exe a\\\\\"b c)"},
        {"trailing backslash inside quotes", LR"(x.exe "C:\Program Files\" next "last")"},
        {"doubled trailing backslash inside quotes", LR"(x.exe "C:\Program Files\\" next)"},
        {"escaped quote inside a quoted part", LR"(x.exe "a \"quoted\" word" b)"},
        {"backslash at the very end", LR"(x.exe a\)"},
        {"backslash and quote at the very end", LR"(x.exe a\")"},

        // Runs of quotes.
        {"doubled quote inside a quoted part", LR"(x.exe "a""b" c)"},
        {"doubled quote outside quotes", LR"(x.exe a""b c)"},
        {"three quotes", LR"(x.exe """ a)"},
        {"three quotes alone at the end", LR"(x.exe """)"},
        {"four quotes", LR"(x.exe """" a)"},
        {"five quotes", LR"(x.exe """"" a)"},
        {"six quotes", LR"(x.exe """""" a)"},
        {"seven quotes inside an argument", LR"(x.exe a"""""""b c)"},
        {"three quotes inside a quoted part", LR"(x.exe "a"""b" c)"},
        {"quote after a closing one, then blank", LR"(x.exe "a"" b)"},
        {"escaped quote before a run", LR"(x.exe a\"""b c)"},

        // Empty arguments.
        {"empty quoted arguments", LR"(x.exe "" "" a)"},
        {"empty quoted argument last", LR"(x.exe a "")"},
        {"empty quoted argument between blanks", L"x.exe a\t\"\"\tb"},

        // Tabs.
        {"tabs between arguments", L"x.exe\ta\t\tb c"},
        {"tab inside quotes", L"x.exe \"a\tb\" c"},
        {"tab ends the unquoted name", L"x.exe\t--app-port=1"},
        {"tab in the quoted name", L"\"C:\\a\tb\\x.exe\" c"},

        // Other characters pass as they are.
        {"non-BMP characters", L"x.exe \U0001F600 \"a \U00020000 b\""},
        {"a client's whole line, decoys first",
         LR"("D:\WeGameApps\英雄联盟\LeagueClient\LeagueClientUx.exe" "--riotclient-auth-token=decoy-Tq8" "--riotclient-app-port=51000" "--no-rads" "--disable-self-update" "--region=TENCENT" "--locale=zh_CN" "--t.lcdshost=hn1-k8s-feapp.lol.qq.com" "--install-directory=D:\WeGameApps\英雄联盟\LeagueClient" "--remoting-auth-token=Ab3_dE-f9" "--app-port=50123" "--app-pid=4312" "--rga-lite")"},
    };
}

// A line of about 32,000 characters, near the system's longest, of
// arguments that each need one of the rules.
Line longLine()
{
    static const wchar_t *const pieces[] = {
        LR"("--install-directory=D:\英雄联盟\LeagueClient")", LR"(a\\\"b)", LR"("x""y")",
        L"\t", LR"("")", LR"("C:\dir\\")", LR"(k\"""v)", LR"(plain)",
        LR"("a \"b\" c")", LR"(\\\\)",
    };
    Line line{"a line of about 32,000 characters",
              LR"("C:\Program Files (x86)\英雄联盟\LeagueClient\LeagueClientUx.exe")"};
    for (std::size_t i = 0; line.text.size() < 32000; ++i)
        line.text += L" --n" + std::to_wstring(i) + L"=" + pieces[i % (sizeof(pieces) / sizeof(*pieces))];
    return line;
}

// Lines drawn from the characters the rules are about, so that their
// combinations that nobody thought of are met too. The same every run.
std::vector<Line> drawnLines()
{
    static const wchar_t alphabet[] = {L'a', L' ', L'\t', L'"', L'\\', L'英'};
    std::mt19937 random(20240611);
    std::vector<Line> lines;
    for (int n = 0; n < 20000; ++n) {
        std::wstring text(1 + random() % 24, L'a');
        for (wchar_t &c : text)
            c = alphabet[random() % (sizeof(alphabet) / sizeof(*alphabet))];
        lines.push_back({"drawn", text});
    }
    return lines;
}

std::vector<std::wstring> systemSplit(const std::wstring &line, bool &failed)
{
    int count = 0;
    wchar_t **arguments = CommandLineToArgvW(line.c_str(), &count);
    std::vector<std::wstring> split;
    failed = arguments == nullptr;
    if (failed)
        return split;
    split.assign(arguments, arguments + count);
    LocalFree(arguments);
    return split;
}

void printArguments(const char *label, const std::vector<std::wstring> &arguments)
{
    std::printf("  %s (%zu):", label, arguments.size());
    for (const std::wstring &argument : arguments)
        std::printf(" [%s]", utf8(argument).c_str());
    std::printf("\n");
}

} // namespace

int main()
{
    std::vector<Line> lines = writtenLines();
    lines.push_back(longLine());
    const std::vector<Line> drawn = drawnLines();
    lines.insert(lines.end(), drawn.begin(), drawn.end());

    std::size_t differing = 0;
    std::size_t longest = 0;
    for (const Line &line : lines) {
        longest = line.text.size() > longest ? line.text.size() : longest;
        bool failed = false;
        const std::vector<std::wstring> theirs = systemSplit(line.text, failed);
        if (failed) {
            std::printf("CommandLineToArgvW failed (%s): %s\n", line.what, utf8(line.text).c_str());
            return 2;
        }
        const std::vector<std::wstring> ours = splitWindowsCommandLine(line.text);
        if (ours == theirs)
            continue;
        ++differing;
        std::printf("differs (%s): %s\n", line.what, utf8(line.text).c_str());
        printArguments("ours", ours);
        printArguments("system", theirs);
    }
    std::printf("lines: %zu, longest: %zu characters, differing: %zu\n", lines.size(), longest,
                differing);
    return differing == 0 ? 0 : 1;
}
