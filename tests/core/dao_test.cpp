/*
 * Exercises the data-access class cDAO against a real database opened by the OpenDatabaseTest
 * fixture, with message boxes and file dialogs scripted through the fixture's platform. Most tests
 * watch the shared recordset grsShared: RSReadFrom and RSOpen leave their result there, and the
 * failure tests check that it is kept as it was. The Connection and LocateDialog suites start from
 * reset globals instead of an open database. The Backup suite pins the clock so the preset backup
 * name is fixed. ReadOnlyFolder lets backup and reconnect tests run where no new file can be
 * created, and as root it switches this thread to an unprivileged file-system user.
 */
#include "support/OpenDatabase.h"

#include "core/MainCode_QW.h"
#include "core/modDataSQL.h"
#include "platform/forms/Form.h"
#include "platform/jet/JetErrors.h"
#include "platform/services/CommonDialog.h"
#include "platform/services/QtServices.h"
#include "platform/vb/Conversions.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cstdio>
#include <optional>

#include <sys/fsuid.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using kxtest::OpenDatabaseTest;

// Gives the whole content of a file, or an empty array when the file cannot be opened.
QByteArray bytesOf(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Has no members of its own; the name groups the cDAO tests that run on the fixture's open
// database.
class DataAccess : public OpenDatabaseTest
{
};

TEST_F(DataAccess, ReadFromGivesTheFullCountOnTheFirstRow)
{
    // The returned count is read on the first row. An empty table gives 0 and still leaves an open
    // recordset, positioned at EOF.
    EXPECT_EQ(cDAO().RSReadFrom(QStringLiteral("SELECT * FROM Dazez")), 0);
    ASSERT_TRUE(grsShared);
    EXPECT_TRUE(core::sharedRecordset().eof());

    for (const char *name : {"Ann", "Bob", "Cy"})
        addEntry(QString::fromUtf8(name), QStringLiteral("2000-01-01"));
    // With three rows the count is 3 at once, and the ORDER BY puts Ann first, so the current row
    // is the first one.
    EXPECT_EQ(cDAO().RSReadFrom(QStringLiteral("SELECT * FROM Dazez ORDER BY Dazez_Name")), 3);
    EXPECT_EQ(vb::CStr(core::sharedRecordset().Field(QStringLiteral("Dazez_Name"))),
              QStringLiteral("Ann"));
}

TEST_F(DataAccess, AFailedReadKeepsTheSharedRecordsetAndReturnsZero)
{
    // A successful read comes first, so there is a shared recordset whose identity can be compared
    // after the failure.
    cDAO().RSReadFrom(QStringLiteral("SELECT * FROM Events"));
    const auto before = grsShared.identity();
    // The error box is answered 3 (Abort in the VB codes) and must name cDAO.RSReadFrom.
    // RSReadFrom then returns 0 and does not replace grsShared.
    platform.messageBox.expect(3, QStringLiteral("cDAO.RSReadFrom"));
    EXPECT_EQ(cDAO().RSReadFrom(QStringLiteral("SELECT * FROM NoSuchTable")), 0);
    EXPECT_EQ(grsShared.identity(), before);
}

TEST_F(DataAccess, ANewRowsIdIsReadBack)
{
    // Id -1 matches no row, which gives an empty recordset to append to.
    cDAO().RSOpen(QStringLiteral("SELECT * FROM dazez WHERE dazez_Id = -1"));
    ASSERT_TRUE(grsShared);
    jet::Recordset &rs = core::sharedRecordset();
    EXPECT_EQ(rs.RecordCount(), 0);
    rs.AddNew();
    rs.SetField(QStringLiteral("Dazez_Name"), QStringLiteral("New"));
    rs.SetField(QStringLiteral("Dazez_AlertDays"),
                QStringLiteral("12")); // text, as the editor writes
    // MoveLast makes the appended row current, so its generated Dazez_Id can be read; the test
    // only requires it to be positive.
    rs.Update();
    rs.MoveFirst();
    rs.MoveLast();
    const std::int32_t id = vb::CLng(rs.Field(QStringLiteral("Dazez_Id")));
    // The shared recordset is closed before the lookup, so the row is read back through a fresh
    // query rather than the recordset that wrote it.
    core::closeSharedRecordset();
    EXPECT_GT(id, 0);
    EXPECT_EQ(ReturnString(QStringLiteral("Dazez"), QStringLiteral("Dazez_AlertDays"),
                           QStringLiteral("Dazez_Id"), id),
              QStringLiteral("12"));
}

TEST_F(DataAccess, DeleteReportsWhatTheUserDecides)
{
    // addEntry gives the new row's id, which is used to build the DELETE.
    const auto id = addEntry(QStringLiteral("Gone"), QStringLiteral("2001-02-03"));
    EXPECT_TRUE(cDAO().RSDelete(QStringLiteral("DELETE FROM Dazez WHERE Dazez_Id = ") +
                                QString::number(id)));
    // A count of 0 shows the delete went through and the table is empty again.
    EXPECT_EQ(cDAO().RSReadFrom(QStringLiteral("SELECT * FROM Dazez")), 0);

    // A DELETE on a missing table raises the error box. Answer 3 (Abort) makes RSDelete report
    // failure, and answer 5 (Ignore) makes it report success although nothing was deleted, so the
    // return value follows the user's choice.
    platform.messageBox.expect(3, QStringLiteral("cDAO.RSDelete"));
    EXPECT_FALSE(cDAO().RSDelete(QStringLiteral("DELETE FROM Nowhere")));
    platform.messageBox.expect(5, QStringLiteral("cDAO.RSDelete"));
    EXPECT_TRUE(cDAO().RSDelete(QStringLiteral("DELETE FROM Nowhere")));
}

TEST_F(DataAccess, AHeldTableIsTriedAFewTimesThenReported)
{
    // A row exists, so the DELETE below would change something.
    addEntry(QStringLiteral("Held"), QStringLiteral("2001-02-03"));
    // Another connection holds the file in a write transaction.
    auto other =
        jet::DBEngine::instance().CreateWorkspace(QString(), QStringLiteral("Admin"), QString());
    auto otherDb = other->OpenDatabase(gstrDbPath, false, false, core::kConnectText);
    // BeginTrans on the other workspace, followed by an UPDATE, holds a write lock on the file
    // until Rollback.
    other->BeginTrans();
    otherDb->Execute(QStringLiteral("UPDATE Events SET Events_EventName = 'Birthday'"));

    // Only one box, showing error 3008, is expected; it is answered Abort.
    platform.messageBox.expect(3, QStringLiteral("An error has occured: 3008"));
    QElapsedTimer timer;
    timer.start();
    EXPECT_FALSE(cDAO().RSDelete(QStringLiteral("DELETE FROM Dazez")));
    // Each retry waits kHeldTableWaitMs, so the call takes at least kHeldTableTries times that
    // long. The single box shows that the retries are not reported one by one.
    EXPECT_GE(timer.elapsed(), cDAO::kHeldTableTries * cDAO::kHeldTableWaitMs);
    EXPECT_EQ(platform.messageBox.calls().size(), 1u);
    // Rollback releases the other connection's lock, and Close ends that connection.
    other->Rollback();
    otherDb->Close();
}

// Starts from reset globals with no database open, so DAOOpenConnection is tested from scratch;
// the globals are reset again after each test.
class Connection : public ::testing::Test
{
protected:
    void SetUp() override { core::resetGlobals(); }
    void TearDown() override { core::resetGlobals(); }
    kxtest::ScriptedPlatform platform;
};

TEST_F(Connection, AMissingFileAsksAndNoEndsTheProgram)
{
    // In this fixture the program folder holds no database file, so this path is missing.
    QString path = platform.programFolder() + QStringLiteral("/vovuriv.mdb");
    // Answer 6 (Yes) to the search question makes DAOOpenConnection return false, and no file is
    // created.
    platform.messageBox.expect(6, QStringLiteral("Would you like to search for the database?"));
    EXPECT_FALSE(cDAO().DAOOpenConnection(path));
    EXPECT_FALSE(QFile::exists(path)); // nothing created

    // Answer 7 (No) leads to a closing box, answered OK. After it the program ends by throwing
    // ProgramEnded.
    platform.messageBox.expect(7, QStringLiteral("unable to find the database"));
    platform.messageBox.expect(1, QStringLiteral("Almanoria is ending"));
    EXPECT_THROW(cDAO().DAOOpenConnection(path), platform::ProgramEnded);
    ASSERT_EQ(platform.messageBox.calls().size(), 3u);
    // Style 36 is vbYesNo + vbQuestion for the question, and 64 is vbInformation for the box
    // saying the program is ending.
    EXPECT_EQ(platform.messageBox.calls()[0].style, 36);
    EXPECT_EQ(platform.messageBox.calls()[2].style, 64);
}

TEST_F(Connection, AFileThatCannotBeOpenedGoesToTheErrorDialog)
{
    // Each case puts a file at the database path that the engine refuses, and names the engine
    // error number the error box must show.
    struct Case
    {
        const char *name;
        QByteArray content; // empty: a copy of the delivered file under another key
        int number;
    };
    const Case cases[] = {
        {"damaged", QByteArray("this is not a database\r\n"), jet::err::UnrecognizedFormat},
        {"wrong password", QByteArray(), jet::err::InvalidPassword},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QString path = platform.programFolder() + QStringLiteral("/vovuriv.mdb");
        // Any file left by the previous case is removed first.
        QFile::remove(path);
        if (c.content.isEmpty()) {
            path = platform.copyDeliveredDatabase();
            auto ws = jet::DBEngine::instance().CreateWorkspace({}, QStringLiteral("Admin"), {});
            ws->OpenDatabase(path, false, false, core::kConnectText)
                ->Execute(QStringLiteral("PRAGMA rekey = 'other'"));
        } else {
            QFile f(path);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
            f.write(c.content);
        }
        const QString number = QString::number(c.number);
        // The first box, answered 4 (Retry), shows the error number. The next one, answered 5
        // (Ignore), names DAOOpenConnection, after which the call returns false. No scripted
        // answer may be left over.
        platform.messageBox.expect(4, QStringLiteral("An error has occured: ") + number);
        platform.messageBox.expect(5, QStringLiteral("cDAO.DAOOpenConnection"));
        EXPECT_FALSE(cDAO().DAOOpenConnection(path));
        EXPECT_EQ(platform.messageBox.pendingAnswers(), 0u);
    }
}

class Backup : public OpenDatabaseTest
{
protected:
    // Pins the clock and adds one entry, so the preset backup name and the database content are
    // fixed for every Backup test.
    void SetUp() override
    {
        OpenDatabaseTest::SetUp();
        platform.clock.set(QDateTime(QDate(2003, 3, 5), QTime(12, 0)));
        addEntry(QStringLiteral("Kept"), QStringLiteral("1990-06-01"));
    }
    // True when a fresh read finds the single entry added in SetUp, which shows the database is
    // open again after the backup.
    bool stillOpen() { return cDAO().RSReadFrom(QStringLiteral("SELECT * FROM Dazez")) == 1; }
    platform::CommonDialog dialog;
};

TEST_F(Backup, PresetNameHasNoLeadingZeros)
{
    // Day and month are written without leading zeros, followed by the four-digit year. Day 5,
    // month 3 gives 532003, and day 15, month 12 gives 15122003.
    EXPECT_EQ(cDAO::backupPresetName(), QStringLiteral("BirthdayDBbackup532003"));
    platform.clock.set(QDateTime(QDate(2003, 12, 15), QTime(0, 0)));
    EXPECT_EQ(cDAO::backupPresetName(), QStringLiteral("BirthdayDBbackup15122003"));
}

TEST_F(Backup, ACopyInAnotherFolderIsByteIdenticalAndTheDatabaseIsOpenAgain)
{
    QTemporaryDir elsewhere;
    const QString target = elsewhere.path() + QStringLiteral("/copy.mdb");
    // The save dialog is scripted to return a path outside the program folder.
    platform.fileDialogs.expectPath(target);
    EXPECT_TRUE(cDAO().BackUpDatabase(&dialog));

    ASSERT_EQ(platform.fileDialogs.calls().size(), 1u);
    const auto &request = platform.fileDialogs.calls()[0].request;
    // open is false, so the call was a save dialog and not an open dialog.
    EXPECT_FALSE(platform.fileDialogs.calls()[0].open);
    EXPECT_EQ(request.title, QStringLiteral("Backup Almanoria database."));
    EXPECT_EQ(request.fileName, QStringLiteral("BirthdayDBbackup532003"));
    EXPECT_EQ(request.filter, QStringLiteral("*.mdb|*.mdb"));
    EXPECT_EQ(request.initDir, platform.programFolder());
    EXPECT_EQ(request.defaultExt, QString());
    EXPECT_EQ(request.flags, 0);

    // The shared recordset is closed before the file is read for comparison. stillOpen then proves
    // the connection was restored after the copy.
    core::closeSharedRecordset();
    EXPECT_EQ(bytesOf(target), bytesOf(gstrDbPath));
    EXPECT_TRUE(stillOpen());
}

TEST_F(Backup, ReplacesAnEarlierBackup)
{
    QTemporaryDir elsewhere;
    const QString target = elsewhere.path() + QStringLiteral("/copy.mdb");
    {
        // An older file sits at the target, and the backup must overwrite it entirely.
        QFile f(target);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old backup");
    }
    platform.fileDialogs.expectPath(target);
    EXPECT_TRUE(cDAO().BackUpDatabase(&dialog));
    EXPECT_EQ(bytesOf(target), bytesOf(gstrDbPath));
}

TEST_F(Backup, CancelChangesNothing)
{
    // A cancel returns false and leaves no Birthday* file in the program folder, which is the
    // dialog's initial folder for the preset name.
    platform.fileDialogs.expectCancel();
    EXPECT_FALSE(cDAO().BackUpDatabase(&dialog));
    EXPECT_TRUE(stillOpen());
    EXPECT_EQ(QDir(platform.programFolder()).entryList(QStringList{QStringLiteral("Birthday*")}),
              QStringList());
}

TEST_F(Backup, AFailedCopyIsLoggedOnlyAndTheDatabaseIsOpenAgain)
{
    // A path in a folder that does not exist makes the copy fail. The failure goes only to the
    // debug log, with no box, and the database is opened again.
    platform.fileDialogs.expectPath(QStringLiteral("/no/such/folder/copy.mdb"));
    EXPECT_FALSE(cDAO().BackUpDatabase(&dialog));
    EXPECT_TRUE(platform.messageBox.calls().empty());
    EXPECT_TRUE(debugLog().contains(QStringLiteral("Description: cDAO.BackUpDatabase")));
    EXPECT_TRUE(stillOpen());
}

// A folder this process cannot create files in. Root creates files anywhere, so as root this
// thread's file operations run as the unprivileged user "nobody" from close() to leave(); the
// program folder and the database are opened to everybody for that.
class ReadOnlyFolder
{
public:
    // As root, the database's folder and file are opened to everyone beforehand, because after
    // close() this thread acts as nobody and must still reach the database.
    ReadOnlyFolder()
    {
        mRoot = geteuid() == 0;
        if (mRoot) {
            openToAll(QFileInfo(gstrDbPath).absolutePath(), 0777);
            openToAll(gstrDbPath, 0666);
        }
    }
    // Leaves the nobody identity and gives the owner full rights back, so QTemporaryDir can remove
    // the folder.
    ~ReadOnlyFolder()
    {
        leave();
        QFile::setPermissions(mDir.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }

    // A file in the folder, made before the folder is closed; `writable` for everybody or for
    // nobody.
    QString addFile(const QString &name, const QByteArray &content, bool writable)
    {
        const QString path = mDir.filePath(name);
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(content);
        f.close();
        // The mode applies to everybody, so whether the file can be written does not depend on who
        // owns it.
        openToAll(path, writable ? 0666 : 0444);
        return path;
    }

    // Closes the folder to new files; false (with the reason) when this process can still
    // create them.
    bool close(std::string *why)
    {
        // Mode 0555 keeps the folder readable and enterable but removes write access for all.
        openToAll(mDir.path(), 0555);
        if (mRoot) {
            setfsgid(kNobody);
            setfsuid(kNobody);
            // setfsuid with -1 changes nothing and returns the current file-system uid, which
            // confirms that the switch to nobody took effect.
            if (setfsuid(-1) != kNobody) {
                *why = "root cannot take an unprivileged file-system user here";
                return false;
            }
        }
        // If a probe file can still be created, the folder does not block this process, and the
        // caller skips instead of testing nothing.
        QFile probe(mDir.filePath(QStringLiteral("probe")));
        if (probe.open(QIODevice::WriteOnly)) {
            probe.remove();
            *why = "this process creates files in a read-only folder";
            return false;
        }
        return true;
    }

    // Restores root's file-system ids. Both the test and the destructor call it; a second call
    // only sets the same ids again.
    void leave()
    {
        if (mRoot) {
            setfsuid(0);
            setfsgid(0);
        }
    }

    QString path() const { return mDir.path(); }

private:
    // Used for both the file-system uid and the file-system gid.
    static constexpr uid_t kNobody = 65534;

    // Sets the exact mode bits, replacing any earlier ones.
    static void openToAll(const QString &path, mode_t mode)
    {
        ::chmod(QFile::encodeName(path).constData(), mode);
    }

    QTemporaryDir mDir;
    bool mRoot = false;
};

TEST_F(Backup, AReadOnlyFolderTakesTheCopyOnlyOverAWritableFile)
{
    // Each case fixes what is at the target inside a folder that takes no new files, and whether
    // the backup succeeds. Only a writable existing file can be written in place.
    struct Case
    {
        const char *name;
        std::optional<bool> writableTarget; // nothing: no file there yet
        bool copied;
    };
    const Case cases[] = {
        {"writable earlier backup: written in place", true, true},
        {"read-only earlier backup", false, false},
        {"no file to write over", std::nullopt, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The shared recordset and the previous case's log are cleared, so each case's log check
        // sees only its own entry.
        core::closeSharedRecordset();
        QFile::remove(platform.programFolder() + QStringLiteral("/DebugLog.TXT"));
        // A new folder is made for each case; its destructor at the end of the iteration restores
        // root and the permissions.
        ReadOnlyFolder folder;
        QString target = folder.path() + QStringLiteral("/copy.mdb");
        if (c.writableTarget)
            target = folder.addFile(QStringLiteral("copy.mdb"), "old backup", *c.writableTarget);
        std::string why;
        if (!folder.close(&why))
            GTEST_SKIP() << why;

        platform.fileDialogs.expectPath(target);
        // The backup and the stillOpen read run as nobody. The recordset is closed and root
        // restored before the checks read files.
        const bool copied = cDAO().BackUpDatabase(&dialog);
        const bool open = stillOpen();
        core::closeSharedRecordset();
        folder.leave();

        EXPECT_EQ(copied, c.copied);
        EXPECT_TRUE(open);
        if (c.copied)
            EXPECT_EQ(bytesOf(target), bytesOf(gstrDbPath));
        else
            EXPECT_TRUE(debugLog().contains(QStringLiteral("Description: cDAO.BackUpDatabase")));
        // Only the pre-made target may remain, so the backup leaves no other file beside it.
        EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files).size(), c.writableTarget ? 1 : 0)
            << "nothing left beside the target";
    }
}

// Set only in the child's environment; without it the child test skips.
const char *const kLimitChild = "KX_BACKUP_LIMIT_CHILD";
constexpr rlim_t kFileSizeLimit = 4096; // below the database's size, above a log entry's

// The child of the test below: the program's own start-up handling of the limit, then a backup
// under a file-size limit smaller than the database. It reports what came of it.
TEST_F(Backup, ChildUnderAFileSizeLimit)
{
    if (qEnvironmentVariableIsEmpty(kLimitChild))
        GTEST_SKIP() << "runs only as the child of the file-size limit test";
    // Uses the program's start-up handling of the file-size limit signal, so that exceeding the
    // limit shows up as a failed write instead of ending the process.
    platform::ignoreFileSizeLimitSignal();
    const rlimit limit{kFileSizeLimit, kFileSizeLimit};
    // The soft and hard limits are both 4096 bytes and apply to files this process writes from
    // here on.
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &limit), 0);
    const QString target = platform.programFolder() + QStringLiteral("/copy.mdb");
    platform.fileDialogs.expectPath(target);
    const bool copied = cDAO().BackUpDatabase(&dialog);
    // Results are printed as name-value lines for the parent, which keeps only lines of that form.
    std::printf("copied %d\n", int(copied));
    std::printf("open %d\n", int(stillOpen()));
    std::printf("left %d\n",
                int(QDir(platform.programFolder()).entryList({QStringLiteral("copy*")}).size()));
    const QString log = debugLog();
    // Prints 1 only when the log begins with the access-error text and records number 75 from
    // BackUpDatabase.
    std::printf(
        "logged %d\n",
        int(log.startsWith(QStringLiteral("Path/File access error\r\n")) &&
            log.contains(QStringLiteral("Number: 75\r\nDescription: cDAO.BackUpDatabase"))));
    // Flushed so that the parent reads every line, whatever happens to the process afterwards.
    std::fflush(stdout);
}

