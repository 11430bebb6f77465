// What the window layer tells the accessibility interface, read in the program itself; the
// end-to-end test reads the same through the desktop's interface.

#include "FormsFixture.h"

#include "platform/forms/Accessibility.h"
#include "platform/forms/Announcement.h"
#include "platform/forms/Controls.h"
#include "platform/forms/ImageList.h"
#include "platform/forms/MonthView.h"
#include "platform/forms/TabControl.h"
#include "platform/forms/Toolbar.h"
#include "platform/services/HelpWindow.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

#include <functional>

using namespace platform;

namespace {

// Returns the interface the toolkit builds for the object, or null when it has none; each test
// asserts or dereferences it, so a null here surfaces as a failed assertion or a crash.
QAccessibleInterface *a11y(QObject *object)
{
    return QAccessible::queryAccessibleInterface(object);
}

// Gives the object names of the node's direct children only, which is how the tests see what the
// window presents; a child without an object would be dereferenced here.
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
    // Each test builds its own window with this fixed client size, so the positions below can be
    // judged against it.
    Form *makeForm()
    {
        auto *form = new Form(QStringLiteral("frmTest"));
        // The client area is 3000 by 2000, so a control moved to a top of 2500 lies wholly below
        // it and counts as outside the window.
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
    // Minimising must not empty the name: the caption is still read while the window is minimised.
    form->showMinimized();
    EXPECT_TRUE(form->isMinimized());
    EXPECT_EQ(window->text(QAccessible::Name), QStringLiteral("Notice"));
    form->showNormal();
    // Only the modality changes between the two checks, so the role turning from Window to Dialog
    // comes from the window being modal.
    form->setWindowModality(Qt::ApplicationModal);
    EXPECT_EQ(window->role(), QAccessible::Dialog);
    EXPECT_TRUE(window->state().modal);
}

TEST_F(AccessibilityTest, AStatusBarIsReadAsAStatusBarWithItsPanelsTexts)
{
    Form *form = makeForm();
    // The bar has two panels, and Panels counts from 1.
    auto *bar = new StatusBar(form, QStringLiteral("statBar1"), 2);
    bar->Panels(1).setText(QStringLiteral("Your data has been saved."));
    QAccessibleInterface *status = a11y(bar);
    EXPECT_EQ(status->role(), QAccessible::StatusBar);
    EXPECT_EQ(status->text(QAccessible::Name), QStringLiteral("Your data has been saved."));
    bar->Panels(2).setText(QStringLiteral("Edit Mode"));
    // The panel texts are joined with a single space, in panel order.
    const QString both = QStringLiteral("Your data has been saved. Edit Mode");
    EXPECT_EQ(status->text(QAccessible::Name), both);
    QAccessibleTextInterface *text = status->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->characterCount(), both.size());
    EXPECT_EQ(text->text(0, -1), both);
    // Offsets run from 0 with an exclusive end: "Your " takes 0 to 4, so 5 to 9 is "data".
    EXPECT_EQ(text->text(5, 9), QStringLiteral("data"));
    // The panels are the bar's text: nothing below the bar tells it again.
    std::function<int(QAccessibleInterface *)> told = [&](QAccessibleInterface *node) {
        int count = 0;
        for (int i = 0; i < node->childCount(); ++i) {
            QAccessibleInterface *c = node->child(i);
            // Invisible nodes and everything below them are not counted, since a screen reader
            // does not reach them.
            if (c->state().invisible)
                continue;
            count += c->text(QAccessible::Name).contains(QStringLiteral("saved")) ? 1 : 0;
            count += told(c);
        }
        return count;
    };
    // The window is shown before counting so that the invisible states are those of a window on
    // screen.
    form->show();
    EXPECT_EQ(told(status), 0);
}

