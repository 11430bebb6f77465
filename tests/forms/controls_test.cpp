/*
 * Tests the forms layer that gives Qt widgets properties and events in the VB style. The
 * colour-number conversions are checked both ways on their own. The remaining tests use a fixture
 * whose SetUp builds a fresh Form and whose TearDown deletes it, so every control starts on an
 * unused window. Controls are driven through their setters and through real key, clipboard and
 * focus events sent to the widget that inner() or QApplication::focusWidget() gives. The tests
 * then check properties, signal counts and thrown vb::RuntimeError. The helpers typeText, paste
 * and repeated feed the same text in by typing, pasting or code so results can be compared.
 */
#include "platform/forms/Controls.h"
#include "platform/forms/Form.h"
#include "platform/forms/VbColor.h"
#include "platform/vb/RuntimeError.h"
#include "support/ScriptedPlatform.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// One case pairs a colour number with the QColor it must convert to, in both directions.
struct ColorCase
{
    std::int32_t number;
    QColor color;
};

TEST(VbColorTest, PlainColourNumbersAreBlueGreenRed)
{
    // The low byte is red, the next is green and the third is blue. For example, 0x123456 gives
    // red 0x56, green 0x34 and blue 0x12, and 0xC0FFFF gives (255, 255, 192).
    const ColorCase cases[] = {
        {0x000000, QColor(0, 0, 0)},          {0x0000FF, QColor(255, 0, 0)},
        {0x00FF00, QColor(0, 255, 0)},        {0xFF0000, QColor(0, 0, 255)},
        {0xC0C0C0, QColor(192, 192, 192)},    {0xC0FFFF, QColor(255, 255, 192)}, // light yellow
        {0x123456, QColor(0x56, 0x34, 0x12)},
    };
    for (const auto &c : cases) {
        // Streaming the number into the failure message shows which case failed.
        EXPECT_EQ(colorFromVb(c.number), c.color) << c.number;
        EXPECT_EQ(vbFromColor(c.color), c.number) << c.number;
    }
}

// Numbers with the top bit set name a palette role instead of an RGB value, so their colour comes
// from whatever palette is passed in.
TEST(VbColorTest, SystemColoursFollowThePalette)
{
    const struct
    {
        std::uint32_t number;
        QPalette::ColorRole role;
    } cases[] = {
        {0x80000005, QPalette::Base},      {0x80000008, QPalette::Text},
        {0x8000000F, QPalette::Button},    {0x80000012, QPalette::ButtonText},
        {0x8000000D, QPalette::Highlight}, {0x8000000E, QPalette::HighlightedText},
        {0x80000001, QPalette::Base}, // not one the program uses
    };
    // Base and Text get colours unlike the defaults, so the check at the loop's end shows that
    // colorFromVb reads the palette it is given.
    QPalette palette;
    palette.setColor(QPalette::Base, QColor(1, 2, 3));
    palette.setColor(QPalette::Text, QColor(4, 5, 6));
    for (const auto &c : cases) {
        // The unsigned literal wraps to a negative int32, which is how these numbers arrive as
        // signed property values.
        const auto number = static_cast<std::int32_t>(c.number);
        EXPECT_TRUE(isSystemColor(number));
        EXPECT_EQ(systemColorRole(number), c.role) << std::hex << c.number;
        EXPECT_EQ(colorFromVb(number, palette), palette.color(c.role));
    }
    // This is 0x80000005 read as a signed 32-bit number, the same number that maps to
    // QPalette::Base above.
    EXPECT_EQ(vbcolor::WindowBackground, -2147483643);
}

class ControlsTest : public ::testing::Test
{
protected:
    // Each test gets its own form, so controls and focus left by one test cannot reach the next.
    void SetUp() override
    {
        form = new Form(QStringLiteral("frmTest"));
        form->setClientSize(5505, 2865);
    }
    void TearDown() override { delete form; }

    // Shows the window, makes it active and gives `control` the focus, so keys reach it.
    void focus(Control *control)
    {
        form->show();
        QApplication::setActiveWindow(form);
        // A fatal assertion inside this void helper returns only from the helper. The calling test
        // keeps running, so later checks may fail as well.
        ASSERT_TRUE(QTest::qWaitForWindowActive(form));
        control->SetFocus();
        ASSERT_EQ(ActiveControl(), control);
    }

