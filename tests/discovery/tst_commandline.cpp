#include <QtTest>

#include "discovery/commandline.h"

// The client's window is started with the API's credentials on its command
// line: Windows' quoting rules split it, and only the client's own pair of
// arguments may be taken from it. The same rules are checked against
// Windows' own splitter under wine (tests/discovery/windows/).
class TestCommandLine : public QObject
{
    Q_OBJECT

private slots:
    void split_data();
    void split();
    void credentials_data();
    void credentials();
    void longLine();
};

namespace {

QStringList split(const QString &line)
{
    QStringList arguments;
    for (const std::wstring &argument : splitWindowsCommandLine(line.toStdWString()))
        arguments.append(QString::fromStdWString(argument));
    return arguments;
}

// The credentials found, as "port token", or "none".
QString credentialsOf(const QStringList &arguments)
{
    std::vector<std::wstring> list;
    for (const QString &argument : arguments)
        list.push_back(argument.toStdWString());
    const std::optional<UxCredentials> found = uxCredentials(list);
    return found ? QString::fromStdWString(found->port) + QLatin1Char(' ') + QString::fromStdWString(found->token)
                 : QStringLiteral("none");
}

const QString ux = QStringLiteral("\"D:\\WeGameApps\\英雄联盟\\LeagueClient\\LeagueClientUx.exe\"");

} // namespace

void TestCommandLine::split_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("arguments");

    QTest::newRow("empty") << QString() << QStringList();
    QTest::newRow("program alone") << QStringLiteral("C:\\x.exe") << QStringList{QStringLiteral("C:\\x.exe")};
    QTest::newRow("blanks between, tabs and runs of them")
        << QStringLiteral("x.exe a\tb   c \t ") << QStringList{"x.exe", "a", "b", "c"};
    QTest::newRow("quoted program with spaces and Chinese, each argument quoted")
        << ux + QStringLiteral(" \"--install-directory=D:\\WeGameApps\\英雄联盟\\LeagueClient\" \"--log-dir=LeagueClient Logs\"")
        << QStringList{QStringLiteral("D:\\WeGameApps\\英雄联盟\\LeagueClient\\LeagueClientUx.exe"),
                       QStringLiteral("--install-directory=D:\\WeGameApps\\英雄联盟\\LeagueClient"),
                       QStringLiteral("--log-dir=LeagueClient Logs")};
    // The program's name takes no escapes: its backslash stays, and the
    // quote ends it.
    QTest::newRow("program name ending in a backslash")
        << QStringLiteral("\"C:\\Games\\\" a") << QStringList{"C:\\Games\\", "a"};
    QTest::newRow("argument right after the quoted program")
        << QStringLiteral("\"x.exe\"--a") << QStringList{"x.exe", "--a"};
    QTest::newRow("unquoted program ends at a blank, its quotes kept")
        << QStringLiteral("C:\\a\"b c") << QStringList{"C:\\a\"b", "c"};
    QTest::newRow("leading blank leaves the program's name empty")
        << QStringLiteral(" x.exe a") << QStringList{"", "x.exe", "a"};
    QTest::newRow("quoted part inside an argument")
        << QStringLiteral("x --dir=\"C:\\Program Files\\Riot\"\\x y")
        << QStringList{"x", "--dir=C:\\Program Files\\Riot\\x", "y"};
    QTest::newRow("backslashes not before a quote are kept")
        << QStringLiteral("x a\\\\b\\ c\\\\") << QStringList{"x", "a\\\\b\\", "c\\\\"};
    QTest::newRow("2n backslashes before a quote give n, and the quote opens")
        << QStringLiteral("x a\\\\\"b c\" d") << QStringList{"x", "a\\b c", "d"};
    QTest::newRow("2n+1 backslashes before a quote give n and a quote")
        << QStringLiteral("x a\\\\\\\"b c") << QStringList{"x", "a\\\"b", "c"};
    QTest::newRow("escaped quote inside a quoted part")
        << QStringLiteral("x \"a \\\"b\\\" c\"") << QStringList{"x", "a \"b\" c"};
    QTest::newRow("folder quoted with its trailing backslash doubled")
        << QStringLiteral("x \"C:\\Riot Games\\\\\" y") << QStringList{"x", "C:\\Riot Games\\", "y"};
    QTest::newRow("folder quoted with a lone trailing backslash runs on")
        << QStringLiteral("x \"C:\\Riot Games\\\" y") << QStringList{"x", "C:\\Riot Games\" y"};
    QTest::newRow("empty quoted arguments")
        << QStringLiteral("x \"\" \"\"") << QStringList{"x", "", ""};
    QTest::newRow("two quotes outside a quoted part give nothing")
        << QStringLiteral("x a\"\"b") << QStringList{"x", "ab"};
    QTest::newRow("two quotes inside a quoted part give a quote and close it")
        << QStringLiteral("x \"a\"\"b c\"") << QStringList{"x", "a\"b", "c"};
    QTest::newRow("three quotes give one")
        << QStringLiteral("x \"\"\"a b") << QStringList{"x", "\"a", "b"};
    QTest::newRow("an open quote runs to the end")
        << QStringLiteral("x \"a b  ") << QStringList{"x", "a b  "};
}