// A write past the process's file-size limit is a failed write: the backup is reported failed
// as on a full disk, nothing is left of it, and the program lives on with its database open.
TEST_F(Backup, AFileSizeLimitFailsTheCopyAndTheProgramGoesOn)
{
    // The database must be larger than the limit, or the copy would fit and the test would prove
    // nothing.
    ASSERT_GT(QFileInfo(gstrDbPath).size(), qint64(kFileSizeLimit));
    QTemporaryDir childTemp;
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kLimitChild), QStringLiteral("1"));
    // The child gets its own TMPDIR, so any temporary files it creates go to a folder this test
    // removes.
    env.insert(QStringLiteral("TMPDIR"), childTemp.path());
    child.setProcessEnvironment(env);
    // Runs the same test binary filtered to the child test, which sees kLimitChild and runs
    // instead of skipping.
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=Backup.ChildUnderAFileSizeLimit")});
    ASSERT_TRUE(child.waitForFinished(60000));
    // A normal exit shows that the size-limit signal did not end the child.
    EXPECT_EQ(child.exitStatus(), QProcess::NormalExit) << "ended by a signal";
    // Only lines such as "copied 0" are kept, which drops gtest's own output.
    const QStringList said = QString::fromLocal8Bit(child.readAllStandardOutput())
                                 .split(QLatin1Char('\n'))
                                 .filter(QRegularExpression(QStringLiteral("^[a-z]+ \\d+$")));
    EXPECT_EQ(said, (QStringList{"copied 0", "open 1", "left 0", "logged 1"}));
}