TEST_F(AccessibilityTest, ControlsOutsideTheWindowAreNotPresentedButKeepTheirWork)
{
    Form *form = makeForm();
    auto *inside = new CommandButton(form, QStringLiteral("cmdOK"), QStringLiteral("&OK"));
    inside->Move(120, 120, 900, 300);
    auto *below = new CommandButton(form, QStringLiteral("cmdCancel"), QStringLiteral("&Cancel"));
    below->Move(120, 2500, 900, 300);
    below->setCancel(true);
    // The focus sink is expected to lie outside the window as well, like the button below the
    // client area.
    CheckBox *sink = makeFocusSink(form, QStringLiteral("chkDummy"), QStringLiteral("Fake"));
    EXPECT_FALSE(liesOutsideItsWindow(inside));
    EXPECT_TRUE(liesOutsideItsWindow(below));
    EXPECT_TRUE(liesOutsideItsWindow(sink));

    form->show();
    // The window has to be active for the focus and the Esc key further down to reach its
    // controls.
    QApplication::setActiveWindow(form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    EXPECT_FALSE(childNames(a11y(form)).contains(QStringLiteral("cmdCancel")));
    EXPECT_FALSE(childNames(a11y(form)).contains(QStringLiteral("chkDummy")));
    EXPECT_TRUE(childNames(a11y(form)).contains(QStringLiteral("cmdOK")));
    // For each control outside: its inner widget is invisible, its parent does not list it (index
    // -1), and its wrapper has no children to present.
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
    // Esc pressed on the sink reaches the button made the cancel button above, so its Click fires
    // exactly once.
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
    // These are the object names of the calendar's own arrow buttons; an arrow that is not found
    // is skipped, so the list comes out short and the check below fails.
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
    // The label is joined to the field before its caption is set, so the field's name has to
    // follow a caption changed later.
    labelFor(label, field);
    label->setCaption(QStringLiteral("Almanoria Website:"));
    QAccessibleInterface *box = a11y(field->inner());
    EXPECT_EQ(box->text(QAccessible::Name), QStringLiteral("Almanoria Website:"));
    // The field names exactly one labelling object, and that object carries the caption as its own
    // name.
    const auto labels = box->relations(QAccessible::Label);
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.first().first->text(QAccessible::Name), QStringLiteral("Almanoria Website:"));
}

// An announcement told: the status bar holds a notification whose label carries the text, and the
// accessibility interface was told of it when the program had settled. (The toolkit hands events
// to a test's update handler only while a screen reader is active, which it is not here; the
// end-to-end test reads the events.)
class AnnouncementTest : public AccessibilityTest
{
protected:
    // Each announcement test starts from a shown window with a one-panel status bar; the window
    // being on screen is what lets an announcement be told.
    void SetUp() override
    {
        form = makeForm();
        bar = new StatusBar(form, QStringLiteral("statBar1"));
        form->show();
    }

    // The texts told once the bar's announcement is no longer pending.
    QStringList told(const std::function<void()> &command)
    {
        // The command runs first and the watch is connected only afterwards, which works because
        // the telling waits until the announcement is no longer pending.
        command();
        Announcement *announcement = bar->findChild<Announcement *>();
        // Without an Announcement object under the bar nothing was told, and the empty list makes
        // any test that expects a text fail.
        if (!announcement)
            return {};
        QStringList texts;
        const QMetaObject::Connection watch = QObject::connect(
            announcement, &Announcement::told, [&](const QString &text) { texts << text; });
        // Polls every 20 ms for at most 5 seconds; qWait spins the event loop so the pending
        // announcement can settle.
        const QDeadlineTimer deadline(5000);
        while (announcement->pending() && !deadline.hasExpired())
            QTest::qWait(20);
        // The lambda captures the local list, so the connection is dropped before the list goes
        // out of scope.
        QObject::disconnect(watch);
        // Fails if the deadline ran out with the announcement still pending.
        EXPECT_FALSE(announcement->pending());
        return texts;
    }

    // The labels of the notifications the status bar holds.
    QStringList notificationTexts()
    {
        // Collects the static texts held by every Notification child of the status bar, skipping
        // every other child.
        QStringList texts;
        QAccessibleInterface *status = a11y(bar);
        for (int i = 0; i < status->childCount(); ++i) {
            QAccessibleInterface *child = status->child(i);
            if (child->role() != QAccessible::Notification)
                continue;
            for (int j = 0; j < child->childCount(); ++j)
                if (child->child(j)->role() == QAccessible::StaticText)
                    texts << child->child(j)->text(QAccessible::Name);
        }
        return texts;
    }

    Form *form = nullptr;
    StatusBar *bar = nullptr;
};