void TestCommandLine::split()
{
    QFETCH(QString, line);
    QFETCH(QStringList, arguments);
    QCOMPARE(::split(line), arguments);
}

void TestCommandLine::credentials_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("found"); // "port token", or "none"

    // As the Chinese servers' client starts its window: the Riot Client's
    // pair comes first, and a search for the text finds it before the
    // client's own.
    const QString tencent = ux
        + QStringLiteral(" \"--riotclient-auth-token=Decoy_Token-1234567890\" \"--riotclient-app-port=51234\""
                         " \"--riotclient-tencent\" \"--no-rads\" \"--disable-self-update\" \"--region=TENCENT\""
                         " \"--locale=zh_CN\" \"--remoting-auth-token=Xn4_k2dQ-7r9vBm1LzQa0w\""
                         " \"--respawn-command=LeagueClient.exe\" \"--respawn-display-name=League of Legends\""
                         " \"--app-port=58731\" \"--install-directory=D:\\WeGameApps\\英雄联盟\\LeagueClient\""
                         " \"--app-name=LeagueClient\" \"--ux-name=LeagueClientUx\" \"--log-dir=LeagueClient Logs\""
                         " \"--app-pid=20920\" \"--no-proxy-server\"");
    QTest::newRow("the client's pair, not the Riot Client's") << tencent
                                                              << QStringLiteral("58731 Xn4_k2dQ-7r9vBm1LzQa0w");
    QTest::newRow("unquoted arguments")
        << QStringLiteral("LeagueClientUx.exe --remoting-auth-token=abc --app-port=2999")
        << QStringLiteral("2999 abc");
    QTest::newRow("the Riot Client's pair alone")
        << QStringLiteral("x --riotclient-auth-token=abc --riotclient-app-port=2999") << QStringLiteral("none");
    QTest::newRow("a repeated argument: the last counts")
        << QStringLiteral("x --app-port=1111 --remoting-auth-token=first --app-port=2222 --remoting-auth-token=last")
        << QStringLiteral("2222 last");
    QTest::newRow("the names are whole arguments")
        << QStringLiteral("x --app-port=3333 \"--log=--app-port=1111\" --xapp-port=2222 --remoting-auth-token=t")
        << QStringLiteral("3333 t");
    QTest::newRow("names compared with their case")
        << QStringLiteral("x --APP-PORT=1111 --remoting-auth-token=t") << QStringLiteral("none");
    QTest::newRow("the program's name is no argument")
        << QStringLiteral("--app-port=1111 --remoting-auth-token=t") << QStringLiteral("none");
    QTest::newRow("no port") << QStringLiteral("x --remoting-auth-token=t") << QStringLiteral("none");
    QTest::newRow("no token") << QStringLiteral("x --app-port=2999") << QStringLiteral("none");
    QTest::newRow("port without a value") << QStringLiteral("x --app-port= --remoting-auth-token=t")
                                          << QStringLiteral("none");
    QTest::newRow("port 0") << QStringLiteral("x --app-port=0 --remoting-auth-token=t") << QStringLiteral("none");
    QTest::newRow("port 1") << QStringLiteral("x --app-port=1 --remoting-auth-token=t") << QStringLiteral("1 t");
    QTest::newRow("port 65535") << QStringLiteral("x --app-port=65535 --remoting-auth-token=t")
                                << QStringLiteral("65535 t");
    QTest::newRow("port 65536") << QStringLiteral("x --app-port=65536 --remoting-auth-token=t")
                                << QStringLiteral("none");
    QTest::newRow("port of twenty digits")
        << QStringLiteral("x --app-port=18446744073709551617 --remoting-auth-token=t") << QStringLiteral("none");
    QTest::newRow("port 12a") << QStringLiteral("x --app-port=12a --remoting-auth-token=t") << QStringLiteral("none");
    QTest::newRow("port with a sign") << QStringLiteral("x --app-port=+80 --remoting-auth-token=t")
                                      << QStringLiteral("none");
    QTest::newRow("port with a blank") << QStringLiteral("x \"--app-port=80 \" --remoting-auth-token=t")
                                       << QStringLiteral("none");
    QTest::newRow("port with leading zeros, written plainly")
        << QStringLiteral("x --app-port=08080 --remoting-auth-token=t") << QStringLiteral("8080 t");
    QTest::newRow("port in full-width digits") << QStringLiteral("x --app-port=８０ --remoting-auth-token=t")
                                               << QStringLiteral("none");
    QTest::newRow("empty token") << QStringLiteral("x --app-port=2999 --remoting-auth-token=")
                                 << QStringLiteral("none");
    QTest::newRow("token with a space") << QStringLiteral("x --app-port=2999 \"--remoting-auth-token=a b\"")
                                        << QStringLiteral("none");
    QTest::newRow("token with a tab") << QStringLiteral("x --app-port=2999 \"--remoting-auth-token=a\tb\"")
                                      << QStringLiteral("none");
    QTest::newRow("token with a control character")
        << QStringLiteral("x --app-port=2999 --remoting-auth-token=a") + QChar(0x1b) + QStringLiteral("b")
        << QStringLiteral("none");
    QTest::newRow("token with a C1 control character")
        << QStringLiteral("x --app-port=2999 --remoting-auth-token=a") + QChar(0x85) + QStringLiteral("b")
        << QStringLiteral("none");
    // Only what the client writes in a token: anything else would be
    // decoded ("%41"), or move the request elsewhere ('#', '/', '@', "x@h:1/")
    // once the token is in a URL. The characters beside each of the
    // allowed ranges are refused too.
    QTest::newRow("token of every allowed kind")
        << QStringLiteral("x --app-port=2999 --remoting-auth-token=AZaz09-_") << QStringLiteral("2999 AZaz09-_");
    const QList<QPair<const char *, QString>> badTokens = {
        {"%41", QStringLiteral("a%41b")},
        {"#", QStringLiteral("a#b")},
        {"/", QStringLiteral("a/b")},
        {"@", QStringLiteral("a@b")},
        {"x@h:1/", QStringLiteral("x@h:1/")},
        {"U+00A0", QStringLiteral("a") + QChar(0x00A0) + QStringLiteral("b")},
        {"U+3000", QStringLiteral("a") + QChar(0x3000) + QStringLiteral("b")},
        {":", QStringLiteral("a:b")},
        {"[", QStringLiteral("a[b")},
        {"`", QStringLiteral("a`b")},
        {"{", QStringLiteral("a{b")},
        {"=", QStringLiteral("a=b")},
        {"a letter outside ASCII", QStringLiteral("abé")},
        {"a full-width letter", QStringLiteral("ab") + QChar(0xFF21)},
    };
    for (const auto &token : badTokens) {
        QTest::addRow("token with %s", token.first)
            << QStringLiteral("x --app-port=2999 \"--remoting-auth-token=%1\"").arg(token.second)
            << QStringLiteral("none");
    }
    QTest::newRow("a bad last token is not made good by an earlier one")
        << QStringLiteral("x --app-port=2999 --remoting-auth-token=good --remoting-auth-token=")
        << QStringLiteral("none");
}

