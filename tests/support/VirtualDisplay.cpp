/*
 * A Google Test fixture that gives each test its own Xvfb server, starts programs on that display,
 * runs X tools against it with bounded waits, and reads the screen back from the server's XWD
 * framebuffer file. SetUp starts the server first and fills mEnv with its display, so start and
 * output are meant for use after it. Each start and tool call is written to a timestamped note. On
 * failure, TearDown prints report() before stopping every started program in reverse order, with
 * the server ending last. The report combines process states, error-output tails, the windows
 * found and the notes.
 */
#include "support/VirtualDisplay.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <QtEndian>

#include <iostream>
#include <iterator>

namespace kxtest {

namespace {

// Half of this (30) goes to the first notes, which are kept for the whole test. The other 60 bound
// the most recent notes, so a report holds at most 90 step lines plus a count of the dropped ones.
constexpr std::size_t kNotesKept = 60;
constexpr qint64 kErrorTailBytes = 4000; // of each program's error output, in the report

// Builds only the readable form of a call, for notes and the report; it is never run. The program
// is cut to its file name, and empty arguments or ones with spaces are quoted, so
// "/usr/bin/xdotool" with {"search", "--name", ""} becomes `xdotool search --name ""`.
QString commandLine(const QString &program, const QStringList &arguments)
{
    QStringList words{QFileInfo(program).fileName()};
    for (const QString &a : arguments)
        words << (a.contains(QLatin1Char(' ')) || a.isEmpty() ? QLatin1Char('"') + a + QLatin1Char('"')
                                                               : a);
    return words.join(QLatin1Char(' '));
}

// Gives an empty string for a file that cannot be opened, such as when no error file was set.
// Otherwise it returns at most the last 4000 bytes, trimmed.
QString tail(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return QString();
    if (f.size() > kErrorTailBytes)
        f.seek(f.size() - kErrorTailBytes);
    return QString::fromLocal8Bit(f.readAll()).trimmed();
}

} // namespace

void VirtualDisplayTest::SetUp()
{
    // Started before the server, so note times count from the start of the test, server start-up
    // included.
    mClock.start();
    QString xvfb;
    if (!need(QStringLiteral("Xvfb"), &xvfb))
        return;
    // Xvfb picks a free display itself and writes its number to the given descriptor. Without
    // -noreset the server starts itself over whenever its last client leaves, and a program
    // connecting meanwhile finds no display: each xdotool run is such a last client, while the
    // program under test is still loading.
    QProcess *server = start(xvfb, {"-displayfd", "1", "-noreset", "-screen", "0", "1024x768x24",
                                    "-nolisten", "tcp", "-fbdir", mFramebuffer.path()});
    // The display number may arrive in pieces; the trailing newline marks it as complete.
    QString number;
    const QDeadlineTimer deadline(kDisplayWaitMs);
    while (!number.endsWith(QLatin1Char('\n')) && !deadline.hasExpired() &&
           server->state() == QProcess::Running)
        if (server->waitForReadyRead(200))
            number += QString::fromLocal8Bit(server->readAllStandardOutput());
    // A fatal failure in SetUp keeps the test body from running, while TearDown still runs and
    // stops the server.
    ASSERT_TRUE(number.endsWith(QLatin1Char('\n')))
        << "the virtual X server did not start\n" << report();
    // Filled only now: the server was started while mEnv was still empty, so start() left it with
    // the inherited environment.
    mEnv = QProcessEnvironment::systemEnvironment();
    // For example, "5\n" from the server gives DISPLAY=":5".
    mEnv.insert(QStringLiteral("DISPLAY"), QLatin1Char(':') + number.trimmed());
    mEnv.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    // Keeps Qt programs on this X display even when the tests run inside a Wayland session.
    mEnv.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // May stay empty; windows() and geometry() then answer with nothing, and report() skips its
    // xdotool section.
    mXdotool = QStandardPaths::findExecutable(QStringLiteral("xdotool"));
}

void VirtualDisplayTest::TearDown()
{
    // Read before anything is killed: what was running and shown when the test failed.
    if (HasFailure())
        std::cerr << "\nWhat the virtual display held at the end of the failed test:\n"
                  << report() << std::flush;
    // Walks from the last program started to the first.
    for (auto it = mProcesses.rbegin(); it != mProcesses.rend(); ++it) {
        QProcess &p = *it->process;
        if (p.state() == QProcess::NotRunning)
            continue;
        // The server is asked to end, so that it takes its lock file and sockets with it: one
        // killed leaves them behind, and two servers starting at once (two test runs side by
        // side) can both take the stale lock's display for their own.
        if (it == std::prev(mProcesses.rend())) {
            // std::prev(rend()) is the first entry, the server started in SetUp. It gets 5 s to
            // end on a terminate request and is killed only if it has not ended by then.
            p.terminate();
            if (p.waitForFinished(5000))
                continue;
        }
        // Every other program is killed outright, with up to 5 s to wait for each.
        p.kill();
        p.waitForFinished(5000);
    }
    // Destroys the QProcess objects, which invalidates every pointer that start() handed out.
    mProcesses.clear();
}

// GTEST_SKIP expands to a return statement, so it only compiles in a void function. The lambda
// supplies one, which lets need go on and return false.
bool VirtualDisplayTest::need(const QString &name, QString *path)
{
    *path = QStandardPaths::findExecutable(name);
    if (!path->isEmpty())
        return true;
    // The skip marks the test; its caller returns on false.
    [&name] { GTEST_SKIP() << name.toStdString() << " is not installed on this system"; }();
    return false;
}

// The QProcess is owned by mProcesses through a unique_ptr. Moving that pointer into the vector
// leaves the object where it is, so the returned pointer stays valid until TearDown.
QProcess *VirtualDisplayTest::start(const QString &program, const QStringList &arguments,
                                    const QString &folder)
{
    Started started;
    started.process = std::make_unique<QProcess>();
    started.command = commandLine(program, arguments);
    // Where the log folder could not be made, standard error is not redirected and the report
    // shows no error output for this program.
    if (mLogs.isValid()) {
        // The index in mProcesses keeps runs of the same program apart, for example "0-Xvfb.err",
        // "1-openbox.err".
        started.errorFile = mLogs.filePath(QStringLiteral("%1-%2.err")
                                               .arg(mProcesses.size())
                                               .arg(QFileInfo(program).fileName()));
        started.process->setStandardErrorFile(started.errorFile);
    }
    QProcess *process = started.process.get();
    // mEnv is empty only while SetUp starts the server.
    if (!mEnv.isEmpty())
        process->setProcessEnvironment(mEnv);
    if (!folder.isEmpty())
        process->setWorkingDirectory(folder);
    note(QStringLiteral("start ") + started.command);
    process->start(program, arguments);
    // EXPECT rather than ASSERT, so the process is still recorded and TearDown and the report see
    // it.
    EXPECT_TRUE(process->waitForStarted(kDisplayWaitMs)) << program.toStdString();
    mProcesses.push_back(std::move(started));
    return process;
}

// Each call becomes a single note. A run still going after `ms` is killed and marked stuck; a
// non-zero exit adds the first 200 characters of its error output; otherwise the first 200
// characters of standard output are added, on one line. Calls that take over a second also get
// their duration.
QString VirtualDisplayTest::output(const QString &program, const QStringList &arguments, int ms)
{
    QElapsedTimer took;
    took.start();
    QProcess p;
    p.setProcessEnvironment(mEnv);
    p.start(program, arguments);
    EXPECT_TRUE(p.waitForStarted(kDisplayWaitMs)) << program.toStdString();
    const bool finished = p.waitForFinished(ms);
    if (!finished) {
        p.kill();
        p.waitForFinished(5000);
    }
    // Trimmed, so callers can compare the result exactly: focus() compares it with a window id.
    const QString out = QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed();
    QString line = commandLine(program, arguments);
    if (!finished)
        line += QStringLiteral(" -> stuck, killed after %1 ms").arg(ms);
    else if (p.exitCode() != 0)
        line += QStringLiteral(" -> exit %1: %2")
                    .arg(p.exitCode())
                    .arg(QString::fromLocal8Bit(p.readAllStandardError()).trimmed().left(200));
    else if (!out.isEmpty())
        line += QStringLiteral(" -> ") + QString(out).replace(QLatin1Char('\n'), QLatin1Char(' ')).left(200);
    if (took.elapsed() > 1000)
        line += QStringLiteral(" [took %1 ms]").arg(took.elapsed());
    note(line);
    return out;
}

QProcess *VirtualDisplayTest::startNotificationArea()
{
    QString trayer;
    // Returns nullptr after marking the skip; the caller is expected to return.
    if (!need(QStringLiteral("trayer"), &trayer))
        return nullptr;
    return start(trayer, {"--edge", "bottom", "--align", "right", "--widthtype", "request",
                          "--height", "24"});
}

bool VirtualDisplayTest::startWindowManager()
{
    QString openbox, xprop;
    if (!need(QStringLiteral("openbox"), &openbox) || !need(QStringLiteral("xprop"), &xprop))
        return false;
    start(openbox, {});
    // A manager that follows the desktop standards marks the root window once it is in charge.
    const bool managing = waitUntil([&] {
        return output(xprop, {"-root", "_NET_SUPPORTING_WM_CHECK"})
            .contains(QLatin1String("window id"));
    });
    EXPECT_TRUE(managing) << "the window manager did not come up\n" << report();
    return managing;
}

// Lines are handed to `enough` one at a time, so the result ends at the first line where it holds.
// Lines read beyond that stay in `pending` for the next call on the same process. When the
// deadline passes or the program stops, whatever lines were gathered are returned, so the caller
// must check `enough` again.
QStringList VirtualDisplayTest::readLines(QProcess *p, QStringList &pending,
                                          const std::function<bool(const QStringList &)> &enough)
{
    QStringList lines;
    const QDeadlineTimer deadline(kDisplayWaitMs);
    for (;;) {
        while (!pending.isEmpty()) {
            lines << pending.takeFirst();
            if (enough(lines))
                return lines;
        }
        if (deadline.hasExpired() || p->state() != QProcess::Running)
            return lines;
        if (p->waitForReadyRead(200))
            pending << QString::fromLocal8Bit(p->readAllStandardOutput())
                           .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    }
}

// done() is tried before any sleep, so a condition that already holds returns at once. Because the
// deadline is checked only after a failed done(), a slow done() can run past `ms` by one call.
bool VirtualDisplayTest::waitUntil(const std::function<bool()> &done, int ms)
{
    const QDeadlineTimer deadline(ms);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(100);
    }
    return true;
}