// Provides a form named frmSplash with a CommonDialog child; the dialog is parented to the form,
// which deletes it.
class LocateDialog : public ::testing::Test
{
protected:
    void SetUp() override { core::resetGlobals(); }
    kxtest::ScriptedPlatform platform;
    platform::Form form{QStringLiteral("frmSplash")};
    platform::CommonDialog *cdlg1 = new platform::CommonDialog(&form);
};

TEST_F(LocateDialog, OnlyAFileNamedLikeTheDatabaseIsUsable)
{
    struct Case
    {
        std::optional<QString> chosen;
        bool usable;
    };
    const Case cases[] = {
        {QStringLiteral("/home/u/data/VOVURIV.MDB"), true},
        {QStringLiteral("/home/u/vovuriv.mdb"), true},
        {QStringLiteral("/home/u/other.mdb"), false},
        {std::nullopt, false}, // cancel: the preset empty name stays
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.chosen.value_or(QStringLiteral("(cancel)")).toStdString());
        if (c.chosen)
            platform.fileDialogs.expectPath(*c.chosen);
        else
            platform.fileDialogs.expectCancel();
        // Set beforehand to show that MakeConnectionString overwrites it in every case, with the
        // chosen path or, on cancel, an empty string.
        gstrDbPath = QStringLiteral("before");
        // The file name is compared without regard to case or folder: VOVURIV.MDB in any folder is
        // usable, and other.mdb is not.
        EXPECT_EQ(MakeConnectionString(&form), c.usable);
        EXPECT_EQ(gstrDbPath, c.chosen.value_or(QString()));
    }
    // The last request shows the title, a filter limited to the database's own name, and an empty
    // preset name.
    const auto &request = platform.fileDialogs.calls().back().request;
    EXPECT_TRUE(platform.fileDialogs.calls().back().open);
    EXPECT_EQ(request.title, QStringLiteral("Almanoria database connection "));
    EXPECT_EQ(request.filter, QStringLiteral("vovuriv.mdb|vovuriv.mdb"));
    EXPECT_EQ(request.fileName, QString());
}

