// A user back from a weekend away: forty entries come up today, and the real program shows a
// notice for each at its start. Every notice lies wholly on the 1024 x 768 screen, so that each
// one can be read and closed. Skipped where Xvfb or xdotool is missing.

#include "ProgramOnDisplay.h"

#include <QDate>
#include <QTime>

#include <gtest/gtest.h>

namespace {

const QString kNotice = QStringLiteral("Notice$");
constexpr int kEntries = 40;
constexpr int kScreenWidth = 1024;
constexpr int kScreenHeight = 768;

class NoticesOnScreenE2ETest : public kxe2e::ProgramOnDisplayTest
{
};

TEST_F(NoticesOnScreenE2ETest, FortyNoticesAtTheStartAllLieWhollyOnTheScreen)
{
    // Today's date in an earlier year: days until 0, a coming event. The default time of day
    // twelve hours away keeps the notice timer from showing anything of its own.
    const QString today = QDate::currentDate().toString(QStringLiteral("MM-dd"));
    const QString defaultTime = QTime::currentTime().addSecs(12 * 3600).toString("HH:mm:00");
    QStringList statements;
    statements << QStringLiteral("UPDATE Settings SET Settings_DefaultDisplayTime = "
                                 "'1899-12-30 %1'")
                      .arg(defaultTime);
    for (int i = 1; i <= kEntries; ++i)
        statements << QStringLiteral("INSERT INTO Dazez (Events_Id, Dazez_Name, Dazez_Date, "
                                     "Dazez_Time, Dazez_AlertDays, Dazez_DaysTil) VALUES (1, "
                                     "'Guest %1', '1980-%2 00:00:00', '1899-12-30 %3', 3, 0)")
                          .arg(i)
                          .arg(today, defaultTime);
    execute(statements);

    ASSERT_FALSE(startProgram().isEmpty()) << "the main window did not show";
    QStringList notices;
    waitUntil([&] { return (notices = shown(kNotice)).size() >= kEntries; });
    ASSERT_EQ(notices.size(), kEntries);

    for (const QString &notice : notices) {
        // The geometry may not be reported yet for a window that has only just been mapped.
        int x = -1, y = -1, width = -1, height = -1;
        waitUntil([&] {
            width = geometry(notice, "WIDTH");
            height = geometry(notice, "HEIGHT");
            x = geometry(notice, "X");
            y = geometry(notice, "Y");
            return width > 0 && height > 0;
        });
        EXPECT_TRUE(x >= 0 && y >= 0 && x + width <= kScreenWidth && y + height <= kScreenHeight)
            << "notice " << notice.toStdString() << " at " << x << ", " << y << " (" << width
            << " x " << height << ")";
    }
}

} // namespace