    // As a fixture member it is built before SetUp and destroyed after TearDown, so it outlives
    // the form.
    kxtest::ScriptedPlatform platform;
    Form *form = nullptr;
};

TEST_F(ControlsTest, BackColorReadsBackTheNumberSet)
{
    auto *txt = new TextBox(form, QStringLiteral("txtEnabledColor"));
    auto *lst = new ListBox(form, QStringLiteral("lst1"));
    // -2147483643 is the window-background system colour shown in the colour tests.
    EXPECT_EQ(txt->BackColor(), -2147483643); // no colour of its own: the window background
    EXPECT_EQ(lst->BackColor(), -2147483643);

    txt->setBackColor(0xC0FFFF);
    EXPECT_EQ(txt->BackColor(), 0xC0FFFF);
    EXPECT_EQ(txt->inner()->palette().color(QPalette::Base), QColor(255, 255, 192));
    // Setting the system number again must put back the palette colour the application gives that
    // widget, not keep the light yellow.
    txt->setBackColor(-2147483643);
    EXPECT_EQ(txt->BackColor(), -2147483643);
    EXPECT_EQ(txt->inner()->palette().color(QPalette::Base),
              QApplication::palette(txt->inner()).color(QPalette::Base));
    lst->setBackColor(0xC0C0C0);
    EXPECT_EQ(lst->inner()->palette().color(QPalette::Base), QColor(192, 192, 192));
}

TEST_F(ControlsTest, CheckBoxValueFiresClickOnlyWhenItChanges)
{
    auto *chk = new CheckBox(form, QStringLiteral("chkTimerOn"), QStringLiteral("Timer ON"));
    QList<int> seen;
    // The lambda reads Value() when Click fires, so the recorded list shows the new value is
    // already stored at that point.
    QObject::connect(chk, &CheckBox::Click, chk, [&] { seen << chk->Value(); });
    // A new check box already holds 0, so this is no change and raises no Click. Setting 1 twice
    // likewise gives only one Click.
    chk->setValue(0);
    EXPECT_TRUE(seen.isEmpty());
    chk->setValue(1);
    chk->setValue(1);
    chk->setValue(0);
    EXPECT_EQ(seen, (QList<int>{1, 0})); // the handler sees the new value
    focus(chk);
    // Space toggles a focused check box. This proves a user toggle reaches the same Click as
    // setValue.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Space); // the user's toggle
    EXPECT_EQ(seen, (QList<int>{1, 0, 1}));
    // A value outside those the control accepts raises vb::RuntimeError instead of being stored.
    EXPECT_THROW(chk->setValue(3), vb::RuntimeError);
}

TEST_F(ControlsTest, ComboTextFiresNoClickButListIndexAndAPickDo)
{
    auto *cbo = new ComboBox(form, QStringLiteral("cboDefalutAlertDays"));
    QSignalSpy clicks(cbo, &ComboBox::Click);
    // This adds 31 items, "0" to "30", with item data ten times the index. Index 12 therefore
    // holds the text "12" and the data 120.
    for (int i = 0; i <= 30; ++i)
        cbo->AddItem(QString::number(i), i * 10);
    EXPECT_EQ(cbo->ListCount(), 31);
    EXPECT_EQ(cbo->ListIndex(), -1); // adding selects nothing
    EXPECT_EQ(cbo->Text(), QString());
    // NewIndex is the index of the item added last.
    EXPECT_EQ(cbo->NewIndex(), 30);
    EXPECT_EQ(cbo->ItemData(12), 120);
    EXPECT_EQ(cbo->List(12), QStringLiteral("12"));

    // Text that matches an item selects that item, so ListIndex becomes 7, but it raises no Click.
    cbo->setText(QStringLiteral("7"));
    EXPECT_EQ(cbo->Text(), QStringLiteral("7"));
    EXPECT_EQ(cbo->ListIndex(), 7);
    // Text that matches no item clears the selection but is kept as the shown text.
    cbo->setText(QStringLiteral("not an item"));
    EXPECT_EQ(cbo->ListIndex(), -1);
    EXPECT_EQ(cbo->Text(), QStringLiteral("not an item"));
    EXPECT_EQ(clicks.count(), 0);

    // Setting ListIndex in code does raise Click, unlike setText, and it copies the item's text
    // into Text.
    cbo->setListIndex(12);
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(cbo->Text(), QStringLiteral("12"));

    auto *combo = static_cast<QComboBox *>(cbo->inner());
    // Emitting activated directly stands in for a pick from the list without opening the pop-up.
    emit combo->activated(3); // what a pick from the list sends
    EXPECT_EQ(clicks.count(), 2);

    // There are 31 items, so 31 is one past the last valid index.
    EXPECT_THROW(cbo->ItemData(31), vb::RuntimeError);
    cbo->Clear();
    EXPECT_EQ(cbo->ListCount(), 0);
    EXPECT_EQ(cbo->Text(), QString());
}