TEST_F(AnnouncementTest, AnAnnouncedTextIsToldAsANotificationInTheStatusBarAndShownThere)
{
    const QString saved = QStringLiteral("Your data has been saved.");
    // The announced text is told once, stays in the panel, is the bar's name and sits in one
    // notification.
    EXPECT_EQ(told([&] { bar->Panels(1).announce(saved); }), QStringList{saved});
    EXPECT_EQ(bar->Panels(1).Text(), saved);
    EXPECT_EQ(a11y(bar)->text(QAccessible::Name), saved);
    EXPECT_EQ(notificationTexts(), QStringList{saved});

    // The same result again (a second save) is told again.
    EXPECT_EQ(told([&] { bar->Panels(1).announce(saved); }), QStringList{saved});
}

TEST_F(AnnouncementTest, ACommandIsToldOnceWithItsLastTextAndAStateIsNotTold)
{
    // A delete shows its result, resets the editor (a mode) and shows the result again.
    const QString notDeleted = QStringLiteral("Your data has not been deleted.");
    // Three changes in one command: only the last announcement is told, and the plain setText
    // between them is not told at all.
    EXPECT_EQ(told([&] {
                  bar->Panels(1).announce(QStringLiteral("Your data has been deleted."));
                  bar->Panels(1).setText(QStringLiteral("Add New Mode"));
                  bar->Panels(1).announce(notDeleted);
              }),
              QStringList{notDeleted});

    // A plain setText is a state and tells nothing, though the panel still shows it.
    EXPECT_TRUE(told([&] { bar->Panels(1).setText(QStringLiteral("Edit Mode")); }).isEmpty());
    EXPECT_EQ(bar->Panels(1).Text(), QStringLiteral("Edit Mode"));
}

TEST_F(AnnouncementTest, NothingIsToldWhileTheWindowIsNotOnScreen)
{
    // With the window hidden the announcement still sets the panel text but nothing is told.
    form->hide();
    const QString none = QStringLiteral("There are no upcoming Events");
    EXPECT_TRUE(told([&] { bar->Panels(1).announce(none); }).isEmpty());
    EXPECT_EQ(bar->Panels(1).Text(), none);
}


TEST_F(AccessibilityTest, AComboBoxThatTakesNoTypingIsToldAsAListToChooseFrom)
{
    Form *form = makeForm();
    auto *typed = new ComboBox(form, QStringLiteral("cboDefaultEvent"));
    auto *chosen = new ComboBox(form, QStringLiteral("cboAlertDays"));
    for (ComboBox *box : {typed, chosen}) {
        box->Move(120, 120, 1200, 315);
        box->AddItem(QStringLiteral("0"));
        box->AddItem(QStringLiteral("1"));
        box->setText(QStringLiteral("1"));
    }
    // Asked before it refuses typing, as the toolkit asks on every change it reports: a box with
    // a line to type into among its parts.
    ASSERT_EQ(a11y(chosen->inner())->childCount(), 2);
    chosen->refuseTyping();
    EXPECT_TRUE(typed->takesTyping());
    EXPECT_FALSE(chosen->takesTyping());

    const struct
    {
        ComboBox *box;
        bool typing;
        int parts; // the list, and the line typed into
    } cases[] = {{typed, true, 2}, {chosen, false, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.box->Name().toStdString());
        // The inner widget of a ComboBox is a QComboBox, which this cast takes as given.
        auto *combo = static_cast<QComboBox *>(c.box->inner());
        QAccessibleInterface *box = a11y(combo);
        EXPECT_EQ(box->role(), QAccessible::ComboBox);
        EXPECT_TRUE(box->state().focusable);
        EXPECT_EQ(box->text(QAccessible::Value), QStringLiteral("1"));
        ASSERT_EQ(box->childCount(), c.parts);
        // In both cases the list view comes first, and the box finds it again at index 0.
        EXPECT_EQ(box->child(0)->object(), combo->view());
        EXPECT_EQ(box->indexOfChild(a11y(combo->view())), 0);
        if (c.typing)
            EXPECT_EQ(box->child(1)->role(), QAccessible::EditableText);
        else
            EXPECT_FALSE(box->state().editable);
        // Both boxes keep a line edit; the refusing box only makes it read-only, since a writable
        // line would still accept a paste.
        EXPECT_EQ(combo->lineEdit()->isReadOnly(), !c.typing) << "a paste would reach it";
    }

    // It keeps its work: a text set in code that no item has still shows and is told, and its
    // action opens the list.
    chosen->setText(QStringLiteral("45"));
    EXPECT_EQ(chosen->Text(), QStringLiteral("45"));
    QAccessibleInterface *box = a11y(chosen->inner());
    EXPECT_EQ(box->text(QAccessible::Name), QStringLiteral("45"));
    ASSERT_NE(box->textInterface(), nullptr) << "the value a screen reader reads";
    EXPECT_EQ(box->textInterface()->text(0, -1), QStringLiteral("45"));
    // The window has to be shown before the action can open the list.
    form->show();
    ASSERT_FALSE(box->state().expanded);
    // The show-menu action opens the popup, which the expanded state then reports.
    box->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
    EXPECT_TRUE(static_cast<QComboBox *>(chosen->inner())->view()->isVisible());
    EXPECT_TRUE(box->state().expanded);
    // Closes the popup so it does not stay open after the test.
    static_cast<QComboBox *>(chosen->inner())->hidePopup();
}

