/*
 * Tests the help book format, its loading, the delivered help file, the Qt help viewer and the
 * common dialog's help call. parseHelpBook turns HTML text into a HelpBook whose topics are the
 * sections that carry a data-context number, and loadHelpBook reports whether a file gave such a
 * book. QtHelp::winHelp loads the file on each call and shows a HelpWindow, or tells the failure
 * in a box through the message box service that a ScriptedPlatform installs and records. The
 * viewer tests write the sample book into a temporary folder first, and CommonDialog::ShowHelp is
 * checked against the recording help double.
 */
#include "platform/services/CommonDialog.h"
#include "platform/services/HelpFile.h"
#include "platform/services/HelpWindow.h"
#include "platform/services/QtServices.h"
#include "support/ScriptedPlatform.h"

#include <QAccessible>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include <gtest/gtest.h>

using namespace platform;

namespace {

// A sample book with text outside any section, three sections with a context number (one of them
// without a heading) and one section without a context. The first heading holds markup and links
// to the second topic, and the title holds an entity that must come out as a plain "&".
const QString kBook = QStringLiteral(
    "<html><head><title>Test &amp; Help</title></head><body>\n"
    "<p>Outside every topic.</p>\n"
    "<section id=\"first\" data-context=\"1\"><h1>First <i>topic</i></h1>\n"
    "<p>See <a href=\"#second\">the second</a>.</p></section>\n"
    "<section id=\"second\" data-context=\"5\">\n<h1>Second</h1><p>Body two.</p>\n</section>\n"
    "<section id=\"untitled\" data-context=\"7\"><p>No heading.</p></section>\n"
    "<section id=\"no-context\"><h1>Not a topic</h1></section>\n"
    "</body></html>\n");

// Writes `content` to `name` in `dir` and returns the path. A failed open is only reported as a
// test failure, so a case table that calls this is still built.
QString writeFile(const QTemporaryDir &dir, const QString &name, const QByteArray &content)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(content);
    return path;
}

} // namespace

// ---- The file format --------------------------------------------------------------------------

TEST(HelpFile, TopicsComeInFileOrderWithTheirContextsAndPlainTitles)
{
    // Parses straight from the text, with no file involved.
    const HelpBook book = parseHelpBook(kBook);
    EXPECT_EQ(book.title, QStringLiteral("Test & Help"));
    // The "no-context" section is dropped, which leaves three of the four sections.
    ASSERT_EQ(book.topics.size(), 3) << "a section without a context number is no topic";
    const struct
    {
        const char *anchor;
        int context;
        const char *title;
    } expected[] = {
        {"first", 1, "First topic"}, {"second", 5, "Second"}, {"untitled", 7, "untitled"}};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(book.topics[i].anchor, QLatin1String(expected[i].anchor));
        EXPECT_EQ(book.topics[i].context, expected[i].context);
        EXPECT_EQ(book.topics[i].title, QLatin1String(expected[i].title));
    }
    // Each topic's html holds only its own section, never the text around the sections.
    EXPECT_TRUE(book.topics[1].html.contains(QLatin1String("Body two.")));
    EXPECT_FALSE(book.topics[0].html.contains(QLatin1String("Outside")));
    // Both lookups give a position in `topics` or -1. Context 2 is in no section, and "no-context"
    // is an anchor in the file but not a topic.
    EXPECT_EQ(book.indexOfContext(5), 1);
    EXPECT_EQ(book.indexOfContext(2), -1);
    EXPECT_EQ(book.indexOfAnchor(QStringLiteral("untitled")), 2);
    EXPECT_EQ(book.indexOfAnchor(QStringLiteral("no-context")), -1);
}

TEST(HelpFile, LoadTellsAMissingFileFromOneThatCannotBeReadOrHasNoTopics)
{
    // A path in the folder that does not exist and an empty path both count as Missing. The folder
    // itself exists but cannot be read as a file, so it is Unreadable. An empty file and text
    // without sections both load but give NoTopics.
    QTemporaryDir dir;
    const struct
    {
        QString path;
        HelpFileStatus status;
    } cases[] = {
        {dir.filePath(QStringLiteral("absent.hlp")), HelpFileStatus::Missing},
        {QString(), HelpFileStatus::Missing},
        {dir.path(), HelpFileStatus::Unreadable},
        {writeFile(dir, QStringLiteral("empty.hlp"), {}), HelpFileStatus::NoTopics},
        {writeFile(dir, QStringLiteral("text.hlp"), "plain text, no sections"),
         HelpFileStatus::NoTopics},
        {writeFile(dir, QStringLiteral("good.hlp"), kBook.toUtf8()), HelpFileStatus::Loaded},
    };
    for (const auto &c : cases) {
        // A fresh book for each case, so no topics carry over from an earlier load.
        HelpBook book;
        EXPECT_EQ(loadHelpBook(c.path, book), c.status) << c.path.toStdString();
    }
}