TEST_F(ControlsTest, KeyFiltersDiscardKeysOfComboAndTextBox)
{
    auto *cbo = new ComboBox(form, QStringLiteral("cbo1"));
    cbo->AddItem(QStringLiteral("Notice"));
    cbo->setText(QStringLiteral("Notice"));
    QList<int> codes, chars;
    // The key code is passed by reference, and setting it to 0 makes the control drop the key.
    QObject::connect(cbo, &Control::KeyDown, cbo, [&](int &code, int) {
        codes << code;
        code = 0;
    });
    // Zeroing the character code in KeyPress drops the character in the same way.
    QObject::connect(cbo, &Control::KeyPress, cbo, [&](int &ascii) {
        chars << ascii;
        ascii = 0;
    });
    focus(cbo);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("ab"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    // The text is unchanged, so every key was discarded, including Down, which would otherwise
    // change the selection.
    EXPECT_EQ(cbo->Text(), QStringLiteral("Notice"));
    // The codes come in the order the keys were sent: A, B, Backspace, Delete and Down.
    EXPECT_EQ(codes, (QList<int>{65, 66, 8, 46, 40}));
    EXPECT_EQ(chars, (QList<int>{97, 98, 8})); // only the keys that produce a character
}

TEST_F(ControlsTest, UpAndDownPassTheNotesFilterAndMoveThroughTheText)
{
    auto *note = new TextBox(form, QStringLiteral("txtNote"), TextBox::Lines::Multi);
    note->Move(1035, 1545, 2565, 810);
    // Only codes 38 and 40 get through, the codes of the Up and Down keys this test sends. Every
    // other key is zeroed.
    QObject::connect(note, &Control::KeyDown, note, [](int &code, int) {
        if (code != 38 && code != 40)
            code = 0;
    });
    QObject::connect(note, &Control::KeyPress, note, [](int &ascii) { ascii = 0; });
    note->setText(QStringLiteral("one\r\ntwo\r\nthree"));
    focus(note);
    ASSERT_EQ(note->SelStart(), 0);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    EXPECT_EQ(note->SelStart(), 5); // start of "two": CR LF counts two characters
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    // "three" starts after "one", CR LF, "two" and CR LF: 3 + 2 + 3 + 2 = 10.
    EXPECT_EQ(note->SelStart(), 10);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_EQ(note->SelStart(), 5);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("xy"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Delete);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    // The typed letters, Delete and Return were all discarded, so the text is exactly what code
    // set.
    EXPECT_EQ(note->Text(), QStringLiteral("one\r\ntwo\r\nthree"));
}

TEST_F(ControlsTest, TabLeavesABoxThatDiscardsEveryKey)
{
    auto *txt1 = new TextBox(form, QStringLiteral("Txt1"));
    auto *txt2 = new TextBox(form, QStringLiteral("Txt2"));
    // Txt1 discards every key, yet the checks below show Tab still moves the focus, so focus
    // moving does not pass through the key filters.
    QObject::connect(txt1, &Control::KeyDown, txt1, [](int &code, int) { code = 0; });
    QObject::connect(txt1, &Control::KeyPress, txt1, [](int &ascii) { ascii = 0; });
    QSignalSpy gotFocus(txt2, &Control::GotFocus);
    focus(txt1);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(ActiveControl(), txt2);
    EXPECT_EQ(gotFocus.count(), 1);
}

// A menu, a box or another program taking the focus from the window and the window getting it
// back is no focus change of the control that kept it; the focus moving within the window is.
TEST_F(ControlsTest, GotFocusAndLostFocusOnlyForTheFocusMovingWithinTheWindow)
{
    const struct
    {
        QList<Qt::FocusReason> outs; // the focus leaves the control...
        Qt::FocusReason in;          // ...and comes back
        // These are the LostFocus and GotFocus counts expected after the events above.
        int lost;
        int got;
    } cases[] = {
        {{Qt::ActiveWindowFocusReason},
         Qt::ActiveWindowFocusReason,
         0,
         0},                                                         // a box, another program
        {{Qt::PopupFocusReason}, Qt::PopupFocusReason, 0, 0},        // a menu, a drop-down
        {{Qt::PopupFocusReason}, Qt::ActiveWindowFocusReason, 0, 0}, // a menu that opened a box
        // A menu opened with Alt+key: its pop-up, then the menu bar, which gives the focus back.
        {{Qt::PopupFocusReason, Qt::MenuBarFocusReason}, Qt::MenuBarFocusReason, 0, 0},
        {{Qt::MenuBarFocusReason}, Qt::MenuBarFocusReason, 0, 0}, // Alt alone, then Esc
        {{Qt::TabFocusReason}, Qt::BacktabFocusReason, 1, 1},
        {{Qt::MouseFocusReason}, Qt::OtherFocusReason, 1, 1},
        // Left for another control, given back with the window: it did change.
        {{Qt::TabFocusReason}, Qt::ActiveWindowFocusReason, 1, 1},
    };
    for (const auto &c : cases) {
        // The case's focus reasons are gathered into one trace so a failure names the case.
        testing::Message trace;
        for (Qt::FocusReason reason : c.outs)
            trace << "out " << reason << ", ";
        SCOPED_TRACE(trace << "in " << c.in);
        // Each case uses a new box, so the spies start at zero and no focus state carries over
        // from the last case.
        auto *txt = new TextBox(form, QStringLiteral("txtName"));
        QSignalSpy lost(txt, &Control::LostFocus);
        QSignalSpy got(txt, &Control::GotFocus);
        for (Qt::FocusReason reason : c.outs) {
            // The events go straight to the inner widget without any real focus change, so only
            // the reason given decides what the control reports.
            QFocusEvent out(QEvent::FocusOut, reason);
            QApplication::sendEvent(txt->inner(), &out);
        }
        QFocusEvent in(QEvent::FocusIn, c.in);
        QApplication::sendEvent(txt->inner(), &in);
        EXPECT_EQ(lost.count(), c.lost);
        EXPECT_EQ(got.count(), c.got);
        delete txt;
    }

    // A window's first activation gives its first control the focus; activated again after
    // another window, it gives nothing.
    auto *txt = new TextBox(form, QStringLiteral("txtName"));
    QSignalSpy got(txt, &Control::GotFocus);
    QSignalSpy lost(txt, &Control::LostFocus);
    focus(txt);
    EXPECT_EQ(got.count(), 1);
    // A second top-level window takes activation away from the form, as a message box would.
    QWidget box;
    box.show();
    QApplication::setActiveWindow(&box);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    box.hide();
    QApplication::setActiveWindow(form);
    ASSERT_TRUE(QTest::qWaitForWindowActive(form));
    // Activation brings the focus back to the same widget, and the counts show no GotFocus or
    // LostFocus came with it.
    ASSERT_EQ(QApplication::focusWidget(), txt->inner());
    EXPECT_EQ(got.count(), 1);
    EXPECT_EQ(lost.count(), 0);
}

TEST_F(ControlsTest, MaxLengthLimitsTypingAndPastingButNotCode)
{
    const TextBox::Lines kinds[] = {TextBox::Lines::Single, TextBox::Lines::Multi};
    for (TextBox::Lines lines : kinds) {
        SCOPED_TRACE(lines == TextBox::Lines::Single ? "single-line" : "multi-line");
        auto *txt = new TextBox(form, QStringLiteral("txtName"), lines);
        txt->setMaxLength(5);
        // Text set from code is kept whole even when it is longer than MaxLength.
        txt->setText(QStringLiteral("longer than five"));
        EXPECT_EQ(txt->Text(), QStringLiteral("longer than five"));

        txt->setText(QStringLiteral("abc"));
        focus(txt);
        // The caret goes after "abc", so of the typed "defg" only "de" fits within 5.
        txt->setSelStart(3);
        QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("defg"));
        EXPECT_EQ(txt->Text(), QStringLiteral("abcde"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backspace);
        EXPECT_EQ(txt->Text(), QStringLiteral("abcd"));

        QApplication::clipboard()->setText(QStringLiteral("XYZ"));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
        // Backspace left 4 characters, so the paste can add only one more, "X" of "XYZ".
        EXPECT_EQ(txt->Text(), QStringLiteral("abcdX")); // only what fits
        delete txt;
    }
}

// Types `text` into the focused widget as a keyboard with those characters would: one key per
// character (an emoji is one key), CR LF as Enter.
void typeText(const QString &text)
{
    // The index moves 2 for CR LF, 2 for a surrogate pair and 1 otherwise, so each step sends one
    // user-visible key.
    for (qsizetype i = 0; i < text.size();) {
        QWidget *target = QApplication::focusWidget();
        if (text.mid(i, 2) == QStringLiteral("\r\n")) {
            QTest::keyClick(target, Qt::Key_Return);
            i += 2;
            continue;
        }
        // A high surrogate at the very end, with nothing after it, is sent alone as one unit.
        const qsizetype units = text.at(i).isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        const QString key = text.mid(i, units);
        // The key code 0 carries only the character as event text, so characters with no Qt key,
        // such as emoji, can still be typed.
        QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, key);
        QApplication::sendEvent(target, &press);
        QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, key);
        QApplication::sendEvent(target, &release);
        i += units;
    }
}

