#pragma once

// A virtual X display (Xvfb) of a test's own, the programs a test starts on it, and the X tools
// that look at its windows. Every program started through it is killed when the test ends,
// last started first, the server last: on every path, passed, failed or skipped.
//
// The display may be slow (a loaded machine): waits poll a state to a deadline, and every tool
// run is bounded, so that one stuck call cannot outlast a wait. A failed test is told what the
// display held at its end: each program started with its state and its error output, the
// windows, and the last tool calls with their times.

#include <QElapsedTimer>
#include <QImage>
#include <QProcess>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace kxtest {

constexpr int kDisplayWaitMs = 20000; // how long to wait for a program to come up or answer
constexpr int kToolWaitMs = 10000;    // a tool run taking longer is stuck: it is killed

class VirtualDisplayTest : public ::testing::Test
{
protected:
    // Starts the server; skips the test where there is no Xvfb.
    void SetUp() override;
    void TearDown() override;

    // Skips the test (returns false) where `name` is not installed; else stores its path.
    bool need(const QString &name, QString *path);

    // Starts a program on the display, in `folder` when one is given. Its error output is kept
    // for the failure report.
    QProcess *start(const QString &program, const QStringList &arguments,
                    const QString &folder = QString());
    // Runs a program to its end, at most `ms`, and returns what it printed.
    QString output(const QString &program, const QStringList &arguments, int ms = kToolWaitMs);
    // Starts the notification area (trayer) at the bottom right, as wide as its icons; skips the
    // test where it is not installed.
    QProcess *startNotificationArea();
    // Starts a window manager (openbox), as every desktop has one, and waits until it manages
    // the display; false when the test was skipped (not installed) or the manager did not come.
    bool startWindowManager();

    // Reads a program's lines until one satisfies `enough` or the wait is over.
    static QStringList readLines(QProcess *p, QStringList &pending,
                                 const std::function<bool(const QStringList &)> &enough);

    // Polls `done` until it holds or `ms` have passed; true when it held.
    static bool waitUntil(const std::function<bool()> &done, int ms = kDisplayWaitMs);

    // The windows a name search with xdotool finds (a regular expression), visible ones only
    // when `visible`; an empty list without xdotool.
    QStringList windows(const QString &name, bool visible);
    // One value ("X", "WIDTH", ...) of a window's geometry as xdotool reports it; -1 when the
    // window or the value is not there.
    int geometry(const QString &window, const char *value);
    // Gives the window the keyboard (no window manager does it here) and waits until the server
    // says it has it, asking again while it has not; false when it never took it.
    bool focus(const QString &window);
    // What the screen shows now, read from the server's framebuffer; a null image when it
    // cannot be read.
    QImage screen() const;

    // A line for the failure report.
    void note(const QString &line);
    // What the display held: the programs, the windows, the last tool calls.
    std::string report();

    QProcessEnvironment mEnv;
    QString mXdotool;

private:
    struct Started
    {
        std::unique_ptr<QProcess> process;
        QString command;
        QString errorFile;
    };
    std::vector<Started> mProcesses;
    QTemporaryDir mFramebuffer; // the server keeps its screen here, as an XWD file
    QTemporaryDir mLogs;        // the error output of each program started
    QElapsedTimer mClock;       // since the test began, for the notes
    std::deque<QString> mFirstNotes;
    std::deque<QString> mNotes; // the last ones only
    int mNotesDropped = 0;
};

} // namespace kxtest
