/*
 * Tests the event notice window: cDateHandler::DisplayEvent fills a notice from a stored entry and
 * shows it, and hand-filled notices check the captions, icons and bold states the form derives
 * from its members. openNotices and noticeFor find open notices among the platform's forms. A
 * notice is matched to its entry through mlngVemoId, and closing it removes it from that list. The
 * tests cover one notice per entry, the 250-twip cascade and placement within the screen's free
 * area, keyboard focus and key handling, the sound setting, an id with no entry, and how long
 * stored texts are cut.
 */
#include "DatesFixture.h"

#include "dates/cDateHandler.h"
#include "dates/frmEventNotice.h"
#include "platform/forms/Controls.h"
#include "platform/forms/Twips.h"
#include "support/TextFit.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>

#include <set>

using kxdatestest::DatesTest;
using kxdatestest::Entry;
using kxdatestest::unloadAllForms;

namespace {

// Compares form names case-insensitively. A notice closed with cmdOK or Escape is expected to drop
// out of this list, which the counts below depend on.
std::vector<frmEventNotice *> openNotices()
{
    std::vector<frmEventNotice *> notices;
    for (platform::Form *form : platform::Forms())
        if (form->Name().toLower() == QLatin1String("frmeventnotice"))
            notices.push_back(qobject_cast<frmEventNotice *>(form));
    return notices;
}

// Returns null when no open notice shows that id. The tests use this to tell that a notice was
// closed or never opened.
frmEventNotice *noticeFor(std::int32_t id)
{
    for (frmEventNotice *notice : openNotices())
        if (notice->mlngVemoId == id)
            return notice;
    return nullptr;
}

class NoticeTest : public DatesTest
{
protected:
    // A notice filled by hand and shown, as DisplayEvent does it.
    frmEventNotice *show(const QString &eventName, int daysTil = 3,
                         vb::Date date = vb::Date::fromYmd(1980, 12, 10))
    {
        // The members are set before Show because the fields, caption, icon and bold states
        // checked later come from them when the notice is shown. Every hand-filled notice carries
        // id 7, so noticeFor is not used to find these.
        auto *notice = new frmEventNotice();
        notice->mstrName = QStringLiteral("Ann");
        notice->mdtEventDate = vb::Variant(date);
        notice->mstrEventName = eventName;
        notice->mstrNotes = QStringLiteral("notes");
        notice->mlngDaysTil = daysTil;
        notice->mlngVemoId = 7;
        notice->Show();
        return notice;
    }

    // Waits until the window system reports the notice active, so focus changes made next reach
    // it. Being a gtest ASSERT in a void helper, a failure returns from this helper only, not from
    // the test.
    void activate(frmEventNotice *notice)
    {
        notice->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(notice));
    }
};