TEST_F(AccessibilityTest, AShadowUnderATitleIsNotPresentedAndTheTitleIs)
{
    Form *form = makeForm();
    // Shadow and title have the same caption and size; the shadow sits 30 units higher, as a
    // shadow behind the title.
    auto *shadow = new Label(form, QStringLiteral("lbl1"), QStringLiteral("Almanoria"));
    shadow->Move(120, 180, 2535, 495);
    auto *title = new Label(form, QStringLiteral("lblTitle"), QStringLiteral("Almanoria"));
    title->Move(120, 210, 2535, 495);
    // The interface is made before notPresented is called, so the check below covers an interface
    // that already existed.
    a11y(shadow); // an interface made before the label was known as a shadow
    notPresented(shadow);
    form->show();

    EXPECT_FALSE(childNames(a11y(form)).contains(QStringLiteral("lbl1")));
    EXPECT_TRUE(childNames(a11y(form)).contains(QStringLiteral("lblTitle")));
    EXPECT_TRUE(a11y(shadow)->state().invisible);
    // Like a control outside the window, the shadow has no children and its window does not list
    // it (index -1).
    EXPECT_EQ(a11y(shadow)->childCount(), 0);
    EXPECT_EQ(a11y(form)->indexOfChild(a11y(shadow)), -1);
    QAccessibleInterface *text = a11y(title);
    // The title keeps one child, and that child carries its text.
    ASSERT_EQ(text->childCount(), 1);
    EXPECT_EQ(text->child(0)->text(QAccessible::Name), QStringLiteral("Almanoria"));
    EXPECT_FALSE(text->state().invisible);
    // It is still drawn.
    EXPECT_TRUE(shadow->isVisible());
}