// This overwrites the clipboard, then pastes it with Ctrl+V into the focused widget.
void paste(const QString &text)
{
    QApplication::clipboard()->setText(text);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
}

QString repeated(const QString &text, int times)
{
    QString out;
    for (int i = 0; i < times; ++i)
        out += text;
    return out;
}

// These are the three ways text reaches a box, compared for MaxLength and for round trips.
enum class Way { Typed, Pasted, SetInCode };

const char *wayName(Way way)
{
    return way == Way::Typed ? "typed" : way == Way::Pasted ? "pasted" : "set in code";
}

TEST_F(ControlsTest, MaxLengthCountsCharactersAndNeverKeepsHalfOfOne)
{
    // One emoji is one character made of two UTF-16 units, and MaxLength must count it once.
    const QString emoji = QStringLiteral(u"\U0001F600");
    const struct
    {
        const char *name;
        TextBox::Lines lines;
        // The limit is in characters. For example, 24 "a" plus one emoji make 25, so the "b" after
        // it is dropped, and with 1,249 taken only one of two emoji fits.
        int max;
        QString before;
        Way way;
        QString input;
        QString after;
    } cases[] = {
        {"an emoji typed as the name's 25th", TextBox::Lines::Single, 25, repeated("a", 24),
         Way::Typed, emoji + "b", repeated("a", 24) + emoji},
        {"an emoji pasted as the name's 25th", TextBox::Lines::Single, 25, QString(), Way::Pasted,
         repeated("a", 24) + emoji + "b", repeated("a", 24) + emoji},
        {"an emoji pasted into a full name", TextBox::Lines::Single, 25, repeated("a", 25),
         Way::Pasted, emoji, repeated("a", 25)},
        {"two emoji pasted after 1,249 characters", TextBox::Lines::Multi, 1250,
         repeated("a", 1249), Way::Pasted, emoji + emoji, repeated("a", 1249) + emoji},
        {"two emoji typed after 1,249 characters", TextBox::Lines::Multi, 1250, repeated("a", 1249),
         Way::Typed, emoji + emoji, repeated("a", 1249) + emoji},
        {"2,500 emoji pasted into the notes", TextBox::Lines::Multi, 1250, QString(), Way::Pasted,
         repeated(emoji, 2500), repeated(emoji, 1250)},
        {"a line break with room for one character", TextBox::Lines::Multi, 5,
         QStringLiteral("abcd"), Way::Pasted, QStringLiteral("\r\nx"), QStringLiteral("abcd")},
        {"code keeps a longer text whole", TextBox::Lines::Multi, 5, QString(), Way::SetInCode,
         repeated(emoji, 6), repeated(emoji, 6)},
    };
    // In the line-break case, 4 of 5 characters are taken and CR LF needs two, so it is dropped.
    // The "x" after it is dropped as well, not put in its place.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        auto *txt = new TextBox(form, QStringLiteral("txtBox"), c.lines);
        txt->setMaxLength(c.max);
        txt->setText(c.before);
        focus(txt);
        // The caret goes to the end of the starting text so the input is added after it.
        txt->setSelStart(static_cast<int>(c.before.size()));
        if (c.way == Way::Typed)
            typeText(c.input);
        else if (c.way == Way::Pasted)
            paste(c.input);
        else
            txt->setText(c.input);
        EXPECT_EQ(txt->Text(), c.after);
        delete txt;
    }
}