TEST_F(NoticeTest, DisplayEventFillsAndShowsTheEntrysNotice)
{
    // Fields the test leaves unset come from Entry's defaults; the date shows as 12/10/1980. Event
    // id 2 is expected to come out as "Anniversary", which also gives the caption.
    Entry e;
    e.name = QStringLiteral("Grandma Rose");
    e.eventId = 2;
    e.notes = QStringLiteral("Buy flowers");
    e.daysTil = 2;
    const std::int32_t id = addEntry(e);

    // DisplayEvent takes the id as a Variant and returns true when it opened a new notice.
    EXPECT_TRUE(cDateHandler().DisplayEvent(vb::Variant(id)));

    frmEventNotice *notice = noticeFor(id);
    ASSERT_NE(notice, nullptr);
    EXPECT_TRUE(notice->isVisible());
    EXPECT_TRUE(notice->isTopmost());
    EXPECT_EQ(notice->mstrName, QStringLiteral("Grandma Rose"));
    EXPECT_EQ(notice->mdtEventDate, vb::Variant(vb::Date::fromYmd(1980, 12, 10)));
    EXPECT_EQ(notice->mstrEventName, QStringLiteral("Anniversary"));
    EXPECT_EQ(notice->mstrNotes, QStringLiteral("Buy flowers"));
    EXPECT_EQ(notice->mlngDaysTil, 2);
    EXPECT_EQ(notice->txtName->Text(), QStringLiteral("Grandma Rose"));
    EXPECT_EQ(notice->txtEventType->Text(), QStringLiteral("Anniversary"));
    EXPECT_EQ(notice->txtDate->Text(), QStringLiteral("12/10/1980"));
    EXPECT_EQ(notice->txtNote->Text(), QStringLiteral("Buy flowers"));
    EXPECT_EQ(notice->txtDaysTil->Text(), QStringLiteral("2"));
    EXPECT_FALSE(notice->txtDaysTil->FontBold());
    EXPECT_EQ(notice->lblId->Caption(), QString::number(id));
    // The id is kept as the hidden label's caption, as text.
    EXPECT_FALSE(notice->lblId->Visible());
    EXPECT_EQ(notice->Caption(), QStringLiteral("Anniversary Notice"));
    // The five display boxes share one background colour; the stream message names the box that
    // differs.
    for (platform::TextBox *box : {notice->txtName, notice->txtEventType, notice->txtDate,
                                   notice->txtNote, notice->txtDaysTil})
        EXPECT_EQ(box->BackColor(), 0x00C0FFFF) << box->Name().toStdString();
    EXPECT_EQ(grsShared, nullptr);
    // The fixture leaves sound off, so no sound call is recorded. No message box is shown either.
    EXPECT_TRUE(platform.sound.calls.empty()) << "sound is off";
    EXPECT_TRUE(platform.messageBox.calls().empty());
}

TEST_F(NoticeTest, OneNoticePerEntryAndANewOneAfterItWasClosed)
{
    // With sound on, each new notice plays once. A second DisplayEvent for an id whose notice is
    // open returns false, adds no window and plays nothing.
    gudtSettings.SoundOn = 1;
    Entry e;
    const std::int32_t first = addEntry(e);
    const std::int32_t second = addEntry(e);

    EXPECT_TRUE(cDateHandler().DisplayEvent(vb::Variant(first)));
    EXPECT_FALSE(cDateHandler().DisplayEvent(vb::Variant(first)));
    EXPECT_EQ(openNotices().size(), 1u);
    EXPECT_EQ(platform.sound.calls.size(), 1u) << "no sound for a notice already open";

    EXPECT_TRUE(cDateHandler().DisplayEvent(vb::Variant(second)));
    ASSERT_EQ(openNotices().size(), 2u);
    EXPECT_EQ(platform.sound.calls.size(), 2u);
    const frmEventNotice *a = noticeFor(first);
    const frmEventNotice *b = noticeFor(second);
    // A second notice is placed below and to the right of the first.
    EXPECT_GT(b->frameGeometry().x(), a->frameGeometry().x()) << "beside the first one";
    EXPECT_GT(b->frameGeometry().y(), a->frameGeometry().y());

    // Clicking OK unloads the notice; the same id then gets a new notice while the second one
    // stays open, so the count is two again.
    noticeFor(first)->cmdOK->click();
    EXPECT_EQ(noticeFor(first), nullptr);
    EXPECT_TRUE(cDateHandler().DisplayEvent(vb::Variant(first)));
    EXPECT_NE(noticeFor(first), nullptr);
    EXPECT_EQ(openNotices().size(), 2u);
}

