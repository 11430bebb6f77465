// The real program on a virtual X display under a fake clock (faketime) in Berlin, running ten
// times as fast as the real one over the spring change of daylight-saving time: the local
// minutes 02:00-02:59 of 28 March 2027 never come, and an entry due at 02:30 that day still
// pops up its notice, after 03:00. Skipped where Xvfb, xdotool or faketime is missing.

#include "ProgramOnDisplay.h"

#include <gtest/gtest.h>

namespace {

const QString kNotice = QStringLiteral("Notice$");

class ClockE2ETest : public kxe2e::ProgramOnDisplayTest
{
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

} // namespace