// What the user types or pastes is what the box holds, and what code sets is what it gives back:
// no character is changed, dropped or split. A multi-line box's line breaks are CR LF.
TEST_F(ControlsTest, EveryCharacterTypedPastedOrSetComesBackAsItWas)
{
    const struct
    {
        const char *name;
        QString text;
    } texts[] = {
        {"no-break space", QStringLiteral(u"a\u00A0b")},
        {"line separator", QStringLiteral(u"a\u2028b")},
        {"paragraph separator", QStringLiteral(u"a\u2029b")},
        {"leading byte-order mark", QStringLiteral(u"\uFEFFab")},
        {"emoji", QStringLiteral(u"\U0001F600 \U0001F44D\U0001F3FD")},
        {"CR LF", QStringLiteral("a\r\nb")},
        {"all of them", QStringLiteral(u"\uFEFF\u00A0x\u2028\u2029y\r\n\u2029z\r\n")},
    };
    const TextBox::Lines kinds[] = {TextBox::Lines::Single, TextBox::Lines::Multi};
    for (const auto &t : texts) {
        for (TextBox::Lines lines : kinds) {
            const bool multi = lines == TextBox::Lines::Multi;
            if (!multi && t.text.contains(QLatin1Char('\r')))
                continue; // one line has no line breaks to keep
            for (Way way : {Way::Typed, Way::Pasted, Way::SetInCode}) {
                SCOPED_TRACE(std::string(t.name) + (multi ? ", multi-line, " : ", single-line, ") +
                             wayName(way));
                auto *txt = new TextBox(form, QStringLiteral("txtNotes"), lines);
                // 1250 is more than any test text needs, so the limit never trims here.
                txt->setMaxLength(1250);
                QSignalSpy changes(txt, &TextBox::Change);
                focus(txt);
                if (way == Way::Typed)
                    typeText(t.text);
                else if (way == Way::Pasted)
                    paste(t.text);
                else
                    txt->setText(t.text);
                EXPECT_EQ(txt->Text(), t.text);
                if (way == Way::SetInCode) {
                    // Code setting the whole text must raise Change exactly once.
                    EXPECT_EQ(changes.count(), 1);
                }
                // SelStart and SelLength count the same way as Text, so selecting size() units
                // must cover the whole text and give it back.
                txt->setSelStart(0);
                txt->setSelLength(static_cast<int>(t.text.size()));
                EXPECT_EQ(txt->SelText(), t.text);
                delete txt;
            }
        }
    }
}