TEST_F(NoticeTest, EachNewNoticeStands250TwipsFurtherFromTheCentredPosition)
{
    Entry e;
    std::vector<std::int32_t> ids;
    for (int i = 0; i < 3; ++i)
        ids.push_back(addEntry(e));
    // The nth notice is expected 250 * n twips right of and below the centred position, so the
    // third stands 750 twips off on each axis.
    for (int n = 1; n <= 3; ++n) {
        ASSERT_TRUE(cDateHandler().DisplayEvent(vb::Variant(ids[n - 1])));
        const frmEventNotice *notice = noticeFor(ids[n - 1]);
        // Where CenterForm puts a window of this size (fitted to the font; before its first
        // show, without a frame), in whole pixels.
        const double width = platform::pixelsToTwipsX(notice->width());
        const double height = platform::pixelsToTwipsY(notice->height());
        // Going through pixels and back rounds the centre as the window's placement does. For
        // example, a screen 15360 twips wide and a notice 4800 twips wide give a left of 7680 -
        // 2400 = 5280 twips, so the first notice's frame is expected at 5530.
        const double left = platform::pixelsToTwipsX(
            platform::twipsToPixelsX(platform.screen.widthTwips() / 2 - width / 2));
        const double top = platform::pixelsToTwipsY(
            platform::twipsToPixelsY(platform.screen.heightTwips() / 2 - height / 2));
        // frameGeometry includes the window frame, so the offset applies to the outer corner.
        EXPECT_EQ(notice->frameGeometry().x(), platform::twipsToPixelsX(left + 250 * n)) << n;
        EXPECT_EQ(notice->frameGeometry().y(), platform::twipsToPixelsY(top + 250 * n)) << n;
    }
}

TEST_F(NoticeTest, TheEventTypeChoosesIconAndCaption)
{
    // Matching is case-insensitive but exact: leading or trailing spaces, unknown names and the
    // empty name fall back to the window's own icon and the "Event Notice" caption. "Event" gets
    // that caption too, but with type icon 3.
    const struct
    {
        const char *eventName;
        int icon; // -1: the window's own
        const char *caption;
    } cases[] = {
        {"Birthday", 0, "Birthday Notice"}, {"BIRTHDAY", 0, "Birthday Notice"},
        {"birthday", 0, "Birthday Notice"}, {" birthday", -1, "Event Notice"},
        {"birthday ", -1, "Event Notice"},  {"Anniversary", 1, "Anniversary Notice"},
        {"hOLIDAY", 2, "Holiday Notice"},   {"Event", 3, "Event Notice"},
        {"REMINDER", 4, "Reminder Notice"}, {"Meeting", -1, "Event Notice"},
        {"", -1, "Event Notice"},
    };
    for (const auto &c : cases) {
        frmEventNotice *notice = show(QString::fromLatin1(c.eventName));
        const QIcon expected =
            c.icon < 0 ? frmEventNotice::ownIcon() : frmEventNotice::eventTypeIcon(c.icon);
        EXPECT_EQ(notice->Caption(), QString::fromLatin1(c.caption)) << c.eventName;
        // Icons are compared by cacheKey, so the notice must carry the QIcon that eventTypeIcon or
        // ownIcon returns (or a copy of it), not a new icon built from the same pictures.
        EXPECT_EQ(notice->Icon().cacheKey(), expected.cacheKey()) << c.eventName;
        // Unloading each case's notice keeps only one hand-filled notice open at a time.
        notice->Unload();
    }
    // The pictures are there in both sizes.
    for (int i = 0; i < 5; ++i) {
        // Each of the five type icons must hold both a 16 and a 32 pixel picture.
        const QList<QSize> sizes = frmEventNotice::eventTypeIcon(i).availableSizes();
        EXPECT_TRUE(sizes.contains(QSize(16, 16)) && sizes.contains(QSize(32, 32))) << i;
    }
}

