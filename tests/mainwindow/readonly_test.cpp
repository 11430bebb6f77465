// The program started on a database it cannot write (here the connection's query_only, which
// refuses every write with 3027 as a write-protected file does), whose days until were stored
// five days ago: the list and the coming events are today's, not the stored ones.

#include "MainWindowFixture.h"

#include "dates/CountedDaysTil.h"
#include "dates/cDateHandler.h"
#include "platform/jet/JetErrors.h"

#include <algorithm>

using kxmaintest::MainWindowTest;
using kxmaintest::openNotices;
using kxmaintest::StoredSettings;

namespace {

class ReadOnlyStartTest : public MainWindowTest
{
protected:
    // Four entries due today (2026-12-10) and one on each of the next seven days, alerted three
    // days ahead, stored with the days until of five days ago; then the database is closed to
    // writes and the start-up's pass runs.
    void startOnAStaleReadOnlyDatabase()
    {
        for (int days = 7; days >= 1; --days)
            addDue(QStringLiteral("In %1").arg(days), days);
        for (const char *name : {"Ann", "Bea", "Cal", "Dan"})
            addDue(QString::fromLatin1(name), 0);
        gdbMain->Execute(QStringLiteral("PRAGMA query_only = 1"));
        cDateHandler().SetDaysTil(); // as the splash window does
    }
    void addDue(const QString &name, int days)
    {
        const auto id = addEntry(name, QDate(1980, 12, 10).addDays(days).toString(Qt::ISODate));
        execute(QStringLiteral("UPDATE Dazez SET Dazez_DaysTil = %1 WHERE Dazez_Id = %2")
                    .arg(days + 5)
                    .arg(id));
    }
};

TEST_F(ReadOnlyStartTest, TheListAndTheComingEventsAreTodays)
{
    StoredSettings s;
    s.showEventsAtStart = 1;
    store(s);
    startOnAStaleReadOnlyDatabase();
    ASSERT_TRUE(dates::daysTilStoreFailure().has_value());
    EXPECT_EQ(dates::daysTilStoreFailure()->number(), jet::err::ReadOnly);

    load();
    const QStringList ascending = {"0", "0", "0", "0", "1", "2", "3", "4", "5", "6", "7"};
    EXPECT_EQ(column(3), ascending);
    EXPECT_EQ(column(0).mid(4),
              (QStringList{"In 1", "In 2", "In 3", "In 4", "In 5", "In 6", "In 7"}));
    // Today's four and those of the next three days, each with its notice; no box saying that
    // nothing is coming.
    EXPECT_EQ(gcolUpcomingId.Count(), 7);
    EXPECT_EQ(openNotices().size(), 7u);
    EXPECT_TRUE(platform.messageBox.calls().empty())
        << platform.messageBox.calls().front().prompt.toStdString();

    // The next refill goes the other way, by today's values too.
    frm->SetEventList(frm->lvw1, 0, 0);
    QStringList descending = ascending;
    std::reverse(descending.begin(), descending.end());
    EXPECT_EQ(column(3), descending);
    EXPECT_EQ(column(0).front(), QStringLiteral("In 7"));
}

} // namespace
