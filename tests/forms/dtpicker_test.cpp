/*
 * Tests the date and time picker: how the user's picture strings turn into Qt display formats,
 * which values it shows or refuses, when Change fires, and how Tab, the arrows and typed
 * separators move between its parts. Most tests build a DTPicker on the fixture's fresh form. They
 * set its value through vb::Variant and read back either the inner QDateTimeEdit's text or the
 * value through vb::CDate. The keyboard tests show and activate the window before sending keys,
 * and wait for it to become active.
 */
#include "platform/forms/DTPicker.h"
#include "platform/forms/Form.h"
#include "platform/vb/Conversions.h"
#include "platform/vb/Locale.h"
#include "platform/vb/RuntimeError.h"
#include "support/ScriptedPlatform.h"

#include <QApplication>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Builds a date from the calendar day plus seconds since midnight; 9:05 gives 9 * 3600 + 5 * 60 =
// 32700.
vb::Date at(int y, int mo, int d, int h = 0, int mi = 0, int s = 0)
{
    return vb::Date::fromDayAndTime(vb::Date::fromYmd(y, mo, d).dayNumber(),
                                    h * 3600 + mi * 60 + s);
}

// ISO text compares the date and time together and reads plainly in a failure message.
std::string text(const vb::Date &date)
{
    return QDateTime(date.date(), date.time()).toString(Qt::ISODate).toStdString();
}

class DTPickerTest : public ::testing::Test
{
protected:
    void SetUp() override { form = new Form(QStringLiteral("frmTest")); }
    void TearDown() override { delete form; }

    kxtest::ScriptedPlatform platform;
    Form *form = nullptr;
};

TEST(DisplayFormatTest, TheUsersPicturesBecomeQtFormats)
{
    const struct
    {
        const char *picture;
        const char *expected;
    } cases[] = {
        {"h:mm:ss tt", "h:mm:ss AP"},
        {"HH:mm", "HH:mm"},
        {"M/d/yyyy", "M/d/yyyy"},
        {"dd.MM.yyyy", "dd.MM.yyyy"},
        {"h 'o''clock' t", "h 'o''clock' AP"},
        {"'at' HH:mm", "'at' HH:mm"}, // a quoted t stays text
    };
    for (const auto &c : cases)
        EXPECT_EQ(qtDisplayFormat(QString::fromLatin1(c.picture)), QString::fromLatin1(c.expected))
            << c.picture;
}

TEST_F(DTPickerTest, ATimePickerShowsTheTimeAndKeepsTheDatePartOfItsValue)
{
    auto *dtp = new DTPicker(form, QStringLiteral("DTPDefaultTime"), DTPicker::Format::Time);
    // Only the time shows, but the value keeps the date part it was given.
    dtp->setValue(vb::Variant(at(1899, 12, 30, 9, 5)));
    EXPECT_EQ(dtp->edit()->text(), QStringLiteral("9:05:00 AM"));
    const vb::Date value = vb::CDate(dtp->Value());
    EXPECT_EQ(value.date(), QDate(1899, 12, 30));
    EXPECT_EQ(value.time(), QTime(9, 5));
    // A time picker has no calendar popup; the short-date picker below has one.
    EXPECT_FALSE(dtp->edit()->calendarPopup());
    // Another day's time: the picker's range is not the one day Qt gives a time-only edit.
    dtp->setValue(vb::Variant(at(2026, 1, 1, 7, 0)));
    EXPECT_EQ(vb::CDate(dtp->Value()).date(), QDate(2026, 1, 1));
    EXPECT_EQ(dtp->edit()->text(), QStringLiteral("7:00:00 AM"));
}