// ---- The delivered help file ------------------------------------------------------------------

TEST(DeliveredHelpFile, EveryTopicIsReachableAndEveryLinkLeadsToATopic)
{
    // The same checks run on the copy in each of the two folders the macros name.
    for (const char *folder : {KX_DELIVERED_DIR, KX_PROGRAM_DIR}) {
        HelpBook book;
        const QString path =
            QDir(QString::fromUtf8(folder)).filePath(QStringLiteral("virazivuzo.hlp"));
        ASSERT_EQ(loadHelpBook(path, book), HelpFileStatus::Loaded) << path.toStdString();
        EXPECT_EQ(book.title, QStringLiteral("Almanoria Help"));

        // Anchors and contexts must each be unique. A title equal to its anchor means the section
        // had no heading, since the parser then falls back to the anchor.
        QSet<QString> anchors;
        QSet<int> contexts;
        for (const HelpTopic &topic : std::as_const(book.topics)) {
            EXPECT_FALSE(anchors.contains(topic.anchor)) << topic.anchor.toStdString();
            EXPECT_FALSE(contexts.contains(topic.context)) << topic.context;
            EXPECT_NE(topic.title, topic.anchor) << "no heading: " << topic.anchor.toStdString();
            anchors.insert(topic.anchor);
            contexts.insert(topic.context);
        }
        // Captures every href value. Each one must be an in-book fragment "#anchor" that names a
        // topic, and the ASSERT ends the test at the first link that leaves the book.
        static const QRegularExpression link(QStringLiteral("href=\"([^\"]*)\""));
        QSet<QString> linkedTo;
        for (const HelpTopic &topic : std::as_const(book.topics)) {
            auto links = link.globalMatch(topic.html);
            while (links.hasNext()) {
                const QString target = links.next().captured(1);
                ASSERT_TRUE(target.startsWith(QLatin1Char('#')))
                    << "a link out of the book: " << target.toStdString();
                EXPECT_TRUE(anchors.contains(target.mid(1)))
                    << topic.anchor.toStdString() << " links to " << target.toStdString();
                // Collects every link target, so the next loop can require each topic after the
                // first to be linked from somewhere.
                linkedTo.insert(target.mid(1));
            }
        }
        // The first topic is the contents; every other one is linked from somewhere.
        for (const HelpTopic &topic : std::as_const(book.topics).mid(1))
            EXPECT_TRUE(linkedTo.contains(topic.anchor)) << topic.anchor.toStdString();

        // Help > Index of both windows asks for context 5: the subjects in alphabetical order.
        ASSERT_GE(book.indexOfContext(5), 0);
        // The index topic's subjects are its link texts. A link whose text holds a tag is not
        // matched by `[^<]*`, so it is not counted.
        const HelpTopic &index = book.topics[book.indexOfContext(5)];
        EXPECT_EQ(index.title, QStringLiteral("Index"));
        static const QRegularExpression subject(QStringLiteral("<a href=\"#[^\"]*\">([^<]*)</a>"));
        QStringList subjects;
        for (auto m = subject.globalMatch(index.html); m.hasNext();)
            subjects << m.next().captured(1);
        // More than 20 subjects, so an index cut short or left empty fails here.
        EXPECT_GT(subjects.size(), 20);
        QStringList sorted = subjects;
        // A case-insensitive ordering: the subjects match this sorted copy only if the file
        // already lists them alphabetically, ignoring case.
        std::sort(sorted.begin(), sorted.end(), [](const QString &a, const QString &b) {
            return a.compare(b, Qt::CaseInsensitive) < 0;
        });
        EXPECT_EQ(subjects, sorted);
        // Context 1 must be the first topic, the contents.
        EXPECT_EQ(book.indexOfContext(1), 0);
    }
}