QStringList VirtualDisplayTest::windows(const QString &name, bool visible)
{
    if (mXdotool.isEmpty())
        return {};
    QStringList arguments{QStringLiteral("search")};
    if (visible)
        arguments << QStringLiteral("--onlyvisible");
    arguments << QStringLiteral("--name") << name;
    // xdotool prints one window id per line.
    return output(mXdotool, arguments).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

int VirtualDisplayTest::geometry(const QString &window, const char *value)
{
    if (mXdotool.isEmpty())
        return -1;
    // The --shell form prints lines such as "WIDTH=640". Matching on value plus "=" keeps "X" from
    // matching "X2=...".
    const QStringList lines =
        output(mXdotool, {"getwindowgeometry", "--shell", window}).split(QLatin1Char('\n'));
    for (const QString &line : lines)
        if (line.startsWith(QLatin1String(value) + QLatin1Char('=')))
            return line.section(QLatin1Char('='), 1).toInt();
    return -1;
}

bool VirtualDisplayTest::focus(const QString &window)
{
    // Not xdotool's own --sync: it waits up to 15 s on a window that has gone meanwhile.
    const QDeadlineTimer deadline(kDisplayWaitMs);
    // A do-while, so even a wait that has already expired makes one request. Each request gets up
    // to a second of checks before it is sent again.
    do {
        output(mXdotool, {"windowfocus", window});
        // Compares with the exact text that getwindowfocus prints, so `window` must be in the same
        // decimal form.
        if (waitUntil([&] { return output(mXdotool, {"getwindowfocus"}) == window; }, 1000))
            return true;
    } while (!deadline.hasExpired());
    note(QStringLiteral("window %1 never took the keyboard").arg(window));
    return false;
}

QImage VirtualDisplayTest::screen() const
{
    QFile file(mFramebuffer.filePath(QStringLiteral("Xvfb_screen0")));
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray bytes = file.readAll();
    // The XWD header: 25 big-endian 32-bit fields, the window name, then the colour map.
    constexpr int kFields = 25;
    if (bytes.size() < kFields * 4)
        return {};
    // These are the XWD header fields: header size, width, height, byte order, bits per pixel and
    // bytes per line. Entry 19 is the colour-map count, and each colour entry takes 12 bytes.
    auto field = [&](int i) { return qFromBigEndian<quint32>(bytes.constData() + 4 * i); };
    const quint32 headerSize = field(0), width = field(4), height = field(5), byteOrder = field(7),
                  bitsPerPixel = field(11), bytesPerLine = field(12), colours = field(19);
    // Pixels follow the header and colour map. A 1024x768 screen at 4096 bytes a line needs offset
    // + 4096 * 768 bytes.
    const qsizetype offset = qsizetype(headerSize) + qsizetype(colours) * 12;
    // A 24-bit screen is kept in 32 bits a pixel, least significant byte first on this machine.
    if (bitsPerPixel != 32 || byteOrder != 0 ||
        bytes.size() < offset + qsizetype(bytesPerLine) * height)
        return {};
    // The QImage only wraps `bytes`, which go away on return; copy() makes it own its pixels.
    return QImage(reinterpret_cast<const uchar *>(bytes.constData() + offset), int(width),
                  int(height), int(bytesPerLine), QImage::Format_RGB32)
        .copy();
}

void VirtualDisplayTest::note(const QString &line)
{
    const QString stamped =
        QStringLiteral("%1 s  ").arg(double(mClock.elapsed()) / 1000.0, 7, 'f', 2) + line;
    // A poll repeats the same call with the same answer: one line says how often.
    if (std::deque<QString> &notes = mNotes.empty() ? mFirstNotes : mNotes; !notes.empty()) {
        QString &last = notes.back();
        const qsizetype at = last.indexOf(QLatin1String("  ")) + 2;
        QString lastLine = last.mid(at);
        int times = 1;
        static const QRegularExpression repeated(QStringLiteral("^\\((\\d+)x\\) "));
        if (const auto m = repeated.match(lastLine); m.hasMatch()) {
            times = m.captured(1).toInt();
            lastLine = lastLine.mid(m.capturedLength());
        }
        if (lastLine == line) {
            last = stamped.left(stamped.indexOf(QLatin1String("  ")) + 2) +
                   QStringLiteral("(%1x) ").arg(times + 1) + line;
            return;
        }
    }
    // The first steps (the start) and the last ones (the failure) tell the most.
    if (mFirstNotes.size() < kNotesKept / 2) {
        mFirstNotes.push_back(stamped);
        return;
    }
    mNotes.push_back(stamped);
    if (mNotes.size() > kNotesKept) {
        mNotes.pop_front();
        ++mNotesDropped;
    }
}

// Runs only read-only X queries and reads files, so it can be called while processes are still
// running, as TearDown does.
std::string VirtualDisplayTest::report()
{
    QString text;
    text += QStringLiteral("-- programs started (%1):\n").arg(mProcesses.size());
    for (const Started &s : mProcesses) {
        const QProcess &p = *s.process;
        // A killed program exits with CrashExit, which is why killed and crashed share a label.
        if (p.state() == QProcess::Running)
            text += QStringLiteral("  [running, pid %1] ").arg(p.processId());
        else if (p.exitStatus() == QProcess::CrashExit)
            text += QStringLiteral("  [crashed or killed] ");
        else
            text += QStringLiteral("  [ended, exit %1] ").arg(p.exitCode());
        text += s.command + QLatin1Char('\n');
        const QString errors = tail(s.errorFile);
        if (!errors.isEmpty())
            text += QStringLiteral("    error output: ") +
                    QString(errors).replace(QLatin1Char('\n'), QStringLiteral("\n      ")) +
                    QLatin1Char('\n');
    }
    // DISPLAY is set only once the server has given its number. Without it, there are no windows
    // to ask about.
    if (!mEnv.value(QStringLiteral("DISPLAY")).isEmpty()) {
        if (const QString xwininfo = QStandardPaths::findExecutable(QStringLiteral("xwininfo"));
            !xwininfo.isEmpty()) {
            // Not through output(): the report is not one of the test's own steps.
            QProcess p;
            p.setProcessEnvironment(mEnv);
            p.start(xwininfo, {"-root", "-children"});
            // A tool that does not finish in kToolWaitMs leaves its section out of the report.
            if (p.waitForFinished(kToolWaitMs))
                text += QStringLiteral("-- top-level windows (xwininfo):\n") +
                        QString::fromLocal8Bit(p.readAllStandardOutput()).trimmed() +
                        QLatin1Char('\n');
        }
        if (!mXdotool.isEmpty()) {
            QProcess p;
            p.setProcessEnvironment(mEnv);
            p.start(mXdotool, {"search", "--onlyvisible", "--name", "."});
            if (p.waitForFinished(kToolWaitMs))
                text += QStringLiteral("-- visible: ") +
                        QString::fromLocal8Bit(p.readAllStandardOutput())
                            .trimmed()
                            .replace(QLatin1Char('\n'), QLatin1Char(' ')) +
                        QLatin1Char('\n');
        }
    }
    text += QStringLiteral("-- the test's steps on display %1 (seconds since it began):\n")
                .arg(mEnv.value(QStringLiteral("DISPLAY")));
    // First notes come first, then the count of dropped ones, then the latest, so a gap in the
    // steps is visible where it happened.
    for (const QString &line : mFirstNotes)
        text += QStringLiteral("  ") + line + QLatin1Char('\n');
    if (mNotesDropped > 0)
        text += QStringLiteral("  ... %1 more ...\n").arg(mNotesDropped);
    for (const QString &line : mNotes)
        text += QStringLiteral("  ") + line + QLatin1Char('\n');
    return text.toStdString();
}

} // namespace kxtest