void TestCommandLine::credentials()
{
    QFETCH(QString, line);
    QFETCH(QString, found);
    QCOMPARE(credentialsOf(::split(line)), found);
}

// Windows allows command lines of up to 32,767 characters; a client with
// many arguments comes near. Every character is looked at once.
void TestCommandLine::longLine()
{
    QString line = ux + QStringLiteral(" --remoting-auth-token=tok --app-port=2999");
    QStringList expected{QStringLiteral("D:\\WeGameApps\\英雄联盟\\LeagueClient\\LeagueClientUx.exe"),
                         QStringLiteral("--remoting-auth-token=tok"), QStringLiteral("--app-port=2999")};
    for (int i = 0; line.size() < 32000; ++i) {
        const QString value = QStringLiteral("C:\\Riot Games\\%1\\").arg(i);
        line += QStringLiteral(" \"--path-%1=%2\\\"").arg(i).arg(value);
        expected.append(QStringLiteral("--path-%1=%2").arg(i).arg(value));
    }
    QVERIFY(line.size() >= 32000);
    const QStringList arguments = ::split(line);
    QCOMPARE(arguments.size(), expected.size());
    QCOMPARE(arguments, expected);
    QCOMPARE(credentialsOf(arguments), QStringLiteral("2999 tok"));
}

QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