TEST_F(NoticeTest, TodayAndTodaysOwnDateAreBold)
{
    // Today is fixed at 2026-12-10. The date box is bold only when the stored date is today
    // itself, with or without a midnight time part; a date that only recurs today (1980, 2025) is
    // not bold. A count of 0 shows "Today" in bold, and any other count shows the bare number
    // unbolded.
    setToday(QDate(2026, 12, 10));
    const struct
    {
        vb::Date stored;
        int daysTil;
        bool dateBold;
        const char *daysText;
        bool daysBold;
    } cases[] = {
        {vb::Date::fromYmd(1980, 12, 10), 0, false, "Today", true}, // recurs today
        {vb::Date::fromYmd(2026, 12, 10), 0, true, "Today", true},  // is today
        {vb::Date::fromQDateTime(QDateTime(QDate(2026, 12, 10), QTime(0, 0))), 0, true, "Today",
         true},
        {vb::Date::fromYmd(2026, 12, 11), 1, false, "1", false},
        {vb::Date::fromYmd(2025, 12, 10), 0, false, "Today", true},
    };
    for (const auto &c : cases) {
        frmEventNotice *notice = show(QStringLiteral("Birthday"), c.daysTil, c.stored);
        EXPECT_EQ(notice->txtDate->FontBold(), c.dateBold) << notice->txtDate->Text().toStdString();
        EXPECT_EQ(notice->txtDaysTil->Text(), QString::fromLatin1(c.daysText));
        EXPECT_EQ(notice->txtDaysTil->FontBold(), c.daysBold);
        notice->Unload();
    }
}

TEST_F(NoticeTest, EscClosesTheNotice)
{
    QPointer<frmEventNotice> notice = show(QStringLiteral("Birthday"));
    // The key goes to the notes editor's inner widget, yet closes the whole form. The QPointer is
    // null once the form is deleted; otherwise the form must report itself unloaded.
    QTest::keyClick(notice->txtNote->inner(), Qt::Key_Escape);
    EXPECT_TRUE(notice.isNull() || notice->isUnloaded());
    EXPECT_TRUE(openNotices().empty());
}

TEST_F(NoticeTest, TheDisplayFieldsPassTheFocusToTheHiddenCheckBox)
{
    frmEventNotice *notice = show(QStringLiteral("Birthday"));
    activate(notice);
    // chkDummy is visible but lies outside the form's rectangle, so it can hold the focus without
    // being seen.
    EXPECT_TRUE(notice->chkDummy->Visible());
    EXPECT_FALSE(notice->rect().intersects(notice->chkDummy->geometry()));
    // Focusing any of the three display boxes is expected to move the focus on to chkDummy once
    // the event loop has run.
    for (platform::TextBox *box : {notice->txtName, notice->txtEventType, notice->txtDate}) {
        box->SetFocus();
        QApplication::processEvents();
        EXPECT_EQ(notice->ActiveControl(), notice->chkDummy) << box->Name().toStdString();
    }
}

TEST_F(NoticeTest, TheNotesScrollWithUpAndDownAndTakeNoOtherKey)
{
    frmEventNotice *notice = show(QStringLiteral("Birthday"));
    // The notes are set on the box directly, three lines with CRLF breaks, so the test controls
    // the text independently of mstrNotes.
    notice->mstrNotes.clear();
    const QString notes = QStringLiteral("line one\r\nline two\r\nline three");
    notice->txtNote->setText(notes);
    activate(notice);
    notice->txtNote->SetFocus();
    auto *edit = qobject_cast<QPlainTextEdit *>(notice->txtNote->inner());
    ASSERT_NE(edit, nullptr);
    edit->moveCursor(QTextCursor::Start);

    // Typing, Delete, Backspace, Space, paste and cut must all leave the text exactly as it was.
    QTest::keyClicks(edit, QStringLiteral("abc"));
    for (Qt::Key key : {Qt::Key_Delete, Qt::Key_Backspace, Qt::Key_Space})
        QTest::keyClick(edit, key);
    QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(notice->txtNote->Text(), notes);

    // Up and Down still move the cursor by block: from the start, Down reaches block 1, then Down
    // to 2 and Up back to 1.
    QTest::keyClick(edit, Qt::Key_Down);
    EXPECT_EQ(edit->textCursor().blockNumber(), 1);
    QTest::keyClick(edit, Qt::Key_Down);
    QTest::keyClick(edit, Qt::Key_Up);
    EXPECT_EQ(edit->textCursor().blockNumber(), 1);
    EXPECT_EQ(notice->txtNote->Text(), notes);
}