TEST_F(ControlsTest, NotesCopiedAndPastedBackAreTheSame)
{
    // The text mixes a byte-order mark, a no-break space, line and paragraph separators and CR LF,
    // so all of them take the copy-and-paste round trip.
    const QString text = QStringLiteral(u"\uFEFFone\u00A0two\u2028three\u2029four\r\nfive");
    auto *from = new TextBox(form, QStringLiteral("txtFrom"), TextBox::Lines::Multi);
    auto *to = new TextBox(form, QStringLiteral("txtTo"), TextBox::Lines::Multi);
    from->setText(text);
    focus(from);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::ControlModifier);
    QString onClipboard = text;
    // On the clipboard the box's CR LF appears as a single LF. Pasting it back must turn it into
    // CR LF again.
    EXPECT_EQ(QApplication::clipboard()->text(), onClipboard.replace(QStringLiteral("\r\n"), "\n"));
    to->SetFocus();
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(to->Text(), text);

    // Undone and done again, the paste is what it was.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Z, Qt::ControlModifier);
    // One undo removes the whole paste, and one redo brings it back unchanged.
    EXPECT_EQ(to->Text(), QString());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(to->Text(), text);
}

TEST_F(ControlsTest, ShiftEnterInTheNotesIsALineBreak)
{
    auto *txt = new TextBox(form, QStringLiteral("txtNotes"), TextBox::Lines::Multi);
    focus(txt);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("a"));
    // Shift+Return in a multi-line box breaks the line, and the break is stored as CR LF.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return, Qt::ShiftModifier);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("b"));
    EXPECT_EQ(txt->Text(), QStringLiteral("a\r\nb"));
}

