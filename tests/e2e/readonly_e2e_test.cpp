// The real program on a virtual X display, started on a database file it cannot write (made
// read-only with chmod; run as root, the program runs as an unprivileged user, for whom the
// folder is read-only too, so that not even its debug log can be written): a box titled
// "Almanoria" tells it before the main window shows, and once it is answered the program runs on
// with its window. Skipped where Xvfb, xdotool or setpriv (as root) is missing.

#include "ProgramOnDisplay.h"

#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

using kxe2e::kMainWindow;
const QString kBox = QStringLiteral("^Almanoria$");

class ReadOnlyE2ETest : public kxe2e::ProgramOnDisplayTest
{
};

TEST_F(ReadOnlyE2ETest, TheStartTellsThatTheDatabaseCannotBeWrittenAndRunsOn)
{
    // An entry whose days until the start recomputes, and nothing else to ask at the start: the
    // coming events are not shown in a box.
    execute({QStringLiteral("INSERT INTO Dazez (Events_Id, Dazez_Name, Dazez_Date, Dazez_Time, "
                            "Dazez_AlertDays, Dazez_DaysTil) VALUES (1, 'Ann', "
                            "'1980-06-01 00:00:00', '1899-12-30 09:00:00', 0, 5)"),
             QStringLiteral("UPDATE Settings SET Settings_ShowEventsAtStart = 0")});
    const QString program = folder.filePath(QStringLiteral("Kalendrix"));
    QString launcher;
    QStringList arguments;
    constexpr QFile::Permissions kReadable = QFile::ReadOwner | QFile::ReadGroup | QFile::ReadOther;
    constexpr QFile::Permissions kEnterable = QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther;
    if (geteuid() == 0) {
        // Root writes whatever the permissions say: the program runs as nobody, to whom the
        // folder and the file belong to someone else.
        if (!need(QStringLiteral("setpriv"), &launcher))
            return;
        arguments = {"--reuid=65534", "--regid=65534", "--clear-groups", program};
        ASSERT_TRUE(
            QFile::setPermissions(folder.path(), QFile::WriteOwner | kReadable | kEnterable));
        ASSERT_TRUE(QFile::setPermissions(program, QFile::WriteOwner | kReadable | kEnterable));
    } else {
        launcher = program;
    }
    ASSERT_TRUE(QFile::setPermissions(database(), kReadable));

    QProcess *running = start(launcher, arguments, folder.path());
    bool boxFirst = false;
    const bool boxCame = waitUntil(
        [&] {
            if (running->state() != QProcess::Running)
                return true;
            if (!windows(kMainWindow, true).isEmpty())
                return true;
            if (windows(kBox, true).isEmpty())
                return false;
            boxFirst = true;
            return true;
        },
        60000);
    ASSERT_TRUE(boxCame) << "neither a box nor the main window came";
    ASSERT_EQ(running->state(), QProcess::Running) << "the program ended";
    ASSERT_TRUE(boxFirst) << "the main window came without a box";

    // Answered with Return (its one button, OK); a key a busy display lost is sent again.
    const QString box = windows(kBox, true).first();
    const bool answered = waitUntil(
        [&] {
            if (!windows(kBox, true).contains(box))
                return true;
            type(box, {"Return"});
            return waitUntil([&] { return !windows(kBox, true).contains(box); }, 2000);
        },
        30000);
    ASSERT_TRUE(answered) << "the box did not take its answer";
    EXPECT_TRUE(waitUntil([&] { return !windows(kMainWindow, true).isEmpty(); }, 60000))
        << "the main window did not come after the box";
    EXPECT_TRUE(windows(kBox, true).isEmpty()) << "one box, not more";
    EXPECT_EQ(running->state(), QProcess::Running);
}

} // namespace
