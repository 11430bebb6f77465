/*
 * Tests cDateHandler's day counting: GetDaysTil against a scripted clock, and SetDaysTil against
 * the Dazez table of the DatesTest database. The GetDaysTil tests set the clock, call a freshly
 * built cDateHandler and compare the count with a table of cases, including across short-date
 * pictures. The SetDaysTil tests seed rows, run a pass and then read the stored values back. They
 * also check that the pass leaves no shared recordset, no open transaction and no message box.
 * Refused writes are made either by capping the file's page count or by a second SQLite connection
 * that holds a read transaction.
 */
#include "DatesFixture.h"

#include "dates/CountedDaysTil.h"
#include "dates/cDateHandler.h"
#include "platform/jet/JetErrors.h"
#include "platform/vb/Locale.h"

#include <sqlite3.h>

#include <ostream>

using kxdatestest::DatesTest;
using kxdatestest::Entry;

namespace {

// One GetDaysTil case: today and now set the clock, date is the stored date, expected the count,
// and why is printed when the case fails.
struct DaysTilCase
{
    QDate today;
    QTime now;
    vb::Date date;
    int expected;
    const char *why;
};

vb::Date ymd(int y, int m, int d)
{
    return vb::Date::fromYmd(y, m, d);
}

// Builds a date with a time part through QDateTime, so cases can show that the stored date's time
// of day does not change the count.
vb::Date ymdhms(int y, int m, int d, int h, int mi)
{
    return vb::Date::fromQDateTime(QDateTime(QDate(y, m, d), QTime(h, mi)));
}

class GetDaysTilTest : public ::testing::Test
{
protected:
    // Holds the clock and message box the handler reads; each case sets the clock before its call.
    kxtest::ScriptedPlatform platform;
};

TEST_F(GetDaysTilTest, CountsToTheNextRecurrenceOfMonthAndDay)
{
    const QTime ten(10, 0);
    // Traces: from 2027-12-31, 30 December next falls in 2028 past 29 February, so 365. From
    // 2027-02-28, 29 February counts on 28 February in a common year, so 0. From 2028-03-01 it
    // next falls on 2029-02-28, 364 days on.
    const DaysTilCase cases[] = {
        {{2026, 12, 10}, ten, ymd(1980, 12, 10), 0, "today's month and day"},
        {{2026, 12, 10}, ten, ymdhms(1980, 12, 10, 23, 59), 0, "a time part does not count"},
        {{2026, 12, 10}, QTime(23, 59, 59), ymd(1980, 12, 10), 0, "late in the day"},
        {{2026, 12, 10}, QTime(0, 0), ymd(1980, 12, 11), 1, "tomorrow at midnight"},
        {{2026, 12, 10}, QTime(23, 59, 59), ymd(1980, 12, 11), 1, "tomorrow, one second away"},
        {{2026, 12, 10}, ten, ymd(1980, 12, 9), 364, "yesterday, no 29 February ahead"},
        {{2027, 12, 31}, ten, ymd(1980, 12, 30), 365, "yesterday, 29 February 2028 ahead"},
        {{2026, 12, 10}, ten, ymd(2030, 12, 12), 2, "a later year counts this year"},
        {{2026, 12, 10}, ten, ymd(2030, 1, 1), 22, "a later year, passed this year"},
        {{2026, 12, 31}, ten, ymd(1980, 1, 1), 1, "new year's day from new year's eve"},
        {{2026, 12, 31}, ten, ymd(1980, 12, 31), 0, "new year's eve"},
        {{2027, 1, 1}, ten, ymd(1980, 12, 31), 364, "new year's eve from new year's day"},
        {{2028, 2, 28}, ten, ymd(1990, 2, 27), 365, "over 29 February of this year"},
        {{2028, 2, 28}, ten, ymd(2000, 2, 29), 1, "29 February in a leap year"},
        {{2028, 2, 29}, ten, ymd(2000, 2, 29), 0, "on 29 February itself"},
        {{2028, 2, 29}, ten, ymd(1990, 3, 1), 1, "1 March after 29 February"},
        {{2028, 2, 29}, ten, ymd(1990, 2, 28), 365, "28 February, passed on 29 February"},
        {{2027, 2, 28}, ten, ymd(2000, 2, 29), 0, "29 February counts on 28 February"},
        {{2027, 2, 27}, ten, ymd(2000, 2, 29), 1, "29 February, a day before 28 February"},
        {{2027, 3, 1}, ten, ymd(2000, 2, 29), 365, "passed, 29 February 2028 ahead"},
        {{2028, 3, 1}, ten, ymd(2000, 2, 29), 364, "passed, 28 February 2029 ahead"},
        {{2027, 3, 1}, ten, ymd(1980, 2, 28), 364, "28 February, a leap year ahead"},
    };
    for (const DaysTilCase &c : cases) {
        // A fresh cDateHandler is built for each case, so the clock set here is all the case
        // depends on.
        platform.clock.set(QDateTime(c.today, c.now));
        EXPECT_EQ(cDateHandler().GetDaysTil(c.date), c.expected)
            << c.why << ": today " << c.today.toString(Qt::ISODate).toStdString();
    }
    // No case may raise a box, including the 29 February ones.
    EXPECT_TRUE(platform.messageBox.calls().empty());
}

TEST_F(GetDaysTilTest, TheShortDatePictureDoesNotChangeTheResult)
{
    // Saved so the pictures are restored at the end; EXPECT failures do not return early, so the
    // restore always runs.
    const vb::LocalePictures before = vb::userPictures();
    const vb::Date dates[] = {ymd(1950, 6, 1), ymd(2026, 12, 9), ymd(2000, 2, 29),
                              ymd(2031, 12, 25), ymd(1999, 1, 26)};
    platform.clock.set(QDateTime(QDate(2027, 1, 26), QTime(8, 0)));
    std::vector<int> expected;
    // Counts under the user's own picture are the reference each changed picture is compared
    // against.
    for (vb::Date d : dates)
        expected.push_back(cDateHandler().GetDaysTil(d));

    for (const char *picture : {"M/d/yy", "dd.MM.yy", "yy-MM-dd", "d/M/yyyy"}) {
        vb::LocalePictures pictures = before;
        pictures.shortDate = QString::fromLatin1(picture);
        vb::setUserPictures(pictures);
        for (std::size_t i = 0; i < std::size(dates); ++i)
            EXPECT_EQ(cDateHandler().GetDaysTil(dates[i]), expected[i]) << picture;
    }
    vb::setUserPictures(before);
    EXPECT_EQ(expected[4], 0); // 26 January, today
}

// ---- SetDaysTil --------------------------------------------------------------------------

TEST_F(DatesTest, SetDaysTilRewritesEveryRow)
{
    // Every row counts from 2026-12-10; 2004-02-29 falls on 2027-02-28 in that common year: 21 +
    // 31 + 28 = 80 days.
    setToday(QDate(2026, 12, 10));
    struct Row
    {
        QString date;
        int stored;
        int expected;
    } rows[] = {
        {QStringLiteral("1980-12-10 00:00:00"), 77, 0},
        {QStringLiteral("1970-12-13 00:00:00"), 3, 3}, // unchanged values are written too
        {QStringLiteral("2001-01-01 00:00:00"), 0, 22},
        {QStringLiteral("1990-12-09 00:00:00"), 1, 364},
        {QStringLiteral("2004-02-29 00:00:00"), 5, 80},
    };
    std::vector<std::int32_t> ids;
    for (const Row &r : rows) {
        Entry e;
        e.date = r.date;
        e.daysTil = r.stored;
        ids.push_back(addEntry(e));
    }

    cDateHandler().SetDaysTil();

    // storedDaysTil yields a 16-bit integer Variant, so each expectation is wrapped as
    // std::int16_t to compare equal.
    for (std::size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(storedDaysTil(ids[i]), vb::Variant(std::int16_t(rows[i].expected)))
            << rows[i].date.toStdString();
    // The pass must not leave a shared recordset open for later callers.
    EXPECT_EQ(grsShared, nullptr);
    EXPECT_TRUE(debugLog().isEmpty());
    // The pass left no transaction of its own behind.
    EXPECT_THROW(gwsMain->CommitTrans(), vb::RuntimeError);
}

// Over no rows the pass must end in the same state as over many: no log, no shared recordset, no
// open transaction.
TEST_F(DatesTest, SetDaysTilOverAnEmptyTableWritesNothingAndClosesTheRecordset)
{
    cDateHandler().SetDaysTil();
    EXPECT_EQ(grsShared, nullptr);
    EXPECT_TRUE(debugLog().isEmpty());
    EXPECT_THROW(gwsMain->CommitTrans(), vb::RuntimeError);
}

// Rows of a damaged or hand-edited file whose date the runtime cannot read, between good ones:
// each is logged once a pass and keeps what it stored, and every other row gets its days until
// as though they were not there.
TEST_F(DatesTest, SetDaysTilPassesOverRowsWhoseDateCannotBeReadAndRewritesEveryOther)
{
    setToday(QDate(2026, 12, 10));
    // Marks rows whose unreadable date keeps the seeded 50.
    constexpr int kKeeps = -1;
    const struct
    {
        const char *label;
        QString date; // null: no date
        int expected;
    } rows[] = {
        {"good before", QStringLiteral("1980-12-11 00:00:00"), 1},
        {"no date", QString(), kKeeps},
        {"year 0", QStringLiteral("0000-01-01"), kKeeps},
        {"today", QStringLiteral("1975-12-10 00:00:00"), 0},
        {"30 February", QStringLiteral("2024-02-30"), kKeeps},
        {"empty text", QStringLiteral(""), kKeeps},
        {"good after", QStringLiteral("2001-01-01 00:00:00"), 22},
    };
    std::vector<std::int32_t> ids;
    for (const auto &r : rows) {
        Entry e;
        e.date = r.date;
        // Every row starts at 50, so a row the pass skipped is told apart from one it rewrote.
        e.daysTil = 50;
        ids.push_back(addEntry(e));
    }
    const std::int32_t allNull = 9999; // every column but its id Null
    execute(QStringLiteral("INSERT INTO Dazez (Dazez_Id) VALUES (%1)").arg(allNull));
    // The four unreadable labelled rows plus the all-Null row.
    constexpr int kUnreadable = 5;

    cDateHandler().SetDaysTil();

    EXPECT_TRUE(platform.messageBox.calls().empty());
    const QString log = debugLog();
    EXPECT_EQ(log.count(QStringLiteral("Description: cDateHandler.SetDaysTil")), kUnreadable)
        << log.toStdString();
    EXPECT_EQ(grsShared, nullptr) << "the pass went to its end";
    EXPECT_THROW(gwsMain->CommitTrans(), vb::RuntimeError) << "transaction left open";

    // Reopened from the file: the rewritten rows were committed.
    gdbMain->Close();
    // Dropping and reopening the connection makes the reads below see only what reached the file.
    gdbMain.reset();
    ASSERT_TRUE(cDAO().DAOOpenConnection(gstrDbPath));
    for (std::size_t i = 0; i < ids.size(); ++i)
        EXPECT_EQ(storedDaysTil(ids[i]),
                  vb::Variant(std::int16_t(rows[i].expected == kKeeps ? 50 : rows[i].expected)))
            << rows[i].label;
    EXPECT_TRUE(storedDaysTil(allNull).isNull());

    // A second pass logs the same five rows again, so the count doubles rather than staying at
    // five.
    cDateHandler().SetDaysTil();
    EXPECT_EQ(debugLog().count(QStringLiteral("Description: cDateHandler.SetDaysTil")),
              2 * kUnreadable)
        << "once a pass";
}

// The file refuses the pass's writes: it cannot grow (a full disk, found while rows are written),
// or a reader holds it when the pass commits.
enum class Refusal { FullDisk, HeldAtCommit };

// Parameter of the refused-pass test: label names the instance, error is the number expected in
// the log and in daysTilStoreFailure.
struct RefusedPassCase
{
    const char *label;
    Refusal refusal;
    int error;
};

// Lets gtest print a parameter by its label.
void PrintTo(const RefusedPassCase &c, std::ostream *os)
{
    *os << c.label;
}

class SetDaysTilRefusedTest : public DatesTest,
                              public ::testing::WithParamInterface<RefusedPassCase>
{
protected:
    // FullDisk caps the page count so any growth fails; HeldAtCommit opens a second connection
    // whose BEGIN and SELECT keep a read transaction, and so its shared lock, until allow() rolls
    // it back.
    void refuse(Refusal refusal)
    {
        if (refusal == Refusal::FullDisk) {
            gdbMain->Execute(QStringLiteral("PRAGMA max_page_count = 1")); // no page more
            return;
        }
        ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(gstrDbPath).constData(), &mReader,
                                  SQLITE_OPEN_READWRITE, nullptr),
                  SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(mReader, "PRAGMA key = 'vmr'; BEGIN; SELECT count(*) FROM Dazez;",
                               nullptr, nullptr, nullptr),
                  SQLITE_OK);
    }
    // Called for either refusal: it lifts the page cap in every case, and rolls back and closes
    // the reader only when one is open.
    void allow()
    {
        gdbMain->Execute(QStringLiteral("PRAGMA max_page_count = 1073741823"));
        if (mReader) {
            sqlite3_exec(mReader, "ROLLBACK", nullptr, nullptr, nullptr);
            sqlite3_close(mReader);
            mReader = nullptr;
        }
    }
    // The refusal is lifted before the base TearDown, so fixture cleanup is not blocked even when
    // an ASSERT ended the test early.
    void TearDown() override
    {
        allow();
        DatesTest::TearDown();
    }
    sqlite3 *mReader = nullptr;
};

