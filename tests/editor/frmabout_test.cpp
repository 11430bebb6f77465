/*
 * Tests of the About window. Each test either builds a frmAbout directly or shows it modeless
 * through the fixture's show(), then checks its captions, its accessibility texts, its logo
 * animation, the shell call a double-click makes, and the ways it closes. The logo timer is kept
 * from ticking on its own, and the tests call Timer1_Timer themselves, so frame numbers are exact.
 * The fixture's ScriptedPlatform supplies the user name, the shell's result or error and the
 * message-box answers; a test sets these before it opens a window and checks the recorded calls
 * afterwards. SetUp and TearDown reset the core globals, and TearDown also unloads any About
 * window a test left open, so each test starts with none.
 */
#include "core/Globals.h"
#include "core/MainCode_QW.h"
#include "core/frmSplash.h"
#include "editor/frmAbout.h"

#include "platform/forms/Controls.h"
#include "support/ScriptedPlatform.h"

#include <QAccessible>
#include <QApplication>
#include <QPointer>
#include <QSet>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <limits>

namespace {

// Collects every form in platform::Forms() that casts to frmAbout, in that list's order, and gives
// an empty vector when there are none; TearDown uses it to unload leftovers, and the closing tests
// use it to prove no window is left.
std::vector<frmAbout *> openAboutWindows()
{
    std::vector<frmAbout *> windows;
    for (platform::Form *form : platform::Forms())
        if (auto *w = qobject_cast<frmAbout *>(form))
            windows.push_back(w);
    return windows;
}

// Walks the accessibility tree depth first, adding the Name and Description of each node not
// marked invisible. An invisible node's children are skipped too, so hidden controls add nothing.
// A null node gives an empty list, which also ends the recursion.
QStringList accessibleTexts(QAccessibleInterface *node)
{
    QStringList texts;
    if (!node)
        return texts;
    if (!node->state().invisible) {
        texts << node->text(QAccessible::Name) << node->text(QAccessible::Description);
        for (int i = 0; i < node->childCount(); ++i)
            texts << accessibleTexts(node->child(i));
    }
    return texts;
}

// The presented objects of that role below `node`, by name.
QStringList presentedNames(QAccessibleInterface *node, QAccessible::Role role)
{
    QStringList names;
    // An invisible node ends its whole subtree here, as in accessibleTexts, but a node of another
    // role is still walked through to reach its children.
    if (!node || node->state().invisible)
        return names;
    if (node->role() == role)
        names << node->text(QAccessible::Name);
    for (int i = 0; i < node->childCount(); ++i)
        names << presentedNames(node->child(i), role);
    return names;
}

class FrmAboutTest : public ::testing::Test
{
protected:
    // core::resetGlobals runs before and after each test, so no test sees global state another
    // test left behind.
    void SetUp() override { core::resetGlobals(); }
    void TearDown() override
    {
        // Unload runs first for each window, then the posted DeferredDelete events are sent so
        // that widgets scheduled for deletion are gone before the globals are reset.
        for (frmAbout *w : openAboutWindows())
            w->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        core::resetGlobals();
    }

    // Shown modeless, with its timer stopped so that the test drives the ticks itself.
    frmAbout *show()
    {
        auto *window = new frmAbout();
        // The tests turn the logo frame by frame: its own timer, started again by a test to be
        // stopped by a double-click, must never tick, as it would on a slow machine before the
        // click lands.
        window->Timer1->setInterval(std::numeric_limits<int>::max());
        // Show runs the form's load path; the wait for activation that follows lets key clicks in
        // the closing tests reach this window.
        window->Show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        // Stopped only after Show, so the frame counter is still 0 when a test begins. Tests that
        // want a running timer start it again themselves, and the huge interval keeps it from
        // ticking.
        window->Timer1->stop();
        return window;
    }

    // Frames are compared by cache key, so equal keys mean pic1 holds the very picture of that
    // imgLogo entry, not just one that looks the same.
    static qint64 shownFrame(const frmAbout *window) { return window->pic1->Picture().cacheKey(); }
    static qint64 frame(const frmAbout *window, int index)
    {
        // The index is 0-based into imgLogo; callers pass counter - 1 because frameCounter counts
        // frames from 1.
        return window->imgLogo[static_cast<std::size_t>(index)]->Picture().cacheKey();
    }