TEST_F(ControlsTest, ChangeFiresOnRealChangesOnly)
{
    auto *txt = new TextBox(form, QStringLiteral("txtName"));
    QSignalSpy changes(txt, &TextBox::Change);
    txt->setText(QStringLiteral("Ann"));
    // Setting the same text again is no change, so the count stays at 1.
    txt->setText(QStringLiteral("Ann"));
    EXPECT_EQ(changes.count(), 1);
    EXPECT_EQ(txt->SelStart(), 0); // the caret goes to the start
    txt->setSelStart(1);
    txt->setSelLength(1);
    EXPECT_EQ(txt->SelText(), QStringLiteral("n"));
    // The selected "n" is replaced by "NN" and the caret ends after it: 1 + 2 = 3, with nothing
    // selected.
    txt->setSelText(QStringLiteral("NN"));
    EXPECT_EQ(txt->Text(), QStringLiteral("ANNn"));
    EXPECT_EQ(txt->SelStart(), 3);
    EXPECT_EQ(txt->SelLength(), 0);
    EXPECT_EQ(changes.count(), 2);
}

TEST_F(ControlsTest, MultiLineSelectionCountsLineBreaksAsTwoCharacters)
{
    auto *txt = new TextBox(form, QStringLiteral("txtNotes"), TextBox::Lines::Multi);
    txt->setText(QStringLiteral("ab\r\ncd"));
    EXPECT_EQ(txt->Text(), QStringLiteral("ab\r\ncd"));
    txt->setSelStart(1);
    txt->setSelLength(4); // "b", CR LF, "c"
    EXPECT_EQ(txt->SelText(), QStringLiteral("b\r\nc"));
    // SelLength reports the 4 it was given, counting CR LF as two.
    EXPECT_EQ(txt->SelLength(), 4);
    txt->setSelText(QStringLiteral("-"));
    // The selected "b", CR LF and "c" are replaced, leaving "a" + "-" + "d".
    EXPECT_EQ(txt->Text(), QStringLiteral("a-d"));
}

TEST_F(ControlsTest, StatusBarPanelsAreNumberedFromOne)
{
    // The bar is built with 2 panels, so valid indexes are 1 and 2.
    auto *bar = new StatusBar(form, QStringLiteral("statBar1"), 2);
    bar->Panels(1).setText(QStringLiteral("Edit Mode"));
    bar->Panels(2).setText(QStringLiteral("second"));
    EXPECT_EQ(bar->Panels(1).Text(), QStringLiteral("Edit Mode"));
    EXPECT_EQ(bar->Panels(2).Text(), QStringLiteral("second"));
    // 0 and 3 lie just outside 1 to 2, and -1 is negative. Each must raise the same error.
    for (int bad : {0, 3, -1}) {
        try {
            // The result is thrown away, since only whether the call throws matters here.
            bar->Panels(bad);
            ADD_FAILURE() << "panel " << bad;
        } catch (const vb::RuntimeError &e) {
            EXPECT_EQ(e.number(), 35600);
            EXPECT_EQ(e.description(), QStringLiteral("Index out of bounds"));
        }
    }
    // The form is shown first so the bar's geometry is laid out before it is measured.
    form->show();
    EXPECT_EQ(bar->geometry().bottom(), form->rect().bottom()); // along the window's bottom
    EXPECT_EQ(bar->width(), form->width());
}

TEST_F(ControlsTest, LabelCaptionAlignmentAndButtonCaption)
{
    auto *lbl = new Label(form, QStringLiteral("lbl2"), QStringLiteral("Almanoria Website:"));
    lbl->setAlignment(Alignment::Right);
    EXPECT_EQ(lbl->Caption(), QStringLiteral("Almanoria Website:"));
    // This cast relies on a Label's inner widget being a QLabel.
    EXPECT_TRUE(static_cast<QLabel *>(lbl->inner())->alignment() & Qt::AlignRight);
    auto *ok = new CommandButton(form, QStringLiteral("cmdOK"), QStringLiteral("&OK"));
    // The "&" is kept in Caption exactly as it was given.
    EXPECT_EQ(ok->Caption(), QStringLiteral("&OK"));
    ok->setCancel(true);
    EXPECT_TRUE(ok->Cancel());
    // Setting Cancel leaves Default false, so the two are set apart.
    EXPECT_FALSE(ok->Default());
}

} // namespace
