/*
 * Checks the lookup helpers ReturnId, ReturnString and GetEventName against the fixture's open
 * database and its delivered Events rows. The tests pin case-insensitive matching, apostrophes
 * taken as plain text, empty results for missing rows, and the default on an aborted error. They
 * also check that lookups release grsShared, or leave an existing shared recordset on its current
 * row.
 */
#include "support/OpenDatabase.h"

#include "core/modDataSQL.h"
#include "core/mod_VOVuriv.h"
#include "platform/vb/Conversions.h"

#include <gtest/gtest.h>

namespace {

class Lookups : public kxtest::OpenDatabaseTest
{
};

TEST_F(Lookups, ReturnIdMatchesTextWithoutRegardToCase)
{
    struct Case
    {
        const char *value;
        std::int32_t id;
    };
    // -1 is ReturnId's result when no row matches; Wedding is not among the events.
    const Case cases[] = {{"birthday", 1}, {"BIRTHDAY", 1}, {"Reminder", 5}, {"Wedding", -1}};
    for (const Case &c : cases)
        EXPECT_EQ(ReturnId(QStringLiteral("Events"), QStringLiteral("Events_EventName"),
                           QString::fromUtf8(c.value), QStringLiteral("Events_Id")),
                  c.id)
            << c.value;
    EXPECT_TRUE(platform.messageBox.calls().empty());
    EXPECT_FALSE(grsShared); // closed and released
}

TEST_F(Lookups, ReturnIdTakesApostrophesAsText)
{
    const auto id = addEntry(QStringLiteral("O'Brien"), QStringLiteral("1970-04-01"));
    addEntry(QStringLiteral("Other"), QStringLiteral("1970-04-02"));
    EXPECT_EQ(ReturnId(QStringLiteral("Dazez"), QStringLiteral("Dazez_Name"),
                       QStringLiteral("O'Brien"), QStringLiteral("Dazez_Id")),
              id);
    // The whole string is compared as one name, so its quotes cannot turn the condition into one
    // that matches every row.
    EXPECT_EQ(ReturnId(QStringLiteral("Dazez"), QStringLiteral("Dazez_Name"),
                       QStringLiteral("x' OR '1'='1"), QStringLiteral("Dazez_Id")),
              -1);
    EXPECT_TRUE(platform.messageBox.calls().empty());
}

TEST_F(Lookups, ReturnStringGivesEmptyTextWithoutARow)
{
    EXPECT_EQ(ReturnString(QStringLiteral("Events"), QStringLiteral("Events_EventName"),
                           QStringLiteral("Events_ID"), 2),
              QStringLiteral("Anniversary"));
    // Id 4711 matches no entry, and the result is an empty string rather than an error box.
    EXPECT_EQ(ReturnString(QStringLiteral("Dazez"), QStringLiteral("Dazez_Name"),
                           QStringLiteral("Dazez_Id"), 4711),
              QString());
}

TEST_F(Lookups, AFailedLookupAskedAndAbortedReturnsItsDefault)
{
    // Answering Abort (3) to the read error makes ReturnString return its default empty string.
    platform.messageBox.expect(3, QStringLiteral("cDAO.RSReadFrom"));
    EXPECT_EQ(ReturnString(QStringLiteral("Nowhere"), QStringLiteral("x"), QStringLiteral("y"), 1),
              QString());
}

TEST_F(Lookups, GetEventNameLeavesTheSharedRecordsetWhereItWas)
{
    for (const char *name : {"A", "B", "C"})
        addEntry(QString::fromUtf8(name), QStringLiteral("2000-01-01"));
    ASSERT_EQ(cDAO().RSReadFrom(QStringLiteral("SELECT * FROM Dazez ORDER BY Dazez_Name")), 3);
    const auto shared = grsShared.identity();
    // The recordset is moved to B, the second row, so the final check shows that GetEventName did
    // not disturb the position.
    core::sharedRecordset().MoveNext();

    EXPECT_EQ(vb::CStr(GetEventName(3)), QStringLiteral("Holiday"));
    EXPECT_TRUE(GetEventName(99).isEmpty());

    EXPECT_EQ(grsShared.identity(), shared);
    EXPECT_EQ(vb::CStr(core::sharedRecordset().Field(QStringLiteral("Dazez_Name"))), QStringLiteral("B"));
}

} // namespace