    // Answers and results for the user name, the shell and message boxes are set on this object
    // before a window opens, and its recorded calls are read after.
    kxtest::ScriptedPlatform platform;
};

TEST_F(FrmAboutTest, ShowsProductVersionCopyrightMakerAndUser)
{
    // Built but not shown: the constructor already starts the timer at 75 ms, while mblnIsRunning
    // turns true only once Show has run.
    auto *window = new frmAbout();
    EXPECT_TRUE(window->Timer1->isActive()) << "the logo turns from the start";
    EXPECT_EQ(window->Timer1->interval(), 75);
    EXPECT_FALSE(window->mblnIsRunning);
    window->Show();

    EXPECT_TRUE(window->mblnIsRunning);
    EXPECT_EQ(window->Caption(), QStringLiteral("About Quarnwell's Almanoria"));
    EXPECT_EQ(window->lbl1[0]->Caption(), QStringLiteral("Almanoria"));
    EXPECT_EQ(window->lbl1[1]->Caption(), QStringLiteral("Almanoria"));
    EXPECT_EQ(window->lblCopyright[1]->Caption(), QStringLiteral("Version 2.12"));
    EXPECT_EQ(window->lblCopyright[0]->Caption(), frmSplash::kCopyright);
    EXPECT_EQ(window->lbl1[2]->Caption(), QStringLiteral("Quarnwell"));
    EXPECT_EQ(window->lbl1[3]->Caption(), QStringLiteral("Quarnwell"));
    EXPECT_EQ(window->lbl1[4]->Caption(), kHomePageUrl);
    EXPECT_EQ(window->lbl1[4]->inner()->toolTip(), QStringLiteral("Double click to go to website"));
    EXPECT_EQ(window->pic1->inner()->toolTip(), kHomePageUrl);
    EXPECT_EQ(window->lblUser->Caption(), QStringLiteral("tester"));
    EXPECT_EQ(window->cmdOK->Caption(), QStringLiteral("&Ok"));
    // Centred on the 1024 x 768 screen.
    const QRect frame = window->frameGeometry();
    // A tolerance of 2 pixels allows for a frame size that halves unevenly when it is centred.
    EXPECT_NEAR(frame.center().x(), 512, 2);
    EXPECT_NEAR(frame.center().y(), 384, 2);
    EXPECT_TRUE(platform.messageBox.calls().empty());
}

TEST_F(FrmAboutTest, TheWindowsTextsReachTheAccessibilityInterface)
{
    frmAbout *window = show();
    // Each expected text only has to appear somewhere in the flattened Name and Description list,
    // on whatever node carries it.
    const QStringList texts = accessibleTexts(QAccessible::queryAccessibleInterface(window));
    for (const QString &text :
         {QStringLiteral("About Quarnwell's Almanoria"), QStringLiteral("Almanoria"),
          QStringLiteral("Version 2.12"), frmSplash::kCopyright, QStringLiteral("Quarnwell"),
          kHomePageUrl, QStringLiteral("tester"), QStringLiteral("Ok"),
          QStringLiteral("Quarnwell logo")})
        EXPECT_TRUE(texts.contains(text)) << text.toStdString();

    // A shadowed title is one text: its shadow is drawn, not read.
    const QStringList labels =
        presentedNames(QAccessible::queryAccessibleInterface(window), QAccessible::StaticText);
    // Both title labels carry the same caption, yet only one StaticText node may present it; the
    // visibility check that follows shows that both labels are still on screen, so the single
    // entry does not come from hiding one of them.
    EXPECT_EQ(labels.count(QStringLiteral("Almanoria")), 1) << labels.join(u'|').toStdString();
    EXPECT_EQ(labels.count(QStringLiteral("Quarnwell")), 1) << labels.join(u'|').toStdString();
    EXPECT_TRUE(window->lbl1[1]->isVisible() && window->lbl1[3]->isVisible());
}

TEST_F(FrmAboutTest, TheUserNameIsShownUpToItsFirstNulAndNothingWhenTheCallFails)
{
    // 198 characters is the longest name that is shown in full; the case with one more character
    // shows nothing.
    const QString longest(198, QLatin1Char('u'));
    const struct
    {
        // nullopt makes the scripted user-name call fail; an empty QString makes it succeed with
        // an empty name. Both must give an empty caption.
        std::optional<QString> user;
        QString shown;
    } cases[] = {
        {QStringLiteral("tester"), QStringLiteral("tester")},
        {QStringLiteral("ab") + QChar(u'\0') + QStringLiteral("cd"), QStringLiteral("ab")},
        {std::nullopt, QString()},
        {QString(), QString()},
        {longest, longest},
        {longest + QLatin1Char('u'), QString()}, // does not fit the 199-character buffer
    };
    // Each case opens and unloads its own window, so the caption is read afresh from the user name
    // set just before.
    for (const auto &c : cases) {
        platform.systemInfo.user = c.user;
        frmAbout *window = show();
        EXPECT_EQ(window->lblUser->Caption(), c.shown) << c.user.value_or("(fails)").toStdString();
        window->Unload();
    }
    EXPECT_TRUE(platform.messageBox.calls().empty());
}

TEST_F(FrmAboutTest, EachTickShowsTheNextOfThirtyFramesAndTheCountStartsAgainAfterThirty)
{
    frmAbout *window = show();
    // show() stopped the timer before any tick, so the counter is 0 and frame 0 is on display.
    EXPECT_EQ(window->frameCounter(), 0);
    EXPECT_EQ(shownFrame(window), frame(window, 0));

    for (int tick = 1; tick <= 61; ++tick) {
        window->Timer1_Timer();
        // Worked through: tick 1 gives counter 1 and frame 0, tick 30 gives 30 and frame 29, tick
        // 31 wraps to 1 and frame 0, and tick 61 is 1 again. ASSERT stops the loop at the first
        // wrong tick.
        const int counter = (tick - 1) % 30 + 1;
        ASSERT_EQ(window->frameCounter(), counter) << "tick " << tick;
        ASSERT_EQ(shownFrame(window), frame(window, counter - 1)) << "tick " << tick;
    }

    // Thirty frames of their own: the logo moves at every tick.
    QSet<QByteArray> pictures;
    for (int i = 0; i < frmAbout::kLogoFrames; ++i) {
        const QImage image =
            window->imgLogo[static_cast<std::size_t>(i)]->Picture().pixmap(32, 32).toImage();
        EXPECT_EQ(image.size(), QSize(32, 32));
        // Each frame is rendered at 32 x 32 and its raw bytes go into a set. A set as large as
        // kLogoFrames means no two frames share the same pixels.
        pictures.insert(QByteArray(reinterpret_cast<const char *>(image.constBits()),
                                   static_cast<int>(image.sizeInBytes())));
    }
    EXPECT_EQ(pictures.size(), frmAbout::kLogoFrames);
}

TEST_F(FrmAboutTest, ADoubleClickOnTheLogoOrAnyNameLabelFreezesTheLogoAndOpensTheHomePage)
{
    // The lbl1 indices checked here, besides the logo picture itself.
    const std::vector<int> labels = {0, 1, 2, 3, 4, 5, 8};
    // target -1 selects pic1, and 0 up to labels.size() - 1 index into labels, so one loop covers
    // the logo and all seven labels.
    for (int target = -1; target < static_cast<int>(labels.size()); ++target) {
        // Cleared for each target, so the size check below counts only this window's double-click.
        platform.shell.calls.clear();
        frmAbout *window = show();
        // Three ticks bring the counter to 3 with frame index 2 on display; the double-click must
        // freeze it there, which is what the checks below expect.
        for (int i = 0; i < 3; ++i)
            window->Timer1_Timer();
        // Restarted so that the double-click has a running timer to stop; the huge interval set in
        // show() keeps it from ticking in between.
        window->Timer1->start();
        platform::Control *clicked =
            target < 0
                ? static_cast<platform::Control *>(window->pic1)
                : window->lbl1[static_cast<std::size_t>(labels[static_cast<std::size_t>(target)])];
        const std::string name =
            target < 0 ? "pic1"
                       : "lbl1(" + std::to_string(labels[static_cast<std::size_t>(target)]) + ")";

        QTest::mouseDClick(clicked->inner(), Qt::LeftButton);

        EXPECT_FALSE(window->Timer1->isActive()) << name;
        EXPECT_EQ(window->frameCounter(), 3) << name;
        EXPECT_EQ(shownFrame(window), frame(window, 2)) << name;
        ASSERT_EQ(platform.shell.calls.size(), 1u) << name;
        const kxtest::ShellCall &call = platform.shell.calls[0];
        EXPECT_EQ(call.owner, window);
        EXPECT_EQ(call.operation, QStringLiteral("open"));
        EXPECT_EQ(call.file, kHomePageUrl);
        EXPECT_TRUE(call.parameters.isEmpty());
        EXPECT_TRUE(call.directory.isEmpty());
        EXPECT_EQ(call.showCommand, 1);
        // The home page is opened, yet the About window stays loaded and visible.
        EXPECT_FALSE(window->isUnloaded()) << name;
        EXPECT_TRUE(window->isVisible()) << name;
        window->Unload();
    }
    EXPECT_TRUE(platform.messageBox.calls().empty());
}

TEST_F(FrmAboutTest, AShellThatCannotBeCalledIsPassedOverWithoutAWord)
{
    const struct
    {
        // result is what the scripted shell returns; when raises is set, the shell throws the
        // RuntimeError set below instead.
        std::intptr_t result;
        bool raises;
    } cases[] = {{2, false}, {0, true}};
    // In both cases, a return of 2 and a thrown error 53, the double-click still stops the timer,
    // shows no message box and leaves the window loaded.
    for (const auto &c : cases) {
        platform.shell.result = c.result;
        if (c.raises)
            platform.shell.error = vb::RuntimeError(53, QStringLiteral("File not found: shell32"));
        frmAbout *window = show();
        window->Timer1->start();
        QTest::mouseDClick(window->pic1->inner(), Qt::LeftButton);
        EXPECT_FALSE(window->Timer1->isActive());
        EXPECT_FALSE(window->isUnloaded());
        window->Unload();
    }
    // Two calls: the shell was invoked in both cases, the throwing one included.
    EXPECT_EQ(platform.shell.calls.size(), 2u);
    EXPECT_TRUE(platform.messageBox.calls().empty());
    EXPECT_TRUE(openAboutWindows().empty()) << "no web-link window either";
}

TEST_F(FrmAboutTest, EscOkAndTheCloseBoxCloseTheWindow)
{
    const std::vector<std::pair<const char *, std::function<void(frmAbout *)>>> ways = {
        {"Esc", [](frmAbout *w) { QTest::keyClick(w, Qt::Key_Escape); }},
        {"Enter on OK", [](frmAbout *w) { QTest::keyClick(w->cmdOK->inner(), Qt::Key_Return); }},
        {"OK", [](frmAbout *w) { w->cmdOK->click(); }},
        {"close box", [](frmAbout *w) { w->close(); }},
    };
    for (const auto &[way, close] : ways) {
        // A QPointer, so a way of closing that deletes the widget reads as null instead of leaving
        // a dangling pointer.
        QPointer<frmAbout> window = show();
        // cmdOK is the active control right after show, for each way of closing.
        EXPECT_EQ(window->ActiveControl(), window->cmdOK) << way;
        // Starts true, so the check below fails unless Unloaded fires with mblnIsRunning already
        // false.
        bool runningAtUnload = true;
        QObject::connect(window, &platform::Form::Unloaded,
                         [&] { runningAtUnload = window->mblnIsRunning; });
        close(window);
        // A deleted window and one that reports itself unloaded both count as closed.
        EXPECT_TRUE(window.isNull() || window->isUnloaded()) << way;
        EXPECT_FALSE(runningAtUnload) << way;
    }
    EXPECT_TRUE(openAboutWindows().empty());
}

TEST_F(FrmAboutTest, ShowAboutWindowIsModalAndReturnsWhenClosed)
{
    bool wasModal = false;
    QString caption;
    // showAboutWindow blocks in a modal loop, so the checks run from a zero-delay timer that fires
    // inside that loop: it finds the one About window, records its state and closes it with Esc.
    QTimer::singleShot(0, [&] {
        const std::vector<frmAbout *> windows = openAboutWindows();
        ASSERT_EQ(windows.size(), 1u);
        QPointer<frmAbout> window = windows[0];
        wasModal = window->isModal();
        caption = window->Caption();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window));
        QTest::keyClick(window, Qt::Key_Escape);
        // If Esc did not close the window, it is unloaded here, so that showAboutWindow returns
        // instead of blocking the test run.
        if (window && !window->isUnloaded()) {
            ADD_FAILURE() << "Esc left the window open";
            window->Unload();
        }
    });
    showAboutWindow();
    // Read from values captured inside the loop, since the window is gone by the time
    // showAboutWindow returns.
    EXPECT_TRUE(wasModal);
    EXPECT_EQ(caption, QStringLiteral("About Quarnwell's Almanoria"));
    EXPECT_TRUE(openAboutWindows().empty());
}

} // namespace
