// What the window layer tells the accessibility interface, read in the program itself; the
// end-to-end test reads the same through the desktop's interface.

#include "FormsFixture.h"

#include "platform/forms/Accessibility.h"
#include "platform/forms/Controls.h"
#include "platform/forms/ImageList.h"
#include "platform/forms/MonthView.h"
#include "platform/forms/TabControl.h"
#include "platform/forms/Toolbar.h"

#include <QAccessible>
#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

using namespace platform;

namespace {

QAccessibleInterface *a11y(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object);
}

QStringList childNames(QAccessibleInterface *node)
{
    QStringList names;
    for (int i = 0; i < node->childCount(); ++i)
        names << node->child(i)->object()->objectName();
    return names;
}

class AccessibilityTest : public kxformstest::FormTest
{
protected:
    Form *makeForm()
    {
        auto *form = new Form(QStringLiteral("frmTest"));
        form->setClientSize(3000, 2000);
        form->setCaption(QStringLiteral("Notice"));
        return form;
    }
};

TEST_F(AccessibilityTest, AWindowIsAFrameADialogWhileModalAndKeepsItsNameMinimised)
{
    Form *form = makeForm();
    QAccessibleInterface *window = a11y(form);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->role(), QAccessible::Window);
    EXPECT_FALSE(window->state().modal);
    form->showMinimized();
    EXPECT_TRUE(form->isMinimized());
    EXPECT_EQ(window->text(QAccessible::Name), QStringLiteral("Notice"));
    form->showNormal();
    form->setWindowModality(Qt::ApplicationModal);
    EXPECT_EQ(window->role(), QAccessible::Dialog);
    EXPECT_TRUE(window->state().modal);
}

TEST_F(AccessibilityTest, AStatusBarIsReadAsAStatusBarWithItsPanelsTexts)
{
    Form *form = makeForm();
    auto *bar = new StatusBar(form, QStringLiteral("statBar1"), 2);
    bar->Panels(1).setText(QStringLiteral("Your data has been saved."));
    QAccessibleInterface *status = a11y(bar);
    EXPECT_EQ(status->role(), QAccessible::StatusBar);
    EXPECT_EQ(status->text(QAccessible::Name), QStringLiteral("Your data has been saved."));
    bar->Panels(2).setText(QStringLiteral("Edit Mode"));
    const QString both = QStringLiteral("Your data has been saved. Edit Mode");
    EXPECT_EQ(status->text(QAccessible::Name), both);
    QAccessibleTextInterface *text = status->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->characterCount(), both.size());
    EXPECT_EQ(text->text(0, -1), both);
    EXPECT_EQ(text->text(5, 9), QStringLiteral("data"));
}