TEST_P(SetDaysTilRefusedTest, ReportsOnceLeavesNoTransactionAndTheNextPassCommits)
{
    const RefusedPassCase c = GetParam();
    // From 2026-12-10 the next 1 June is 2027-06-01: 21 + 31 + 28 + 31 + 30 + 31 + 1 = 173 days.
    setToday(QDate(2026, 12, 10));
    // Full pages: each row grows when its days until (0 now, 173 after the pass) is written.
    execute(QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 400) "
        "INSERT INTO Dazez (Events_Id, Dazez_Name, Dazez_Date, Dazez_Time, Dazez_AlertDays, "
        "Dazez_Notes, Dazez_DaysTil) SELECT 1, 'Entry ' || i, '1980-06-01 00:00:00', "
        "'1899-12-30 09:00:00', 3, 'notes', 0 FROM n"));
    const auto allDaysTil = [&](int expected) {
        auto rs = gdbMain->OpenRecordset(
            QStringLiteral("SELECT count(*) AS n FROM Dazez WHERE Dazez_DaysTil = %1")
                .arg(expected),
            jet::dbOpenSnapshot);
        // True only when all 400 seeded rows hold the given value.
        return rs->Field(QStringLiteral("n")) == vb::Variant(std::int32_t(400));
    };

    refuse(c.refusal);
    cDateHandler().SetDaysTil();
    EXPECT_TRUE(platform.messageBox.calls().empty());
    const QString log = debugLog();
    // Four hundred rows fail to be written, yet the pass logs a single error number.
    EXPECT_EQ(log.count(QStringLiteral("Number: ")), 1) << log.toStdString();
    EXPECT_TRUE(log.contains(QStringLiteral("Number: %1").arg(c.error))) << log.toStdString();
    EXPECT_THROW(gwsMain->CommitTrans(), vb::RuntimeError) << "transaction left open";
    EXPECT_TRUE(allDaysTil(0)) << "nothing of the refused pass is kept";
    // Today's values are kept in memory for the readers, with the write that failed.
    ASSERT_TRUE(dates::daysTilStoreFailure().has_value());
    EXPECT_EQ(dates::daysTilStoreFailure()->number(), c.error);
    auto first = gdbMain->OpenRecordset(QStringLiteral("SELECT min(Dazez_Id) AS id FROM Dazez"),
                                        jet::dbOpenSnapshot);
    EXPECT_EQ(dates::daysTilOf(first->Field(QStringLiteral("id")), vb::Variant(std::int16_t(0))),
              vb::Variant(std::int16_t(173)));
    first->Close();

    allow();
    // With the refusal lifted, this pass commits without logging, and daysTilCounted turns false
    // because the stored values are current again.
    cDateHandler().SetDaysTil();
    EXPECT_EQ(debugLog(), log) << "the next pass reports nothing";
    EXPECT_FALSE(dates::daysTilCounted()) << "stored again: the stored values hold";
    EXPECT_THROW(gwsMain->CommitTrans(), vb::RuntimeError) << "transaction left open";
    // The shared recordset and connection are closed first, so the reopened database reads the
    // committed 173 from the file.
    core::closeSharedRecordset();
    gdbMain->Close();
    gdbMain.reset();
    ASSERT_TRUE(cDAO().DAOOpenConnection(gstrDbPath));
    EXPECT_TRUE(allDaysTil(173)) << "committed to the file";
}

INSTANTIATE_TEST_SUITE_P(
    Refusals, SetDaysTilRefusedTest,
    ::testing::Values(RefusedPassCase{"FullDisk", Refusal::FullDisk, jet::err::DiskFull},
                      RefusedPassCase{"HeldAtCommit", Refusal::HeldAtCommit, jet::err::TableHeld}),
    [](const ::testing::TestParamInfo<RefusedPassCase> &info) { return info.param.label; });

// With neither database nor workspace, the pass shows no box and only logs under its own name.
TEST_F(DatesTest, SetDaysTilWithoutADatabaseOnlyLogs)
{
    gdbMain.reset();
    gwsMain.reset();
    cDateHandler().SetDaysTil();
    EXPECT_TRUE(platform.messageBox.calls().empty());
    EXPECT_TRUE(debugLog().contains(QStringLiteral("cDateHandler.SetDaysTil")));
}

} // namespace