TEST_F(DTPickerTest, AShortDatePickerShowsTheShortDateWithinItsRange)
{
    auto *dtp = new DTPicker(form, QStringLiteral("DTPdate"), DTPicker::Format::ShortDate);
    dtp->setMinDate(vb::Date::fromYmd(1900, 1, 1));
    dtp->setMaxDate(vb::Date::fromYmd(2100, 12, 31));
    EXPECT_TRUE(dtp->edit()->calendarPopup());
    // A string value is converted to a date before it is shown.
    dtp->setValue(vb::Variant(QStringLiteral("7/4/1976")));
    EXPECT_EQ(dtp->edit()->text(), QStringLiteral("7/4/1976"));
    dtp->setValue(vb::Variant(at(2100, 12, 31, 23, 59, 59)));
    EXPECT_EQ(vb::CDate(dtp->Value()).date(), QDate(2100, 12, 31));
    // The first two dates fall just outside MinDate and MaxDate and share one error number. A null
    // value raises 94 and a non-date string raises 13.
    const struct
    {
        vb::Variant value;
        int error;
    } refused[] = {
        {vb::Variant(vb::Date::fromYmd(1899, 12, 31)), 35775},
        {vb::Variant(vb::Date::fromYmd(2101, 1, 1)), 35775},
        {vb::Variant::null(), 94},
        {vb::Variant(QStringLiteral("no date")), 13},
    };
    for (const auto &c : refused) {
        try {
            dtp->setValue(c.value);
            // Reached only if setValue did not throw.
            ADD_FAILURE() << "no error for " << c.error;
        } catch (const vb::RuntimeError &e) {
            EXPECT_EQ(e.number(), c.error);
        }
    }
    // After every refusal the value is still the last one accepted, the range's final day.
    EXPECT_EQ(vb::CDate(dtp->Value()).date(), QDate(2100, 12, 31))
        << "a refused value changes nothing";
}

TEST_F(DTPickerTest, ChangeFiresOncePerChangeFromCodeOrTheUser)
{
    auto *dtp = new DTPicker(form, QStringLiteral("DTPtime"), DTPicker::Format::Time);
    dtp->setValue(vb::Variant(at(1899, 12, 30, 9, 0)));
    // The spy starts after the first value, so that setting is not counted.
    QSignalSpy changes(dtp, &DTPicker::Change);
    dtp->setValue(vb::Variant(at(1899, 12, 30, 9, 0)));
    EXPECT_EQ(changes.count(), 0) << "the same value";
    dtp->setValue(vb::Variant(at(1899, 12, 30, 10, 30)));
    EXPECT_EQ(changes.count(), 1);

    form->show();
    QApplication::setActiveWindow(form);
    // Key clicks reach the edit only once the window is active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    dtp->SetFocus();
    // Up on the hour section turns 10:30 into 11:30, one more Change.
    dtp->edit()->setCurrentSection(QDateTimeEdit::HourSection);
    QTest::keyClick(dtp->edit(), Qt::Key_Up);
    EXPECT_EQ(changes.count(), 2);
    EXPECT_EQ(vb::CDate(dtp->Value()).time(), QTime(11, 30));
}

TEST_F(DTPickerTest, IsOneTabStopWhoseArrowsGoFromPartToPart)
{
    auto *before = new QLineEdit(form);
    auto *dtp = new DTPicker(form, QStringLiteral("DTPtime"), DTPicker::Format::Time);
    auto *after = new QLineEdit(form);
    // The tab order is before, then the picker, then after.
    QWidget::setTabOrder(before, dtp);
    QWidget::setTabOrder(dtp, after);
    dtp->setValue(vb::Variant(at(1899, 12, 30, 9, 5)));
    form->show();
    QApplication::setActiveWindow(form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));

    // Tab enters on the first part (the hour), Shift+Tab on the last (AM/PM).
    before->setFocus();
    QTest::keyClick(before, Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), dtp->edit());
    EXPECT_EQ(dtp->edit()->currentSection(), QDateTimeEdit::HourSection);
    // Right goes to the next part, Up and Down change it; Right stops at the last part, Left at
    // the first.
    const struct
    {
        Qt::Key key;
        QDateTimeEdit::Section section;
        QTime time;
    } presses[] = {
        {Qt::Key_Right, QDateTimeEdit::MinuteSection, QTime(9, 5)},
        {Qt::Key_Up, QDateTimeEdit::MinuteSection, QTime(9, 6)},
        {Qt::Key_Right, QDateTimeEdit::SecondSection, QTime(9, 6)},
        {Qt::Key_Right, QDateTimeEdit::AmPmSection, QTime(9, 6)},
        {Qt::Key_Right, QDateTimeEdit::AmPmSection, QTime(9, 6)},
        {Qt::Key_Left, QDateTimeEdit::SecondSection, QTime(9, 6)},
        {Qt::Key_Left, QDateTimeEdit::MinuteSection, QTime(9, 6)},
        {Qt::Key_Left, QDateTimeEdit::HourSection, QTime(9, 6)},
        {Qt::Key_Left, QDateTimeEdit::HourSection, QTime(9, 6)},
        {Qt::Key_Down, QDateTimeEdit::HourSection, QTime(8, 6)},
    };
    for (const auto &p : presses) {
        QTest::keyClick(dtp->edit(), p.key);
        EXPECT_EQ(dtp->edit()->currentSection(), p.section) << p.key;
        EXPECT_EQ(vb::CDate(dtp->Value()).time(), p.time) << p.key;
    }
    // One Tab leaves it, from whichever part; one Shift+Tab comes back.
    QTest::keyClick(dtp->edit(), Qt::Key_Right);
    QTest::keyClick(dtp->edit(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), after);
    QTest::keyClick(after, Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), dtp->edit());
    // Shift+Tab comes back on the last part, AM/PM.
    EXPECT_EQ(dtp->edit()->currentSection(), QDateTimeEdit::AmPmSection);
    QTest::keyClick(dtp->edit(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), before);
}