TEST_F(AccessibilityTest, ControlsOutsideTheWindowAreNotPresentedButKeepTheirWork)
{
    Form *form = makeForm();
    auto *inside = new CommandButton(form, QStringLiteral("cmdOK"), QStringLiteral("&OK"));
    inside->Move(120, 120, 900, 300);
    auto *below = new CommandButton(form, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"));
    below->Move(120, 2500, 900, 300);
    below->setCancel(true);
    CheckBox *sink = makeFocusSink(form, QStringLiteral("chkDummy"), QStringLiteral("Fake"));
    EXPECT_FALSE(liesOutsideItsWindow(inside));
    EXPECT_TRUE(liesOutsideItsWindow(below));
    EXPECT_TRUE(liesOutsideItsWindow(sink));

    form->show();
    QApplication::setActiveWindow(form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    EXPECT_FALSE(childNames(a11y(form)).contains(QStringLiteral("cmdCancel")));
    EXPECT_FALSE(childNames(a11y(form)).contains(QStringLiteral("chkDummy")));
    EXPECT_TRUE(childNames(a11y(form)).contains(QStringLiteral("cmdOK")));
    for (Control *hidden : std::initializer_list<Control *>{below, sink}) {
        QAccessibleInterface *inner = a11y(hidden->inner());
        EXPECT_TRUE(inner->state().invisible) << hidden->Name().toStdString();
        EXPECT_EQ(inner->parent()->indexOfChild(inner), -1);
        EXPECT_EQ(a11y(hidden)->childCount(), 0);
    }
    QAccessibleInterface *sinkBox = a11y(sink->inner());
    EXPECT_EQ(sinkBox->role(), QAccessible::CheckBox);
    EXPECT_EQ(sinkBox->text(QAccessible::Name), QStringLiteral("Fake"));
    EXPECT_FALSE(a11y(inside->inner())->state().invisible);

    // Their work: the focus goes to the sink, Esc clicks the cancel button.
    sink->SetFocus();
    EXPECT_EQ(QApplication::focusWidget(), sink->inner());
    EXPECT_TRUE(a11y(sink->inner())->state().focused);
    int cancelled = 0;
    QObject::connect(below, &CommandButton::Click, form, [&] { ++cancelled; });
    QTest::keyClick(sink->inner(), Qt::Key_Escape);
    EXPECT_EQ(cancelled, 1);

    // Brought onto the window, a control is presented again.
    below->Move(1200, 120, 900, 300);
    EXPECT_TRUE(childNames(a11y(form)).contains(QStringLiteral("cmdCancel")));
    EXPECT_FALSE(a11y(below->inner())->state().invisible);
    EXPECT_EQ(a11y(below->inner())->role(), QAccessible::Button);
}

TEST_F(AccessibilityTest, TheCalendarsArrowsAndTheToolbarHaveNamesAPersonUnderstands)
{
    Form *form = makeForm();
    auto *calendar = new MonthView(form, QStringLiteral("MonthView1"));
    QStringList arrows;
    for (const char *name : {"qt_calendar_prevmonth", "qt_calendar_nextmonth"})
        if (QWidget *arrow = calendar->inner()->findChild<QWidget *>(QLatin1String(name)))
            arrows << a11y(arrow)->text(QAccessible::Name);
    EXPECT_EQ(arrows, (QStringList{"Previous month", "Next month"}));
    auto *toolbar = new Toolbar(form, QStringLiteral("tlBar1"));
    EXPECT_EQ(a11y(toolbar->inner())->text(QAccessible::Name), QStringLiteral("Toolbar"));
}

TEST_F(AccessibilityTest, ALabelNamesItsFieldAndTheNameFollowsTheCaption)
{
    Form *form = makeForm();
    auto *label = new Label(form, QStringLiteral("lbl2"));
    auto *field = new TextBox(form, QStringLiteral("Txt1"));
    labelFor(label, field);
    label->setCaption(QStringLiteral("Almanoria Website:"));
    QAccessibleInterface *box = a11y(field->inner());
    EXPECT_EQ(box->text(QAccessible::Name), QStringLiteral("Almanoria Website:"));
    const auto labels = box->relations(QAccessible::Label);
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.first().first->text(QAccessible::Name), QStringLiteral("Almanoria Website:"));
}

// A focus sink that has the focus is presented as what it stands for: the display field that
// passed the focus on, else the window's content; never as itself.
class FocusSinkTest : public AccessibilityTest
{
protected:
    void SetUp() override
    {
        form = makeForm();
        for (int i = 0; i < 3; ++i) {
            auto *label = new Label(form, QStringLiteral("lbl1"), captions[i]);
            label->Move(120, 120 + i * 400, 800, 240);
            fields[i] = new TextBox(form, names[i]);
            fields[i]->Move(1000, 120 + i * 400, 1500, 300);
            fields[i]->setLocked(true);
            fields[i]->setText(texts[i]);
            labelFor(label, fields[i]);
        }
        after = new CommandButton(form, QStringLiteral("cmdOK"), QStringLiteral("&OK"));
        after->Move(120, 1500, 900, 300);
        sink = makeFocusSink(form, QStringLiteral("chkDummy"), QStringLiteral("Fake"));
        for (TextBox *field : fields)
            QObject::connect(field, &TextBox::GotFocus, form,
                             [this, field] { passFocusOn(field, sink); });
        QWidget::setTabOrder(fields[0], fields[1]);
        QWidget::setTabOrder(fields[1], fields[2]);
        QWidget::setTabOrder(fields[2], sink);
        QWidget::setTabOrder(sink, after);
        form->show();
        QApplication::setActiveWindow(form);
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    }

    // What the screen reader meets as the focus: the focused object, as its window lists it.
    QAccessibleInterface *focus() const
    {
        QAccessibleInterface *box = a11y(QApplication::focusWidget());
        QAccessibleInterface *window = a11y(form);
        const int index = window->indexOfChild(box);
        return index < 0 ? nullptr : window->child(index);
    }

    void expectPresentedAs(const QString &name, const QString &text)
    {
        EXPECT_EQ(QApplication::focusWidget(), sink->inner());
        QAccessibleInterface *presented = focus();
        ASSERT_NE(presented, nullptr) << "the window does not list the focus";
        EXPECT_EQ(presented->role(), QAccessible::EditableText);
        EXPECT_EQ(presented->text(QAccessible::Name), name);
        ASSERT_NE(presented->textInterface(), nullptr);
        QAccessibleTextInterface *read = presented->textInterface();
        EXPECT_EQ(read->text(0, read->characterCount()), text);
        EXPECT_TRUE(presented->state().focused);
        EXPECT_TRUE(presented->state().readOnly);
        EXPECT_FALSE(presented->state().invisible);
        EXPECT_EQ(presented->parent()->object(), form);
        if (QAccessibleActionInterface *actions = presented->actionInterface())
            EXPECT_TRUE(actions->actionNames().isEmpty()) << "the sink's toggle is offered";
    }

    const QString names[3] = {"txtName", "txtEventType", "txtDate"};
    const QString captions[3] = {"Name:", "Event:", "Event Date:"};
    const QString texts[3] = {"Anna Berg", "Birthday", "3/12/1992"};
    Form *form = nullptr;
    TextBox *fields[3] = {};
    CommandButton *after = nullptr;
    CheckBox *sink = nullptr;
};

TEST_F(FocusSinkTest, TheFieldThatPassedTheFocusOnIsPresentedAndTheKeysGoOnFromIt)
{
    fields[0]->SetFocus();
    {
        SCOPED_TRACE("passed on by the name");
        expectPresentedAs(QStringLiteral("Name:"), QStringLiteral("Anna Berg"));
    }
    // Tab, Down and Right go on from the field the sink stands for; Shift+Tab, Up and Left back.
    const struct
    {
        Qt::Key key;
        int field;
    } steps[] = {{Qt::Key_Tab, 1},     {Qt::Key_Down, 2},  {Qt::Key_Up, 1},
                 {Qt::Key_Backtab, 0}, {Qt::Key_Right, 1}, {Qt::Key_Left, 0}};
    for (const auto &step : steps) {
        QTest::keyClick(QApplication::focusWidget(), step.key);
        SCOPED_TRACE(testing::Message() << "key " << static_cast<int>(step.key));
        expectPresentedAs(captions[step.field], texts[step.field]);
    }
    // Past the last field, the next control; the sink is no stop of its own.
    fields[2]->SetFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), after->inner());

    // A field no longer passing the focus: the sink is not presented.
    sink->SetFocus();
    EXPECT_EQ(focus(), nullptr);
    EXPECT_TRUE(a11y(sink->inner())->state().invisible);
}