TEST(DeliveredHelpFile, NamesEverySettingAndTellsHowToBackUpAndRestore)
{
    HelpBook book;
    ASSERT_EQ(loadHelpBook(QStringLiteral(KX_DELIVERED_DIR "/virazivuzo.hlp"), book),
              HelpFileStatus::Loaded);
    // Gives an empty text for an anchor that is not a topic, so the checks below fail instead of
    // indexing out of range.
    auto text = [&](const char *anchor) {
        const int i = book.indexOfAnchor(QString::fromLatin1(anchor));
        return i < 0 ? QString() : book.topics[i].html;
    };
    for (const char *setting :
         {"Use Alarm sound", "Timer ON", "Show Events at start up", "Start in System Tray",
          "Default Alert days:", "Default Event:", "Default Event Time:"})
        EXPECT_TRUE(text("settings").contains(QLatin1String(setting))) << setting;
    // The html is read raw, so the menu path's ">" is searched for as its entity.
    for (const char *step : {"Option &gt; Backup database", "vovuriv.mdb", "program folder"})
        EXPECT_TRUE(text("backup").contains(QLatin1String(step))) << step;
    for (const char *item : {"Open Almanoria", "Show Events", "Quit"})
        EXPECT_TRUE(text("tray").contains(QLatin1String(item))) << item;
}

// ---- The viewer -------------------------------------------------------------------------------

class QtHelpTest : public ::testing::Test
{
protected:
    // Each viewer test starts with the sample book written as the help file, and `book` holds its
    // path.
    void SetUp() override
    {
        book = writeFile(dir, QStringLiteral("virazivuzo.hlp"), kBook.toUtf8());
    }

    QString book;
    QTemporaryDir dir;
    // Declared before `help`, so the doubles are installed before the viewer is built and stay in
    // force until after it is destroyed.
    kxtest::ScriptedPlatform platform;
    // The name given here is the title of the viewer's boxes, as the failure test checks.
    QtHelp help{QStringLiteral("Almanoria")};
};

TEST_F(QtHelpTest, TheTopicsCommandShowsTheContentsAndTheFirstTopic)
{
    // HELP_TAB with data 0 opens the window on the contents list and the first topic.
    ASSERT_TRUE(help.winHelp(nullptr, book, help::HELP_TAB, 0));
    HelpWindow *window = help.window();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Test & Help"));
    const QStringList titles = {QStringLiteral("First topic"), QStringLiteral("Second"),
                                QStringLiteral("untitled")};
    ASSERT_EQ(window->contents()->count(), titles.size());
    for (int i = 0; i < titles.size(); ++i)
        EXPECT_EQ(window->contents()->item(i)->text(), titles[i]);
    EXPECT_EQ(window->currentTopic(), 0);
    // The topic view's text begins with the topic's heading.
    EXPECT_TRUE(window->topicView()->toPlainText().startsWith(QLatin1String("First topic")));
    EXPECT_EQ(window->contents()->accessibleName(), QStringLiteral("Contents"));
    EXPECT_EQ(window->topicView()->accessibleName(), QStringLiteral("Topic"));
    // A book that loads shows no box.
    EXPECT_TRUE(platform.messageBox.calls().empty());
}

TEST_F(QtHelpTest, AContextShowsItsTopicInTheSameWindow)
{
    ASSERT_TRUE(help.winHelp(nullptr, book, help::HELP_TAB, 0));
    HelpWindow *first = help.window();
    // Closing only hides the window: the next call must reuse the same object and show it again.
    first->close();

    ASSERT_TRUE(help.winHelp(nullptr, book, help::HELP_CONTEXT, 5));
    EXPECT_EQ(help.window(), first);
    EXPECT_TRUE(first->isVisible());
    // Context 5 is the second topic, at index 1. The contents selection follows it, and the
    // topic's title becomes the view's accessible description.
    EXPECT_EQ(first->currentTopic(), 1);
    EXPECT_EQ(first->contents()->currentItem()->text(), QStringLiteral("Second"));
    EXPECT_TRUE(first->topicView()->toPlainText().contains(QLatin1String("Body two.")));
    EXPECT_EQ(first->topicView()->accessibleDescription(), QStringLiteral("Second"));

    // Asking for the topics again goes back to the first topic.
    ASSERT_TRUE(help.winHelp(nullptr, book, help::HELP_TAB, 0));
    EXPECT_EQ(first->currentTopic(), 0);
}

