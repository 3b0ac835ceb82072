#ifndef STARTUPPROBE_H
#define STARTUPPROBE_H

#include <QObject>
#include <QPointer>
#include <QTimer>

class QMainWindow;

// Linked into each program whose start-up the bench measures, the product's
// copy and the bare Qt window alike, and started when the application object
// is built. It answers every modal box at once, as a user who knows it by
// heart, and prints one line to standard output when the main window's first
// frame is up:
//   shown <CLOCK_MONOTONIC ns> <VmHWM kB> <VmRSS kB> <RssAnon kB> <RssFile kB>
//   size <width> <height>            the main window's, for the bare peer
//   opengl <libraries>               OpenGL libraries mapped at that moment
// With VANTOREL_BENCH_READ=1 it then presses "btn_getSummonerInfo", waits for
// the answer in "textEdit_result" and prints
//   read <ns> <VmHWM kB> <VmRSS kB> <RssAnon kB> <RssFile kB>
// before it closes the window, which ends the program.
// With VANTOREL_BENCH_CLIENT=<path> it chooses the client of that path in
// the window's list ("cbox_paths") as the window is shown, before it begins
// to follow one.
// With VANTOREL_BENCH_IDLE=<seconds> it instead leaves the program alone
// for five seconds after the first frame, so that what it does by itself
// at start is done, then for that many seconds more, and prints
//   settled <CLOCK_MONOTONIC ns>   as those seconds begin
//   idle <CPU ns> <wall ns>        the CPU time of the whole process over
//                                  them (user and system, all threads:
//                                  getrusage) and the time they took
//   logged <lines>                 lines the program wrote to its log in
//                                  them: it logs every answer of the
//                                  client, event and change of the stream
//   result <shown> <changes>       in a window with "textEdit_result":
//                                  whether it held an answer as they began
//                                  (1 or 0), and how often it changed in them
// and closes the window half a second later.
class StartupProbe : public QObject
{
    Q_OBJECT

public:
    explicit StartupProbe(QObject *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void chooseClient(const QString &exePath);
    void answerSoon(QWidget *dialog);
    void onShown();
    void readSummoner();
    void onResult();
    void idle(int seconds);
    void idleFor(int seconds);
    void finish();

    QPointer<QMainWindow> window;
    QTimer giveUp;
    bool shown = false;
    bool resultSeen = false;
    int resultChanges = 0;
};

#endif