TEST_F(FocusSinkTest, WithoutAFieldItIsTheWindowsContentAndUpAndDownGoIntoIt)
{
    auto *tabs = new TabControl(form, QStringLiteral("tab1"), {"Events      ", "Settings"});
    tabs->Move(120, 1900, 2700, 900);
    auto *list = new TextBox(tabs->page(0), QStringLiteral("lvw1"));
    list->inner()->setAccessibleName(QStringLiteral("Events"));
    tabs->show();
    setFocusSinkContent(sink, {list, tabs});
    after->SetFocus();
    EXPECT_EQ(focusSinkStandIn(sink), nullptr) << "without the focus it stands for nothing";

    sink->SetFocus();
    EXPECT_EQ(focusSinkStandIn(sink), list);
    ASSERT_NE(focus(), nullptr);
    EXPECT_EQ(focus()->text(QAccessible::Name), QStringLiteral("Events"));
    EXPECT_NE(focus()->text(QAccessible::Name), QStringLiteral("Fake"));

    // The list hidden on its page: the tab control's current tab.
    tabs->setTab(1);
    sink->SetFocus();
    EXPECT_EQ(focusSinkStandIn(sink), tabs);
    ASSERT_NE(focus(), nullptr);
    EXPECT_EQ(focus()->role(), QAccessible::PageTab);
    EXPECT_EQ(focus()->text(QAccessible::Name).trimmed(), QStringLiteral("Settings"));

    tabs->setTab(0);
    sink->SetFocus();
    QTest::keyClick(sink->inner(), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), list->inner());
}

} // namespace
