// A database that cannot be written (a write-protected file, here the connection's query_only,
// which refuses writes as a write-protected file does: 3027), with days until stored five days
// ago: the pass stores nothing and says nothing, and the upcoming-event lists are built from
// today's count, not from the old values; once the file can be written again, a pass stores
// today's values and the count in memory is given up.

#include "DatesFixture.h"

#include "dates/CountedDaysTil.h"
#include "dates/cDateHandler.h"
#include "platform/jet/JetErrors.h"
#include "platform/vb/Conversions.h"

#include <map>

using kxdatestest::DatesTest;
using kxdatestest::Entry;

namespace {

class UnwritableDatabaseTest : public DatesTest
{
protected:
    // Four entries due today (2026-12-10) and one for each of the next seven days, all alerted
    // three days ahead; each stores the days until of five days ago (today's + 5).
    void addStaleEntries()
    {
        setToday(QDate(2026, 12, 10));
        for (int i = 0; i < 4; ++i)
            addDue(QStringLiteral("Today %1").arg(i), 0);
        for (int days = 1; days <= 7; ++days)
            addDue(QStringLiteral("In %1").arg(days), days);
    }
    void addDue(const QString &name, int days)
    {
        Entry e;
        e.name = name;
        e.date =
            QDate(1980, 12, 10).addDays(days).toString(Qt::ISODate) + QStringLiteral(" 00:00:00");
        e.daysTil = days + 5;
        e.alertDays = 3;
        today[addEntry(e)] = days;
    }
    void setWritable(bool writable)
    {
        gdbMain->Execute(writable ? QStringLiteral("PRAGMA query_only = 0")
                                  : QStringLiteral("PRAGMA query_only = 1"));
    }

    std::map<std::int32_t, int> today; // id -> today's days until
};

TEST_F(UnwritableDatabaseTest, ComingEventsAreTodaysAndTheValuesAreStoredOnceWritable)
{
    addStaleEntries();
    setWritable(false);

    cDateHandler().SetDaysTil();
    cDateHandler().SetDaysTil(); // a refill after the start-up's pass
    EXPECT_TRUE(platform.messageBox.calls().empty()) << "the start-up tells it, once";
    ASSERT_TRUE(dates::daysTilStoreFailure().has_value());
    EXPECT_EQ(dates::daysTilStoreFailure()->number(), jet::err::ReadOnly);
    for (const auto &[id, days] : today) {
        EXPECT_EQ(vb::CInt(storedDaysTil(id)), days + 5) << "nothing could be stored";
        EXPECT_EQ(vb::CInt(dates::daysTilOf(vb::Variant(id), storedDaysTil(id))), days);
    }

    cDateHandler().SetComingEvents();
    ASSERT_TRUE(kxdatestest::listsInStep());
    std::map<std::int32_t, int> coming;
    for (int i = 1; i <= gcolUpcomingId.Count(); ++i)
        coming[vb::CLng(gcolUpcomingId.Item(i))] = vb::CInt(gcolUpcomingDaysTil.Item(i));
    std::map<std::int32_t, int> expected;
    for (const auto &[id, days] : today)
        if (days <= 3)
            expected[id] = days;
    EXPECT_EQ(coming, expected) << "the four of today and those of the next three days";

    // An entry saved meanwhile is compared by today's count too.
    const std::int32_t saved = today.begin()->first;
    cDateHandler().EditComingEvent(saved);
    EXPECT_EQ(vb::CLng(gcolUpcomingId.Item(gcolUpcomingId.Count())), saved);
    EXPECT_EQ(vb::CInt(gcolUpcomingDaysTil.Item(gcolUpcomingDaysTil.Count())), 0);

    setWritable(true);
    cDateHandler().SetDaysTil();
    EXPECT_FALSE(dates::daysTilCounted());
    for (const auto &[id, days] : today)
        EXPECT_EQ(vb::CInt(storedDaysTil(id)), days) << "stored once the file can be written";
    EXPECT_TRUE(platform.messageBox.calls().empty());
}

} // namespace