TEST_F(LocateDialog, AWindowWithoutTheDialogReportsEachStepThatNeedsIt)
{
    // The form has no cdlg1 child. Each step that needs the dialog raises error 91 and shows a box
    // answered Ignore, three in all, and no file dialog opens.
    platform::Form bare{QStringLiteral("frmSplash")};
    gstrDbPath.clear();
    for (int i = 0; i < 3; ++i)
        platform.messageBox.expect(platform::mb::Ignore,
                                   QStringLiteral("An error has occured: 91\r\n"));
    EXPECT_FALSE(MakeConnectionString(&bare));
    EXPECT_EQ(platform.messageBox.calls().size(), 3u);
    EXPECT_TRUE(platform.fileDialogs.calls().empty());
}

} // namespace

namespace {

// The library opens a write-protected file for reading only, and that connection stays so: once
// the file can be written again, the next statement meant for writing opens it anew and goes
// through, so that Retry after a failed save or delete works.
TEST_F(DataAccess, AWriteProtectedFileIsOpenedAnewOnceItCanBeWritten)
{
    // Adds a row to delete, then closes the shared recordset and the main connection so the
    // database can be copied into a read-only folder.
    const auto id = addEntry(QStringLiteral("Kept"), QStringLiteral("2001-02-03"));
    const QString sql = QStringLiteral("DELETE FROM Dazez WHERE Dazez_Id = ") + QString::number(id);
    core::closeSharedRecordset();
    gdbMain->Close();
    gdbMain.reset();
    ReadOnlyFolder folder;
    // The copy is made read-only for everybody, and gstrDbPath now points at it.
    gstrDbPath = folder.addFile(core::kDatabaseFileName, bytesOf(gstrDbPath), false);
    std::string why;
    if (!folder.close(&why))
        GTEST_SKIP() << why;
    // The connection opens but cannot write.
    ASSERT_TRUE(cDAO().DAOOpenConnection(gstrDbPath));
    EXPECT_FALSE(gdbMain->Updatable());

    // The delete fails with 3027 and is answered Abort, so RSDelete returns false after one box.
    platform.messageBox.expect(3, QStringLiteral("An error has occured: 3027"));
    EXPECT_FALSE(cDAO().RSDelete(sql));
    EXPECT_EQ(platform.messageBox.calls().size(), 1u);

    folder.leave(); // write access is back
    // Inside a transaction RSOpen keeps the read-only connection; Rollback ends the transaction
    // before the delete is tried again.
    gwsMain->BeginTrans();
    cDAO().RSOpen(QStringLiteral("SELECT * FROM Dazez"));
    EXPECT_FALSE(gdbMain->Updatable()) << "a transaction lives on its connection";
    gwsMain->Rollback();
    core::closeSharedRecordset();

    // Without a transaction the DELETE opens the file anew with write access and succeeds. No new
    // box appears, and the row is gone.
    EXPECT_TRUE(cDAO().RSDelete(sql));
    EXPECT_TRUE(gdbMain->Updatable());
    EXPECT_EQ(cDAO().RSReadFrom(QStringLiteral("SELECT * FROM Dazez WHERE Dazez_Id = ") +
                                QString::number(id)),
              0);
    EXPECT_EQ(platform.messageBox.calls().size(), 1u);
}

} // namespace
