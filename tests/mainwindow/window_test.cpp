// The window's make-up: its controls where the design puts them, and readable by screen readers.

#include "MainWindowFixture.h"

#include "platform/forms/DTPicker.h"
#include "platform/forms/MonthView.h"
#include "platform/forms/TabControl.h"

#include <QAccessible>
#include <QApplication>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>

using kxmaintest::MainWindowTest;

namespace {

// Returns the name the accessibility layer gives the widget, or an empty string when Qt has no
// accessible interface for it.
QString accessibleName(QWidget *widget)
{
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(widget);
    return a ? a->text(QAccessible::Name) : QString();
}

// The name of the label a screen reader announces with the field.
QString labelName(QWidget *widget)
{
    // Takes the first object that the field's Label relation points to and reads that object's
    // name; a field with no label relation gives an empty string.
    QAccessibleInterface *a = QAccessible::queryAccessibleInterface(widget);
    if (!a)
        return {};
    const auto labels = a->relations(QAccessible::Label);
    return labels.isEmpty() ? QString() : labels.first().first->text(QAccessible::Name);
}

// Adds nothing to the fixture; it only gives this file's tests their own suite name.
class WindowTest : public MainWindowTest
{
};

TEST_F(WindowTest, TheTabsHoldTheirControlsAndThePlaceholderLiesOutsideTheWindow)
{
    addEntry(QStringLiteral("Ann"), QStringLiteral("1980-12-12"));
    load();
    EXPECT_EQ(frm->tab1->TabCaption(0), QStringLiteral("Events      "));
    EXPECT_EQ(frm->tab1->TabCaption(1), QStringLiteral("Settings"));
    EXPECT_EQ(frm->lvw1->parentWidget(), frm->tab1->page(0));
    EXPECT_EQ(frm->MonthView1->parentWidget(), frm->tab1->page(0));
    // Each control of the Settings tab must sit directly on the second page, not on the window or
    // the first page.
    for (platform::Control *c : std::initializer_list<platform::Control *>{
             frm->chkSound, frm->chkTimerOn, frm->chkShowEvents, frm->chkSysTray,
             frm->cboDefalutAlertDays, frm->cboDefaultEvent, frm->DTPDefaultTime})
        EXPECT_EQ(c->parentWidget(), frm->tab1->page(1)) << c->Name().toStdString();

    // Every control of a page lies inside it, and the tab control inside the window above
    // the status bar.
    for (int page = 0; page < 2; ++page) {
        // Each page is made current before its rectangle is read, so the check runs on the page as
        // it is shown.
        frm->tab1->setTab(page);
        // rect() is in the page's own coordinates, as is each child's geometry(), so containment
        // compares positions of the same origin.
        const QRect area = frm->tab1->page(page)->rect();
        for (platform::Control *c : frm->Controls()) {
            if (c->parentWidget() == frm->tab1->page(page)) {
                EXPECT_TRUE(area.contains(c->geometry())) << c->Name().toStdString();
            }
        }
    }
    // QRect::bottom() is top + height - 1, so the status bar ending on the window's last row is
    // height() - 1.
    EXPECT_LE(frm->tab1->geometry().bottom(), frm->statBar1->geometry().top());
    EXPECT_EQ(frm->statBar1->geometry().bottom(), frm->height() - 1);

    EXPECT_EQ(frm->chkDummy->Caption(), QStringLiteral("PlatzHolder"));
    // The placeholder is a child of the window itself, placed far to the left of and above its
    // area.
    EXPECT_NEAR(frm->chkDummy->Left(), -5000, 15); // to the pixel
    EXPECT_NEAR(frm->chkDummy->Top(), -100, 15);
    EXPECT_EQ(frm->chkDummy->parentWidget(), frm);
}

TEST_F(WindowTest, ScreenReadersReadTheTabsTheListAndEachFieldByItsCaption)
{
    addEntry(QStringLiteral("Ann"), QStringLiteral("1980-12-12"));
    addEntry(QStringLiteral("Bob"), QStringLiteral("1975-12-20"), 2);
    load();
    // Check boxes carry their caption as their own accessible name.
    const struct
    {
        platform::Control *control;
        const char *name;
    } boxes[] = {
        {frm->chkSound, "Use Alarm sound"},
        {frm->chkTimerOn, "Timer ON"},
        {frm->chkShowEvents, "Show Events at start up"},
        {frm->chkSysTray, "Start in System Tray"},
    };
    for (const auto &b : boxes)
        EXPECT_EQ(accessibleName(b.control->inner()), QString::fromLatin1(b.name));
    // Combo boxes and the time picker have no caption of their own; a screen reader takes the name
    // from the label tied to them.
    const struct
    {
        platform::Control *control;
        const char *label;
    } fields[] = {
        {frm->cboDefalutAlertDays, "Default Alert days:"},
        {frm->cboDefaultEvent, "Default Event:"},
        {frm->DTPDefaultTime, "Default Event Time:"},
    };
    for (const auto &f : fields)
        EXPECT_EQ(labelName(f.control->inner()), QString::fromLatin1(f.label))
            << f.control->Name().toStdString();
    // The alert days are only chosen from the list: a list, without a line to type into among
    // its parts. The event's text can be typed.
    EXPECT_EQ(
        QAccessible::queryAccessibleInterface(frm->cboDefalutAlertDays->inner())->childCount(), 1);
    EXPECT_EQ(QAccessible::queryAccessibleInterface(frm->cboDefaultEvent->inner())->childCount(),
              2);

    // The tab control's inner widget is taken to be a QTabWidget, whose tab bar holds one
    // accessible child per tab.
    auto *tabs = static_cast<QTabWidget *>(frm->tab1->inner());
    QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(tabs->tabBar());
    ASSERT_NE(bar, nullptr);
    // Stops the test before child(1) is read when fewer than two tabs are exposed.
    ASSERT_EQ(bar->childCount() >= 2, true);
    // The first tab's caption is laid out with six blanks after its word; they are not read.
    EXPECT_EQ(bar->child(0)->text(QAccessible::Name), QStringLiteral("Events"));
    EXPECT_EQ(bar->child(1)->text(QAccessible::Name), QStringLiteral("Settings"));

    QAccessibleInterface *list = QAccessible::queryAccessibleInterface(frm->lvw1->tree());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->text(QAccessible::Name), QStringLiteral("Events"));
    // A null table interface means the list is not exposed as a table, and the cell checks below
    // could not run.
    QAccessibleTableInterface *table = list->tableInterface();
    ASSERT_NE(table, nullptr);
    const QStringList headers{"Name", "Date", "Event", "Days Til"};
    ASSERT_EQ(table->columnCount(), 4);
    for (int c = 0; c < 4; ++c)
        EXPECT_EQ(table->columnDescription(c), headers[c]);
    // The fixture's today is 2026-12-10, so 12/12 is 2 days away and 12/20 is 10; soonest first
    // puts Ann before Bob. The default event kind shows as Birthday, kind 2 as Anniversary.
    const QStringList rows[] = {{"Ann", "12/12/1980", "Birthday", "2"},
                                {"Bob", "12/20/1975", "Anniversary", "10"}};
    ASSERT_EQ(table->rowCount(), 2);
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 4; ++c) {
            QAccessibleInterface *cell = table->cellAt(r, c);
            ASSERT_NE(cell, nullptr) << r << "," << c;
            EXPECT_EQ(cell->text(QAccessible::Name), rows[r][c]) << r << "," << c;
        }
}

} // namespace