// A date or time typed whole, separators included, as the user reads it: each separator ends the
// part typed before it, also when Qt's edit already went on to the next part after its last digit.
TEST_F(DTPickerTest, ADateOrTimeTypedWithItsSeparatorsFillsThePickersOwnParts)
{
    // Each typed value replaces only the picker's date or time part of 2026-12-12 09:05. Typing
    // 2:59 into a time picker gives 2026-12-12 02:59, and 1/5/1990 into a date picker keeps 9:05.
    const struct
    {
        const char *locale;
        DTPicker::Format format;
        const char *typed;
        vb::Date expected;
    } cases[] = {
        {"en_US", DTPicker::Format::ShortDate, "1/5/1990", at(1990, 1, 5, 9, 5)},
        {"en_US", DTPicker::Format::ShortDate, "12/25/1990", at(1990, 12, 25, 9, 5)},
        {"en_US", DTPicker::Format::ShortDate, "10/1/2001", at(2001, 10, 1, 9, 5)},
        {"en_US", DTPicker::Format::Time, "2:59", at(2026, 12, 12, 2, 59)},
        {"en_US", DTPicker::Format::Time, "11:5:07", at(2026, 12, 12, 11, 5, 7)},
        {"de_DE", DTPicker::Format::ShortDate, "24.12.1990", at(1990, 12, 24, 9, 5)},
        {"de_DE", DTPicker::Format::ShortDate, "1.2.1990", at(1990, 2, 1, 9, 5)},
        {"de_DE", DTPicker::Format::Time, "7:30", at(2026, 12, 12, 7, 30)},
        {"de_DE", DTPicker::Format::Time, "14:05", at(2026, 12, 12, 14, 5)},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << c.locale << " " << c.typed);
        // The locale's pictures are set only while the picker is built and then restored, so the
        // picker keeps the pictures it was made with and later cases start from the saved ones.
        const vb::LocalePictures saved = vb::userPictures();
        vb::setUserPictures(vb::picturesFor(QLocale(QString::fromLatin1(c.locale))));
        Form window(QStringLiteral("frmTyped"));
        auto *before = new QLineEdit(&window);
        auto *dtp = new DTPicker(&window, QStringLiteral("DTPtyped"), c.format);
        auto *after = new QLineEdit(&window);
        vb::setUserPictures(saved);
        QWidget::setTabOrder(before, dtp);
        QWidget::setTabOrder(dtp, after);
        dtp->setValue(vb::Variant(at(2026, 12, 12, 9, 5)));
        window.show();
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        before->setFocus();
        QTest::keyClick(before, Qt::Key_Tab);
        ASSERT_EQ(QApplication::focusWidget(), dtp->edit());

        // A keyboard that needs Shift for a separator sends Shift's own press first.
        for (QChar ch : QString::fromLatin1(c.typed)) {
            // Separators are sent with Shift held, as a keyboard that needs Shift for them would
            // send them.
            if (!ch.isDigit()) {
                QTest::keyPress(dtp->edit(), Qt::Key_Shift);
                QTest::keyClick(dtp->edit(), ch.toLatin1(), Qt::ShiftModifier);
                QTest::keyRelease(dtp->edit(), Qt::Key_Shift);
            } else {
                QTest::keyClick(dtp->edit(), ch.toLatin1());
            }
        }
        EXPECT_EQ(QApplication::focusWidget(), dtp->edit()) << "a separator left the picker";
        EXPECT_EQ(text(vb::CDate(dtp->Value())), text(c.expected))
            << dtp->edit()->text().toStdString();
        // An empty after field shows that no keystroke went past the picker.
        EXPECT_TRUE(after->text().isEmpty()) << after->text().toStdString();
        // Tab still leaves it, from whichever part the typing ended in.
        QTest::keyClick(dtp->edit(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), after);
        EXPECT_EQ(text(vb::CDate(dtp->Value())), text(c.expected));
    }
}

} // namespace