TEST_F(AccessibilityTest, TheHelpTopicIsTextThatAScreenReaderReadsLineByLine)
{
    // Only the side effect is needed, that the window layer's accessibility is installed; the form
    // itself is not used.
    makeForm(); // the window layer's accessibility installed
    HelpWindow window;
    // A book with one section holding a heading and two paragraphs; topic 0 is that section.
    window.setBook(parseHelpBook(
        QStringLiteral("<html><body><section id=\"a\" data-context=\"1\"><h1>Title</h1>"
                       "<p>Line one.</p><p>Line two.</p></section></body></html>")));
    window.showTopic(0);
    window.show();
    QTextBrowser *view = window.topicView();
    QAccessibleInterface *topic = a11y(view);
    ASSERT_NE(topic, nullptr);
    // Presented as read-only multiline text with the focus, so a screen reader can move through
    // it; a label would not read line by line.
    EXPECT_EQ(topic->role(), QAccessible::EditableText) << "not a label";
    EXPECT_EQ(topic->text(QAccessible::Name), QStringLiteral("Topic"));
    EXPECT_TRUE(topic->state().readOnly);
    EXPECT_FALSE(topic->state().editable);
    EXPECT_TRUE(topic->state().multiLine);
    EXPECT_TRUE(topic->state().focusable);

    QAccessibleTextInterface *text = topic->textInterface();
    ASSERT_NE(text, nullptr);
    // Heading and paragraphs become lines joined by newlines: 5 + 1 + 9 + 1 + 9 gives 25
    // characters.
    const QString all = QStringLiteral("Title\nLine one.\nLine two.");
    EXPECT_EQ(text->characterCount(), all.size());
    EXPECT_EQ(text->text(0, -1), all);
    // Picks the at, after or before query by name, and also checks that the start and end it
    // reports select exactly the text it returns.
    const auto line = [&](const char *which, int offset) {
        int start = -1;
        int end = -1;
        const QString found =
            which == std::string("at")
                ? text->textAtOffset(offset, QAccessible::LineBoundary, &start, &end)
            : which == std::string("after")
                ? text->textAfterOffset(offset, QAccessible::LineBoundary, &start, &end)
                : text->textBeforeOffset(offset, QAccessible::LineBoundary, &start, &end);
        EXPECT_EQ(found, all.mid(start, end - start)) << which << " " << offset;
        return found;
    };
    EXPECT_EQ(line("at", 0), QStringLiteral("Title\n"));
    // "Line one." starts at offset 6, so offset 8 falls inside it and its line comes back with its
    // newline.
    EXPECT_EQ(line("at", 8), QStringLiteral("Line one.\n"));
    EXPECT_EQ(line("after", 0), QStringLiteral("Line one.\n"));
    EXPECT_EQ(line("before", 8), QStringLiteral("Title\n"));
    // Offset 25, the end of the text, belongs to the last line, which has no newline.
    EXPECT_EQ(line("at", static_cast<int>(all.size())), QStringLiteral("Line two."));
    // Offset 20 lies in the last line (16 to 24), so nothing follows it; before offset 0 there is
    // likewise nothing.
    EXPECT_EQ(line("after", 20), QString());
    EXPECT_EQ(line("before", 0), QString());

    // The caret the keys move is the one told.
    view->setFocus();
    // From the start, Down moves the caret to offset 6, where the second line begins, and the
    // interface tells that position.
    QTest::keyClick(view, Qt::Key_Down);
    EXPECT_EQ(text->cursorPosition(), 6);
    QTest::keyClick(view, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(text->cursorPosition(), all.size());
    // Setting the position through the interface also moves the view's own caret.
    text->setCursorPosition(2);
    EXPECT_EQ(view->textCursor().position(), 2);
}

// A focus sink that has the focus is presented as what it stands for: the display field that
// passed the focus on, else the window's content; never as itself.
class FocusSinkTest : public AccessibilityTest
{
protected:
    // Three locked fields, each with its label, hand the focus on to the sink as soon as they get
    // it; the tab order runs through the fields, then the sink, then the OK button.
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
        // Focusing a field always ends with the real focus on the sink, which is then presented as
        // that field.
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
        // Goes through the window: if the window does not list the focused object, the result is
        // null; otherwise the window's own child at that index is returned, which is what a screen
        // reader meets.
        QAccessibleInterface *box = a11y(QApplication::focusWidget());
        QAccessibleInterface *window = a11y(form);
        const int index = window->indexOfChild(box);
        return index < 0 ? nullptr : window->child(index);
    }

    void expectPresentedAs(const QString &name, const QString &text)
    {
        // The real focus has to be on the sink; what is checked is only what it is presented as.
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
        // An action interface is allowed, but it must offer no action, in particular not the check
        // box's toggle.
        if (QAccessibleActionInterface *actions = presented->actionInterface()) {
            EXPECT_TRUE(actions->actionNames().isEmpty()) << "the sink's toggle is offered";
        }
    }

    // The three arrays are read by the same index, one entry per field.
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
    // The field hands the focus on at once, so the sink has it while being presented as the name
    // field.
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
    // Each key goes to the sink holding the focus; the field it moves to hands the focus back to
    // the sink, which then stands for that field.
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
    // Two pages; the text box on the first page acts as the events list.
    auto *tabs = new TabControl(form, QStringLiteral("tab1"), {"Events      ", "Settings"});
    tabs->Move(120, 1900, 2700, 900);
    auto *list = new TextBox(tabs->page(0), QStringLiteral("lvw1"));
    list->inner()->setAccessibleName(QStringLiteral("Events"));
    tabs->show();
    // The list comes first and the tab control second; the second is used once the list is hidden.
    setFocusSinkContent(sink, {list, tabs});
    after->SetFocus();
    // With the focus elsewhere the sink stands for nothing.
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
    // Compared trimmed, so padding around a tab caption does not matter.
    EXPECT_EQ(focus()->text(QAccessible::Name).trimmed(), QStringLiteral("Settings"));

    tabs->setTab(0);
    sink->SetFocus();
    // With the list on screen again, Down from the sink moves the real focus into the list.
    QTest::keyClick(sink->inner(), Qt::Key_Down);
    EXPECT_EQ(QApplication::focusWidget(), list->inner());
}

} // namespace