namespace {

TEST_F(WindowTest, TabGoesThroughTheSettingsTabOneStopPerField)
{
    load();
    frm->tab1->setTab(1);
    // Key clicks go to the focus widget, which only moves between controls in an active window, so
    // the test waits until the window is active.
    QApplication::setActiveWindow(frm);
    ASSERT_TRUE(QTest::qWaitForWindowActive(frm));
    frm->chkSound->SetFocus();
    // "Start in System Tray" is shown, not offered: Tab passes it by.
    const QStringList order = {"chkSound",        "chkTimerOn",
                               "chkShowEvents",   "cboDefalutAlertDays",
                               "cboDefaultEvent", "DTPDefaultTime"};
    // Gives an empty name when no control is active, so a failed step prints a value instead of
    // reading through a null pointer.
    const auto active = [this] {
        platform::Control *control = frm->ActiveControl();
        return control ? control->Name() : QString();
    };
    ASSERT_EQ(active(), order.first());
    for (qsizetype i = 1; i < order.size(); ++i) {
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(active(), order[i]) << "Tab from " << order[i - 1].toStdString();
    }
    // One Tab past the last field must leave the time picker, not cycle inside its own parts.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_NE(active(), order.last()) << "one Tab leaves the time picker";
    // Shift+Tab brings focus back to the time picker; the loop then checks each field and steps
    // back once more, and the press after chkSound is not checked.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    for (qsizetype i = order.size() - 1; i >= 0; --i) {
        EXPECT_EQ(active(), order[i]) << "Shift+Tab";
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    }
}

} // namespace
