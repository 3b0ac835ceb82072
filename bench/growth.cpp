// How the lockfile reader and the summoner decoder grow with their input.
// One size per process, so that the peak memory is this input's alone.
// Prints
//   time <ns>   the one call
//   base <kB>   resident memory just before it, input already made
//   peak <kB>   highest resident memory during it
//   ok <0|1>    whether the call gave the expected fields
//
//   bench-growth lockfile padded|colons <bytes> <folder>
//   bench-growth summoner members|string <bytes>
//
// Shapes: "padded" is a valid lockfile whose first field is long; "colons"
// is nothing but ':' (five fields, the first one all colons), where every
// character is a place where the five groups could split. "members" is the
// summoner document followed by many short members, "string" by one long
// string.

#include <QApplication>
#include <QFile>

#include <cstdio>

#include "api/summonerinfo.h"
#include "discovery/lockfilereader.h"
#include "measure.h"

namespace {

const QByteArray lockfileTail = ":12345:54321:Zx9-pass_word:https";
const QByteArray summonerHead = R"({"displayName":"Bench","summonerId":123,"summonerLevel":30,)"
                                R"("xpSinceLastLevel":100,"xpUntilNextLevel":2000)";

QByteArray lockfileContent(const QString &shape, int size)
{
    if (shape == QLatin1String("colons"))
        return QByteArray(size, ':');
    const QByteArray head = "LeagueClient";
    return head + QByteArray(qMax(0, size - head.size() - lockfileTail.size()), 'x') + lockfileTail;
}

QByteArray summonerReply(const QString &shape, int size)
{
    QByteArray body = summonerHead;
    body.reserve(size);
    if (shape == QLatin1String("string")) {
        const QByteArray open = R"(,"padding":")";
        body += open + QByteArray(qMax(0, size - body.size() - open.size() - 2), 'x') + "\"";
    } else {
        for (int i = 0; body.size() + 20 < size; ++i)
            body += ",\"m" + QByteArray::number(i) + "\":12345";
    }
    body += '}';
    return body;
}

// From here on VmHWM is the peak of what follows, not of the start-up.
void resetPeak()
{
    QFile clearRefs(QStringLiteral("/proc/self/clear_refs"));
    if (clearRefs.open(QIODevice::WriteOnly))
        clearRefs.write("5");
}

template<typename Call>
void measure(Call call)
{
    resetPeak();
    const long base = Measure::statusKb("VmRSS");
    const std::int64_t start = Measure::nowNs();
    const bool ok = call();
    const std::int64_t elapsed = Measure::nowNs() - start;
    std::printf("time %lld\nbase %ld\npeak %ld\nok %d\n", static_cast<long long>(elapsed), base,
                Measure::statusKb("VmHWM"), ok ? 1 : 0);
}

} // namespace

int main(int argc, char *argv[])
{
    // Widgets only for the reader's warning boxes, which valid input never shows.
    QApplication app(argc, argv);
    const QStringList args = QCoreApplication::arguments();
    const QString what = args.value(1);
    const QString shape = args.value(2);
    const int size = args.value(3).toInt();

    if (what == QLatin1String("lockfile") && size > 0) {
        const QString dir = args.value(4);
        QFile file(dir + QStringLiteral("/lockfile"));
        if (!file.open(QIODevice::WriteOnly) || !file.write(lockfileContent(shape, size)))
            return 1;
        file.close();
        LockFileReader reader(nullptr);
        const QString port = shape == QLatin1String("colons") ? QString() : QStringLiteral("54321");
        measure([&] { return reader.readLockFile(dir) && reader.port() == port; });
        QFile::remove(file.fileName());
        return 0;
    }
    if (what == QLatin1String("summoner") && size > 0) {
        const QByteArray body = summonerReply(shape, size);
        measure([&] { return SummonerInfo::fromJson(body).summonerId == 123; });
        return 0;
    }
    std::fputs("usage: bench-growth lockfile padded|colons <bytes> <folder>\n"
               "       bench-growth summoner members|string <bytes>\n", stderr);
    return 2;
}