TEST_F(NoticeTest, NotesLongerThanTheTypingLimitAreShownWhole)
{
    Entry e;
    // The 600 characters exceed the box's MaxLength of 255. That limit only stops typing;
    // DisplayEvent puts the whole notes into the box.
    e.notes = QString(600, QLatin1Char('n'));
    const std::int32_t id = addEntry(e);
    ASSERT_TRUE(cDateHandler().DisplayEvent(vb::Variant(id)));
    EXPECT_EQ(noticeFor(id)->txtNote->Text(), e.notes);
    EXPECT_EQ(noticeFor(id)->txtNote->MaxLength(), 255);
}

TEST_F(NoticeTest, ResetTimeDoesNothing)
{
    frmEventNotice *notice = show(QStringLiteral("Birthday"));
    // ResetTime returns an empty value and writes nothing to the debug log.
    EXPECT_TRUE(notice->ResetTime().isEmpty());
    EXPECT_TRUE(debugLog().isEmpty());
}

TEST_F(NoticeTest, TheAlarmSoundFollowsTheSoundSetting)
{
    const QString soundFile = QDir(platform.programFolder()).filePath("virazivuzo.wav");
    const struct
    {
        std::int16_t soundOn;
        bool fileThere;
        std::size_t calls;
    } cases[] = {{1, true, 1}, {0, true, 0}, {1, false, 1}};
    for (const auto &c : cases) {
        QFile::remove(soundFile);
        if (c.fileThere) {
            QFile f(soundFile);
            ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        }
        gudtSettings.SoundOn = c.soundOn;
        platform.sound.calls.clear();
        // A fresh entry per case, since an id whose notice is already open would not be shown
        // again.
        const std::int32_t id = addEntry(Entry{});

        EXPECT_TRUE(cDateHandler().DisplayEvent(vb::Variant(id))) << "shown with or without sound";
        ASSERT_EQ(platform.sound.calls.size(), c.calls);
        if (c.calls) {
            // Paths are compared with forward slashes, so native separators make no difference.
            EXPECT_EQ(QDir::fromNativeSeparators(platform.sound.calls[0].path),
                      QDir::fromNativeSeparators(soundFile));
            EXPECT_EQ(platform.sound.calls[0].flags, 3u);
        }
        EXPECT_NE(noticeFor(id), nullptr);
    }
    EXPECT_TRUE(platform.messageBox.calls().empty());
}

TEST_F(NoticeTest, ANoticeForAMissingEntryAsksAndLeavesNoWindowBehind)
{
    // Queues an Abort answer for the error box tied to cDateHandler.DisplayEvent. Id 4711 has no
    // entry, and pendingAnswers of 0 afterwards shows that the box was shown and took the answer.
    platform.messageBox.expect(platform::mb::Abort, QStringLiteral("cDateHandler.DisplayEvent"));
    EXPECT_FALSE(cDateHandler().DisplayEvent(vb::Variant(4711)));
    // Runs pending deferred deletions, so a notice already scheduled for deletion is gone before
    // the forms are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(openNotices().empty());
    EXPECT_EQ(platform.messageBox.pendingAnswers(), 0u);
}

} // namespace

// A weekend away: every coming event's notice is open at once. Each one lies wholly in the
// screen's free area (beside a desktop panel too), so that it can be read and closed, and the
// cascade still spreads them out.
TEST_F(NoticeTest, ManyOpenNoticesAllLieWhollyOnTheScreen)
{
    // A null rectangle stands for the plain 1024 x 768 screen. A top panel leaves 728 rows
    // starting at y 40, and a bottom panel leaves 720 rows from y 0.
    const struct
    {
        const char *screen;
        QRect available;
    } cases[] = {
        {"1024 x 768", QRect()},
        {"a panel along the top", QRect(0, 40, 1024, 728)},
        {"a panel along the bottom", QRect(0, 0, 1024, 720)},
    };
    Entry e;
    std::vector<std::int32_t> ids;
    // Forty notices at once: each frame must lie inside the available area. More than five
    // distinct corners show that the cascade still spreads them rather than piling them in one
    // place.
    for (int i = 0; i < 40; ++i)
        ids.push_back(addEntry(e));
    for (const auto &c : cases) {
        platform.screen.availablePixels = c.available;
        std::set<std::pair<int, int>> places;
        for (std::int32_t id : ids) {
            ASSERT_TRUE(cDateHandler().DisplayEvent(vb::Variant(id))) << c.screen;
            const QRect frame = noticeFor(id)->frameGeometry();
            EXPECT_TRUE(platform.screen.availableArea().contains(frame))
                << c.screen << ": notice " << openNotices().size() << " at " << frame.x() << ", "
                << frame.y() << " (" << frame.width() << " x " << frame.height() << ")";
            places.insert({frame.x(), frame.y()});
        }
        EXPECT_GT(places.size(), 5u) << c.screen;
        // Unloading every form between screens lets the same ids be displayed again.
        unloadAllForms();
    }
}