TEST_F(QtHelpTest, LinksAndTheContentsListMoveBetweenTopics)
{
    ASSERT_TRUE(help.winHelp(nullptr, book, help::HELP_TAB, 0));
    HelpWindow *window = help.window();
    // The signal is emitted directly, as a click on the link would. The fragment "#second" moves
    // to topic 1.
    emit window->topicView()->anchorClicked(QUrl(QStringLiteral("#second")));
    EXPECT_EQ(window->currentTopic(), 1);
    // A link out of the book goes nowhere.
    emit window->topicView()->anchorClicked(QUrl(QStringLiteral("http://example.org/#first")));
    EXPECT_EQ(window->currentTopic(), 1);
    EXPECT_TRUE(platform.shell.calls.empty());

    window->contents()->setFocus();
    // Moving the contents selection with the keyboard shows that row's topic at once.
    QTest::keyClick(window->contents(), Qt::Key_Down);
    EXPECT_EQ(window->currentTopic(), 2);
    EXPECT_TRUE(window->topicView()->toPlainText().contains(QLatin1String("No heading.")));
}

TEST_F(QtHelpTest, TheTopicIsTextReadLineByLineWithTheKeys)
{
    // Opening by context and then activating the window must leave the focus in the topic view,
    // where the keys read the text.
    ASSERT_TRUE(help.winHelp(nullptr, book, help::HELP_CONTEXT, 5));
    HelpWindow *window = help.window();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QTextBrowser *topic = window->topicView();
    ASSERT_EQ(QApplication::focusWidget(), topic);
    // Screen readers see the topic as focusable, read-only text with a text interface, so its
    // lines can be read at the caret.
    QAccessibleInterface *text = QAccessible::queryAccessibleInterface(topic);
    ASSERT_NE(text, nullptr);
    EXPECT_TRUE(text->state().readOnly);
    EXPECT_FALSE(text->state().editable);
    EXPECT_TRUE(text->state().focusable);
    QAccessibleTextInterface *lines = text->textInterface();
    ASSERT_NE(lines, nullptr);
    EXPECT_EQ(lines->cursorPosition(), 0);
    // Gives the trimmed line under the caret. `start` and `end` are required by the call but not
    // used.
    const auto lineAtCaret = [&] {
        int start = 0;
        int end = 0;
        return lines->textAtOffset(lines->cursorPosition(), QAccessible::LineBoundary, &start, &end)
            .trimmed();
    };
    EXPECT_EQ(lineAtCaret(), QStringLiteral("Second"));
    // Although the text is read-only, Down still moves the caret one line.
    QTest::keyClick(topic, Qt::Key_Down);
    EXPECT_EQ(lineAtCaret(), QStringLiteral("Body two."));
    QTest::keyClick(topic, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(lines->cursorPosition(), 0);
    QTest::keyClick(topic, Qt::Key_End, Qt::ControlModifier);
    // Ctrl+End puts the caret after the last character, at characterCount().
    EXPECT_EQ(lines->cursorPosition(), lines->characterCount());
    // Nothing typed changes it.
    QTest::keyClicks(topic, QStringLiteral("x"));
    // The topic's plain text is its heading line, then its body. The typed "x" leaves it
    // unchanged.
    EXPECT_EQ(topic->toPlainText(), QStringLiteral("Second\nBody two."));

    // Another topic is read from its start; Enter on its row goes into it.
    window->contents()->setFocus();
    // Choosing another row starts reading that topic from its beginning, with the caret back at 0.
    QTest::keyClick(window->contents(), Qt::Key_Up);
    EXPECT_EQ(window->currentTopic(), 0);
    EXPECT_EQ(lines->cursorPosition(), 0);
    // Return on a row moves the focus into the topic view, on the topic's first line.
    QTest::keyClick(window->contents(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), topic);
    EXPECT_EQ(lineAtCaret(), QStringLiteral("First topic"));
}

TEST_F(QtHelpTest, EscAndTheQuitCommandHideTheWindow)
{
    ASSERT_TRUE(help.winHelp(nullptr, book, help::HELP_TAB, 0));
    HelpWindow *window = help.window();
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    // Esc pressed in the contents list hides the whole window.
    QTest::keyClick(window->contents(), Qt::Key_Escape);
    EXPECT_FALSE(window->isVisible());

    // HELP_CONTEXT shows the hidden window again, and HELP_QUIT hides it and returns true.
    ASSERT_TRUE(help.winHelp(nullptr, book, help::HELP_CONTEXT, 1));
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(help.winHelp(nullptr, book, help::HELP_QUIT, 0));
    EXPECT_FALSE(window->isVisible());
    // Without this attribute, closing the help window does not quit the application.
    EXPECT_FALSE(window->testAttribute(Qt::WA_QuitOnClose));
}

TEST_F(QtHelpTest, AFileOrTopicThatCannotBeShownIsToldInABoxAndOpensNoWindow)
{
    // Each case uses a fresh viewer and its own ScriptedPlatform, installed over the fixture's and
    // removed after the case. That platform expects exactly one OK answer to a box whose prompt
    // contains `says`.
    const QString absent = dir.filePath(QStringLiteral("absent.hlp"));
    const QString noTopics = writeFile(dir, QStringLiteral("plain.hlp"), "just text");
    const struct
    {
        QString path;
        unsigned command;
        std::uintptr_t data;
        QString says;
    } cases[] = {
        {absent, help::HELP_TAB, 0, QStringLiteral("cannot be found")},
        {absent, help::HELP_CONTEXT, 5, QStringLiteral("cannot be found")},
        {dir.path(), help::HELP_TAB, 0, QStringLiteral("cannot be read")},
        {noTopics, help::HELP_TAB, 0, QStringLiteral("has no help topics")},
        {book, help::HELP_CONTEXT, 4, QStringLiteral("has no topic for context 4.")},
        {book, help::HELP_CONTEXT, std::uintptr_t(1) << 40, QStringLiteral("has no topic")},
    };
    for (const auto &c : cases) {
        QtHelp fresh(QStringLiteral("Almanoria"));
        kxtest::ScriptedPlatform boxes;
        boxes.messageBox.expect(mb::OK, c.says);
        // Each failure returns false and leaves no window.
        EXPECT_FALSE(fresh.winHelp(nullptr, c.path, c.command, c.data)) << c.says.toStdString();
        EXPECT_EQ(fresh.window(), nullptr) << c.says.toStdString();
        ASSERT_EQ(boxes.messageBox.calls().size(), 1u) << c.says.toStdString();
        const kxtest::MessageBoxCall &box = boxes.messageBox.calls()[0];
        // The prompt names the path. The box is OK-only with an exclamation icon, titled with the
        // name given to the viewer.
        EXPECT_TRUE(box.prompt.contains(c.path)) << box.prompt.toStdString();
        EXPECT_EQ(box.style, mb::vbOKOnly + mb::vbExclamation);
        EXPECT_EQ(box.title, QStringLiteral("Almanoria"));
    }
}

TEST_F(QtHelpTest, OtherCommandsShowNothing)
{
    // Commands that are not handled return false, open no window and show no box.
    for (unsigned command : {0u, 4u, 0x105u, 0x101u}) {
        EXPECT_FALSE(help.winHelp(nullptr, book, command, 0)) << command;
        EXPECT_EQ(help.window(), nullptr) << command;
    }
    EXPECT_TRUE(platform.messageBox.calls().empty());
}

// ---- The common dialog's help -------------------------------------------------------------------

TEST(CommonDialogHelp, ShowHelpHandsFileCommandAndContextToTheViewerWithItsWindow)
{
    kxtest::ScriptedPlatform platform;
    QWidget owner;
    // The dialog is a child of `owner`, and ShowHelp must pass that widget on as the owner of the
    // help call.
    CommonDialog cdlg1(&owner);
    cdlg1.HelpFile = QStringLiteral("/opt/prog/virazivuzo.hlp");
    cdlg1.HelpContext = 5;
    cdlg1.HelpCommand = 1;
    cdlg1.ShowHelp();

    // HelpCommand 1 reaches the viewer as help::HELP_CONTEXT, with HelpContext as its data.
    ASSERT_EQ(platform.help.calls.size(), 1u);
    const kxtest::HelpCall &call = platform.help.calls[0];
    EXPECT_EQ(call.owner, &owner);
    EXPECT_EQ(call.helpFile, QStringLiteral("/opt/prog/virazivuzo.hlp"));
    EXPECT_EQ(call.command, help::HELP_CONTEXT);
    EXPECT_EQ(call.data, 5u);
}
