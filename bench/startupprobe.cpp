#include "startupprobe.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QFile>
#include <QMainWindow>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTimer>
#include <QWindow>

#include <cstdio>

#include "measure.h"

namespace {

// Long enough for a summoner read against a slow machine; a run that hangs
// ends with an error line instead of stalling the bench.
const int giveUpMs = 30000;
// What the program does by itself once shown (a look for clients, the
// summoner and queue list read) is over well within this.
const int settleMs = 5000;
// Between the end of the idle seconds and the window's close.
const int closeAfterIdleMs = 500;

void printLine(const char *what)
{
    std::printf("%s %lld %ld %ld %ld %ld\n", what, static_cast<long long>(Measure::nowNs()),
                Measure::statusKb("VmHWM"), Measure::statusKb("VmRSS"),
                Measure::statusKb("RssAnon"), Measure::statusKb("RssFile"));
    std::fflush(stdout);
}

// The libraries of an OpenGL stack mapped into this process: Qt's GL
// integration plugins and Mesa's drivers with what they pull in (LLVM).
// libGL.so itself is left out: Qt Gui links that small dispatcher, so every
// Qt window maps it whether or not it draws with OpenGL.
QByteArray openGlLibraries()
{
    static const char *const markers[] = {"glintegration", "_dri.so", "libLLVM", "libGLX_mesa",
                                          "libEGL_mesa", "libglapi", "libgallium"};
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return "unknown";
    QList<QByteArray> found;
    for (const QByteArray &line : maps.readAll().split('\n')) {
        if (!line.contains('/'))
            continue; // anonymous memory, the heap, the stack
        const QByteArray name = line.mid(line.lastIndexOf('/') + 1);
        for (const char *marker : markers) {
            if (name.contains(marker) && !found.contains(name))
                found.append(name);
        }
    }
    return found.isEmpty() ? QByteArray("none") : found.join(' ');
}

// The lines the program writes to its log while they are counted: it logs
// every answer of the client, every event and every change of the stream.
QtMessageHandler previousHandler = nullptr;
bool countingLog = false;
int loggedLines = 0;

void countLogLine(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    if (countingLog)
        ++loggedLines;
    if (previousHandler)
        previousHandler(type, context, message);
}

} // namespace

StartupProbe::StartupProbe(QObject *parent)
    : QObject(parent)
{
    qApp->installEventFilter(this);
    giveUp.setSingleShot(true);
    connect(&giveUp, &QTimer::timeout, this, [] {
        std::puts("error the main window did not come up, or no answer came");
        std::fflush(stdout);
        QCoreApplication::exit(3);
    });
    giveUp.start(giveUpMs);
}

bool StartupProbe::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto *widget = static_cast<QWidget *>(watched);
        if (qobject_cast<QDialog *>(widget))
            answerSoon(widget);
        else if (auto *mainWindow = qobject_cast<QMainWindow *>(widget); mainWindow && !window) {
            window = mainWindow;
            if (const QString client = qEnvironmentVariable("VANTOREL_BENCH_CLIENT"); !client.isEmpty())
                chooseClient(client);
        }
    }
    // The widget paints its first frame while this expose event is handled;
    // the zero timer runs once that is done.
    if (event->type() == QEvent::Expose && !shown && window && watched == window->windowHandle()) {
        shown = true;
        QTimer::singleShot(0, this, &StartupProbe::onShown);
    }
    return false;
}

// The window lists the running clients as it is built, and begins to follow
// the one chosen at its first frame: chosen now, it is the only one the
// window reads, whichever other clients this machine runs.
void StartupProbe::chooseClient(const QString &exePath)
{
    auto *paths = window->findChild<QComboBox *>(QStringLiteral("cbox_paths"));
    const int index = paths ? paths->findText(exePath) : -1;
    if (index < 0) {
        std::puts("error the client to follow is not in the window's list");
        std::fflush(stdout);
        QCoreApplication::exit(3);
        return;
    }
    paths->setCurrentIndex(index);
}

// Pressed from the box's own event loop, once it is running.
void StartupProbe::answerSoon(QWidget *dialog)
{
    QPointer<QWidget> box(dialog);
    QTimer::singleShot(0, this, [box] {
        if (!box)
            return;
        if (auto *messageBox = qobject_cast<QMessageBox *>(box.data());
            messageBox && !messageBox->buttons().isEmpty())
            messageBox->buttons().first()->click();
        else if (auto *other = qobject_cast<QDialog *>(box.data()))
            other->reject();
    });
}

void StartupProbe::onShown()
{
    printLine("shown");
    std::printf("size %d %d\nopengl %s\n", window->width(), window->height(), openGlLibraries().constData());
    std::fflush(stdout);
    if (const int idleSeconds = qEnvironmentVariableIntValue("VANTOREL_BENCH_IDLE"); idleSeconds > 0)
        idle(idleSeconds);
    else if (qEnvironmentVariableIntValue("VANTOREL_BENCH_READ") == 1)
        readSummoner();
    else
        finish();
}

void StartupProbe::readSummoner()
{
    auto *result = window->findChild<QPlainTextEdit *>(QStringLiteral("textEdit_result"));
    auto *button = window->findChild<QAbstractButton *>(QStringLiteral("btn_getSummonerInfo"));
    if (!result || !button) {
        std::puts("error no summoner button in this window");
        std::fflush(stdout);
        QCoreApplication::exit(3);
        return;
    }
    connect(result, &QPlainTextEdit::textChanged, this, &StartupProbe::onResult);
    button->click();
}

void StartupProbe::onResult()
{
    if (resultSeen)
        return;
    resultSeen = true;
    printLine("read");
    QTimer::singleShot(0, this, &StartupProbe::finish);
}

void StartupProbe::idle(int seconds)
{
    giveUp.start(settleMs + seconds * 1000 + giveUpMs);
    QTimer::singleShot(settleMs, this, [this, seconds] { idleFor(seconds); });
}

void StartupProbe::idleFor(int seconds)
{
    // Whatever the window shows of an answer changes when it reads its
    // client again.
    auto *result = window->findChild<QPlainTextEdit *>(QStringLiteral("textEdit_result"));
    const bool shown = result && !result->document()->isEmpty();
    if (result)
        connect(result, &QPlainTextEdit::textChanged, this, [this] { ++resultChanges; });
    const std::int64_t wallStart = Measure::nowNs();
    std::printf("settled %lld\n", static_cast<long long>(wallStart));
    std::fflush(stdout);
    previousHandler = qInstallMessageHandler(countLogLine);
    countingLog = true;
    const std::int64_t cpuStart = Measure::cpuNs();
    QTimer::singleShot(seconds * 1000, Qt::PreciseTimer, this, [this, cpuStart, wallStart, result, shown] {
        const std::int64_t cpu = Measure::cpuNs() - cpuStart;
        const std::int64_t wall = Measure::nowNs() - wallStart;
        countingLog = false;
        std::printf("idle %lld %lld\nlogged %d\n", static_cast<long long>(cpu), static_cast<long long>(wall),
                    loggedLines);
        if (result)
            std::printf("result %d %d\n", shown ? 1 : 0, resultChanges);
        std::fflush(stdout);
        // The runner reads the client's record as these lines come: the
        // window, and the event stream with it, closes a moment later, so
        // that the record shows its close frame after the minute.
        QTimer::singleShot(closeAfterIdleMs, this, &StartupProbe::finish);
    });
}

void StartupProbe::finish()
{
    window->close();
}

static void startStartupProbe()
{
    new StartupProbe(QCoreApplication::instance());
}
Q_COREAPP_STARTUP_FUNCTION(startStartupProbe)