// A name stored by another tool, longer than the editor takes, scrolls in its box: the notice
// keeps the size it has for a short name.
TEST_F(NoticeTest, ALongStoredNameLeavesTheNoticeAtItsSize)
{
    // For desktop fonts of 0, 10 and 11 points, the 73-character name must not enlarge its notice:
    // both notices get the same size, and the box still holds the whole name.
    Entry e;
    e.name = QStringLiteral("Ann");
    const std::int32_t shortName = addEntry(e);
    e.name = QStringLiteral("Maximiliane Alexandra Konstantina Wilhelmina von Hohenberg-Schwarzenfelde");
    ASSERT_EQ(e.name.size(), 73);
    const std::int32_t longName = addEntry(e);
    for (double points : {0.0, 10.0, 11.0}) {
        kxtest::DesktopFont font(points);
        ASSERT_TRUE(cDateHandler().DisplayEvent(vb::Variant(shortName)));
        ASSERT_TRUE(cDateHandler().DisplayEvent(vb::Variant(longName)));
        EXPECT_EQ(noticeFor(longName)->size(), noticeFor(shortName)->size()) << points;
        EXPECT_EQ(noticeFor(longName)->txtName->Text(), e.name);
        // Both notices are unloaded each round, so the next font's DisplayEvent opens new ones.
        unloadAllForms();
    }
}

// Texts of megabytes, stored by another tool: the fields get only what they can show, and the
// notice comes up at once. Notes as long as the editor writes them are shown whole.
TEST_F(NoticeTest, HugeStoredTextsGiveTheFieldsOnlyTheirHead)
{
    // Huge texts are cut to a head plus one ellipsis character: notes to 1250 characters and the
    // name to 255, while mstrNotes keeps all the notes. Notes of exactly 1250 characters are shown
    // with no ellipsis.
    const QString ellipsis(QChar(0x2026));
    const QString tenMegabytes(10 * 1024 * 1024, QLatin1Char('n'));
    const QString editorsLongest(1250, QLatin1Char('e'));
    Entry e;
    e.name = QString(300000, QLatin1Char('a'));
    e.notes = tenMegabytes;
    const std::int32_t huge = addEntry(e);
    e.name = QStringLiteral("Ann");
    e.notes = editorsLongest;
    const std::int32_t longest = addEntry(e);

    ASSERT_TRUE(cDateHandler().DisplayEvent(vb::Variant(huge)));
    const frmEventNotice *notice = noticeFor(huge);
    EXPECT_EQ(notice->mstrNotes.size(), tenMegabytes.size()); // the member keeps it all
    // The 10,485,760 'n's become 1250 'n's and an ellipsis, 1251 characters in all.
    EXPECT_EQ(notice->txtNote->Text(), QString(1250, QLatin1Char('n')) + ellipsis);
    EXPECT_EQ(notice->txtName->Text(), QString(255, QLatin1Char('a')) + ellipsis);
    EXPECT_TRUE(notice->isVisible());

    ASSERT_TRUE(cDateHandler().DisplayEvent(vb::Variant(longest)));
    EXPECT_EQ(noticeFor(longest)->txtNote->Text(), editorsLongest);
}
