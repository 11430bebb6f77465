// The real program on a virtual X display under a fake clock (faketime) in Berlin, running ten
// times as fast as the real one over the spring change of daylight-saving time: the local
// minutes 02:00-02:59 of 28 March 2027 never come, and an entry due at 02:30 that day still
// pops up its notice, after 03:00; and over midnight, the new day's notices are the new day's.
// Skipped where Xvfb, xdotool or faketime is missing.

#include "ProgramOnDisplay.h"

#include <QDeadlineTimer>

#include <gtest/gtest.h>

namespace {

const QString kNotice = QStringLiteral("Notice$");

class ClockE2ETest : public kxe2e::ProgramOnDisplayTest
{
protected:
    void SetUp() override
    {
        ProgramOnDisplayTest::SetUp();
        // The fake clock comes as a preloaded library, ahead of the address sanitizer's runtime
        // in a sanitized build, which would otherwise refuse to start.
        mEnv.insert(QStringLiteral("ASAN_OPTIONS"),
                    mEnv.value(QStringLiteral("ASAN_OPTIONS")) +
                        QStringLiteral(":verify_asan_link_order=0"));
    }
};

TEST_F(ClockE2ETest, ANoticeDueInTheHourTheSpringChangeSkipsComesAfterIt)
{
    QString faketime;
    if (!need(QStringLiteral("faketime"), &faketime))
        return;
    execute({QStringLiteral("UPDATE Settings SET Settings_TimerOn = 1, "
                            "Settings_ShowEventsAtStart = 0"),
             QStringLiteral("INSERT INTO Dazez (Events_Id, Dazez_Name, Dazez_Date, Dazez_Time, "
                            "Dazez_AlertDays, Dazez_DaysTil) VALUES (1, 'Ann', "
                            "'1990-03-28 00:00:00', '1899-12-30 02:30:00', 0, 0)")});
    mEnv.insert(QStringLiteral("TZ"), QStringLiteral("Europe/Berlin"));
    // Three fake minutes (eighteen real seconds) before the change, for the start to end first:
    // a notice timer that was not yet running over the skipped hour would rightly not make it up.
    const QString window =
        startProgram({faketime, QStringLiteral("-f"), QStringLiteral("@2027-03-28 01:57:00 x10")});
    ASSERT_FALSE(window.isEmpty()) << "the main window did not show";

    EXPECT_TRUE(waitUntil([&] { return !shown(kNotice).isEmpty(); }, 90000))
        << "no notice after the skipped hour";
    EXPECT_EQ(shown(kNotice).size(), 1);
    EXPECT_EQ(mProgram->state(), QProcess::Running);
}

// Across midnight, entries due at 00:00: the new day's notices are those of the new day's coming
// events (an entry coming on both days, an entry of the new day itself); the entry of the day that
// just ended is no longer coming and pops up nothing. Each entry has its own event type, so its
// notice is known by its title.
TEST_F(ClockE2ETest, AtMidnightTheNoticesAreThoseOfTheNewDay)
{
    QString faketime;
    if (!need(QStringLiteral("faketime"), &faketime))
        return;
    const auto entry = [](const char *name, int type, const char *date, int alertDays) {
        return QStringLiteral("INSERT INTO Dazez (Events_Id, Dazez_Name, Dazez_Date, Dazez_Time, "
                              "Dazez_AlertDays, Dazez_DaysTil) VALUES (%1, '%2', '%3 00:00:00', "
                              "'1899-12-30 00:00:00', %4, 0)")
            .arg(type)
            .arg(QLatin1String(name), QLatin1String(date))
            .arg(alertDays);
    };
    execute({QStringLiteral("UPDATE Settings SET Settings_TimerOn = 1, Settings_SoundOn = 0, "
                            "Settings_ShowEventsAtStart = 0"),
             entry("Yday", 2, "1990-01-14", 0),  // Anniversary: the day ending
             entry("Both", 3, "1990-01-16", 2),  // Holiday: coming on both days
             entry("Tday", 1, "1990-01-15", 1)}); // Birthday: the new day
    mEnv.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
    // Ninety fake seconds (nine real ones) before midnight, for the start to end first.
    const QString window =
        startProgram({faketime, QStringLiteral("-f"), QStringLiteral("@2027-01-14 23:58:30 x10")});
    ASSERT_FALSE(window.isEmpty()) << "the main window did not show";
    ASSERT_TRUE(shown(QStringLiteral("Notice$")).isEmpty()) << "a notice before midnight";

    EXPECT_TRUE(waitUntil(
        [&] {
            return !shown(QStringLiteral("^Holiday Notice$")).isEmpty() &&
                   !shown(QStringLiteral("^Birthday Notice$")).isEmpty();
        },
        60000))
        << "the new day's notices did not come";
    // The ended day's would have come with them, at the first tick of the new day; watched a
    // little longer, none comes.
    const QDeadlineTimer watched(3000);
    bool stale = false;
    while (!watched.hasExpired() && !stale)
        stale = !shown(QStringLiteral("^Anniversary Notice$")).isEmpty();
    EXPECT_FALSE(stale) << "the entry of the day that ended popped up on the new day";
    EXPECT_EQ(shown(QStringLiteral("Notice$")).size(), 2);
    EXPECT_EQ(mProgram->state(), QProcess::Running);
}

} // namespace
