// The real program read as a screen reader reads it: through the desktop's accessibility
// interface (AT-SPI) on a bus of the test's own, with the program on a virtual X display driven
// by keys (xdotool). Every window is a frame or, while modal, a dialog; the status bars are
// status bars and report their changes; every field is named by its label; what lies outside a
// window is not presented; the month arrows and the toolbars have names a person understands; a
// minimised main window keeps its name; Tab goes from field to field, a date or time picker
// being one stop. Skipped where Xvfb, xdotool, D-Bus or the accessibility services are missing.

#include "AtSpi.h"

#include "core/Globals.h"
#include "platform/jet/Jet.h"
#include "support/VirtualDisplay.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDate>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using kxtest::Accessible;
using kxtest::AtState;

const QString kProgram = QStringLiteral("Kalendrix");
const QString kMainTitle = QStringLiteral("Almanoria - Quarnwell");
const QString kLauncher = QStringLiteral("/usr/libexec/at-spi-bus-launcher");
const QString kRegistryDaemon = QStringLiteral("/usr/libexec/at-spi2-registryd");

class AccessibilityE2ETest : public kxtest::VirtualDisplayTest
{
protected:
    void SetUp() override
    {
        VirtualDisplayTest::SetUp();
        QString dbus;
        if (IsSkipped() || HasFatalFailure() || !need(QStringLiteral("xdotool"), &mXdotool) ||
            !need(QStringLiteral("dbus-daemon"), &dbus))
            return;
        for (const QString &service : {kLauncher, kRegistryDaemon})
            if (!QFileInfo(service).isExecutable())
                GTEST_SKIP() << service.toStdString() << " is not installed on this system";
        ASSERT_TRUE(folder.isValid() && runtime.isValid() && noPrograms.isValid());
        QFile::setPermissions(runtime.path(),
                              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        ASSERT_TRUE(
            QFile::copy(QStringLiteral(KX_PROGRAM_DIR "/Kalendrix"), folder.filePath(kProgram)));
        for (const QString &file : QDir(QStringLiteral(KX_DELIVERED_DIR)).entryList(QDir::Files))
            ASSERT_TRUE(
                QFile::copy(QStringLiteral(KX_DELIVERED_DIR "/") + file, folder.filePath(file)));
        QFile::setPermissions(database(), QFile::ReadOwner | QFile::WriteOwner);
        mEnv.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());

        // A session bus, the accessibility bus its launcher starts, and the registry on it.
        QProcess *session = start(dbus, {"--session", "--nofork", "--print-address=1"});
        QStringList pending;
        const QStringList lines =
            readLines(session, pending, [](const QStringList &l) { return !l.isEmpty(); });
        ASSERT_FALSE(lines.isEmpty()) << "the session bus did not start";
        const QString sessionAddress = lines.first().trimmed();
        mEnv.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), sessionAddress);
        mLauncher = start(kLauncher, {"--launch-immediately"});
        QString address;
        {
            QDBusConnection bus =
                QDBusConnection::connectToBus(sessionAddress, QStringLiteral("kxtest-session"));
            waitUntil([&] {
                const QDBusMessage reply = bus.call(QDBusMessage::createMethodCall(
                    QStringLiteral("org.a11y.Bus"), QStringLiteral("/org/a11y/bus"),
                    QStringLiteral("org.a11y.Bus"), QStringLiteral("GetAddress")));
                if (reply.type() == QDBusMessage::ReplyMessage)
                    address = reply.arguments().constFirst().toString();
                return !address.isEmpty();
            });
        }
        QDBusConnection::disconnectFromBus(QStringLiteral("kxtest-session"));
        ASSERT_FALSE(address.isEmpty()) << "no accessibility bus";
        // The registry is told its bus; the program finds it through the session bus (this
        // toolkit's version does not start its bridge when it is told the bus directly).
        mEnv.insert(QStringLiteral("AT_SPI_BUS_ADDRESS"), address);
        start(kRegistryDaemon, {});
        mEnv.remove(QStringLiteral("AT_SPI_BUS_ADDRESS"));
        ASSERT_TRUE(waitUntil([&] { return reader.open(address); })) << "no registry";
    }

    void TearDown() override
    {
        // The launcher ends the accessibility bus it started only when it is asked to end.
        if (mLauncher && mLauncher->state() == QProcess::Running) {
            mLauncher->terminate();
            mLauncher->waitForFinished(5000);
        }
        VirtualDisplayTest::TearDown();
    }

    QString database() const { return folder.filePath(QStringLiteral("vovuriv.mdb")); }

    void execute(const QString &sql)
    {
        auto ws = jet::DBEngine::instance().CreateWorkspace({}, QStringLiteral("Admin"), {});
        auto db = ws->OpenDatabase(database(), false, false, core::kConnectText);
        db->Execute(sql);
        db->Close();
    }

    // Events at start-up shown or not; no sound and no notice timer either way.
    void showEventsAtStart(bool show)
    {
        execute(QStringLiteral("UPDATE Settings SET Settings_ShowEventsAtStart = %1, "
                               "Settings_SoundOn = 0, Settings_TimerOn = 0")
                    .arg(show ? 1 : 0));
    }

    // A birthday that recurs today.
    void addBirthdayToday(const QString &name)
    {
        const QDate today = QDate::currentDate();
        execute(QStringLiteral("INSERT INTO Dazez (Events_Id, Dazez_Name, Dazez_Date, Dazez_Time, "
                               "Dazez_AlertDays, Dazez_Notes, Dazez_DaysTil) VALUES (1, '%1', "
                               "'%2 00:00:00', '1899-12-30 09:00:00', 3, 'Cake', 0)")
                    .arg(name, QDate(1992, today.month(), today.day()).toString(Qt::ISODate)));
    }

    // The program, with no program of the system to open a web page with (so that the web page
    // falls back to the web-link window), asking its accessibility bridge to be on.
    void startProgram()
    {
        QProcessEnvironment saved = mEnv;
        mEnv.insert(QStringLiteral("QT_LINUX_ACCESSIBILITY_ALWAYS_ON"), QStringLiteral("1"));
        mEnv.insert(QStringLiteral("PATH"), noPrograms.path());
        mProgram = start(folder.filePath(kProgram), {}, folder.path());
        mEnv = saved;
        ASSERT_TRUE(waitFor([&] { return !(app = reader.application(kProgram)).isNull(); }))
            << "the program did not show on the accessibility bus";
    }

    // Waits while the test's own events are handled, so that the program's events come in.
    static bool waitFor(const std::function<bool()> &done, int ms = kxtest::kDisplayWaitMs)
    {
        const QDeadlineTimer deadline(ms);
        while (!done()) {
            if (deadline.hasExpired())
                return false;
            QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            QThread::msleep(50);
        }
        return true;
    }

    // The program's window of that name, waited for; null when it did not come.
    Accessible window(const QString &name)
    {
        Accessible found;
        waitFor([&] {
            for (const Accessible &w : reader.children(app))
                if (reader.name(w) == name && reader.has(w, AtState::Showing))
                    found = w;
            return !found.isNull();
        });
        return found;
    }

    bool gone(const Accessible &window)
    {
        return waitFor([&] { return !reader.children(app).contains(window); });
    }

    // Gives the X window of that title the keyboard (no window manager does it here), and waits
    // until that makes it the active window.
    QString activate(const QString &title)
    {
        QString pattern;
        for (const QChar c : title) {
            if (QStringLiteral(".^$*+?()[]{}|\\").contains(c))
                pattern += QLatin1Char('\\');
            pattern += c;
        }
        // Searched until found: a search meets a window the window manager is just destroying,
        // fails and finds nothing.
        QStringList found;
        waitUntil([&] {
            return !(found = windows(QLatin1Char('^') + pattern + QLatin1Char('$'), true)).isEmpty();
        });
        EXPECT_FALSE(found.isEmpty()) << "no window " << title.toStdString();
        if (found.isEmpty())
            return QString();
        EXPECT_TRUE(focus(found.first())) << title.toStdString() << " did not take the keyboard";
        // Keys reach the window's shortcuts and menus once the program knows it is active.
        const Accessible node = window(title);
        EXPECT_TRUE(waitFor([&] { return reader.has(node, AtState::Active); }))
            << title.toStdString() << " did not become active";
        return found.first();
    }

    // Presses the keys in the X window of that title.
    void keys(const QString &title, const QStringList &keys)
    {
        if (const QString w = activate(title); !w.isEmpty())
            output(mXdotool, QStringList{"key"} + keys);
    }

    std::string focusNames() const
    {
        std::string out;
        for (const auto &e : reader.events)
            if (e.member == QLatin1String("Focus"))
                out += "[" + reader.name(e.source).toStdString() + "] ";
        return out;
    }

    // A popup menu of the window that shows; null when none does.
    Accessible openMenu(const Accessible &window) const
    {
        return reader.find(window, [&](const Accessible &n) {
            return reader.role(n) == QLatin1String("popup menu") && reader.has(n, AtState::Showing);
        });
    }

    // Opens a menu of the window by its access key and, once it shows, chooses an item by its
    // access key. A menu that a late focus change of the program closes again is opened again.
    void chooseFromMenu(const QString &title, const Accessible &window, const QString &menuKey,
                        const QString &itemKey)
    {
        for (int attempt = 0; attempt < 3; ++attempt) {
            keys(title, {QStringLiteral("alt+") + menuKey});
            if (waitFor([&] { return !openMenu(window).isNull(); }, 4000)) {
                // The item's key can come before the menu takes the keyboard: the menu then
                // stays open, and a person presses it again.
                for (int press = 0; press < 3; ++press) {
                    output(mXdotool, {"key", itemKey});
                    if (waitFor([&] { return openMenu(window).isNull(); }, 3000))
                        return;
                }
                ADD_FAILURE() << "the menu did not take " << itemKey.toStdString();
                return;
            }
        }
        ADD_FAILURE() << "no menu opened";
    }

    // Where the focus went last, as the focus events told it.
    Accessible lastFocus() const
    {
        for (auto it = reader.events.crbegin(); it != reader.events.crend(); ++it)
            if (it->member == QLatin1String("Focus"))
                return it->source;
        return {};
    }

    // A field as a screen reader announces it: its name, and the label that names it.
    void expectLabelled(const Accessible &window, const QString &role, const QString &label)
    {
        const Accessible field = reader.find(window, role, label);
        ASSERT_FALSE(field.isNull()) << role.toStdString() << " '" << label.toStdString() << "'";
        const QList<Accessible> labels = reader.labelledBy(field);
        ASSERT_FALSE(labels.isEmpty()) << label.toStdString() << " has no 'labelled by'";
        EXPECT_EQ(reader.name(labels.first()), label);
    }

    // Nothing of the window's tree is a showing object of that name.
    void expectNotPresented(const Accessible &window, const QString &name)
    {
        for (const Accessible &node : reader.subtree(window))
            EXPECT_FALSE(reader.name(node) == name && reader.has(node, AtState::Showing))
                << "'" << name.toStdString() << "' is presented as "
                << reader.role(node).toStdString();
    }

    // The object of the last focus event of that name; null when there was none.
    Accessible focused(const QString &name) const
    {
        for (auto it = reader.events.crbegin(); it != reader.events.crend(); ++it)
            if (it->member == QLatin1String("Focus") && reader.name(it->source) == name)
                return it->source;
        return {};
    }

    // The object the focus went to is there for the program only: not showing, and no
    // container lists it.
    void expectFocusNotPresented(const QString &name)
    {
        const Accessible focus = focused(name);
        ASSERT_FALSE(focus.isNull())
            << "no focus event for " << name.toStdString() << ": " << focusNames();
        EXPECT_FALSE(reader.has(focus, AtState::Showing));
        EXPECT_FALSE(reader.has(focus, AtState::Visible));
        EXPECT_EQ(reader.indexInParent(focus), -1);
    }

    // The focus as a screen reader meets it: an object in the tree, showing, with a role and a
    // name, and not a focus sink's own check box.
    void expectPresentable(const Accessible &focus, const std::string &where)
    {
        SCOPED_TRACE(where);
        ASSERT_FALSE(focus.isNull()) << "no focus event: " << focusNames();
        const QString name = reader.name(focus);
        EXPECT_GE(reader.indexInParent(focus), 0)
            << "'" << name.toStdString() << "' not in the tree";
        EXPECT_TRUE(reader.has(focus, AtState::Showing)) << "'" << name.toStdString() << "'";
        EXPECT_FALSE(reader.role(focus).isEmpty()) << "'" << name.toStdString() << "' has no role";
        EXPECT_FALSE(name.trimmed().isEmpty())
            << reader.role(focus).toStdString() << " has no name";
        EXPECT_NE(name, QStringLiteral("PlatzHolder"));
        EXPECT_NE(name, QStringLiteral("Fake"));
    }

    int focusEvents() const
    {
        return static_cast<int>(std::count_if(reader.events.cbegin(), reader.events.cend(),
                                              [](const auto &e) { return e.member == "Focus"; }));
    }

    // Presses a key that moves the focus, again while a busy display lost it, and waits for the
    // focus event it causes.
    bool moveFocus(const QString &title, const QString &key)
    {
        for (int attempt = 0; attempt < 3; ++attempt) {
            const int before = focusEvents();
            keys(title, {key});
            if (waitFor([&] { return focusEvents() > before; }, 3000)) {
                // The toolkit may tell a focus passed on at once; let those come too.
                int seen = focusEvents();
                while (waitFor([&] { return focusEvents() > seen; }, 300))
                    seen = focusEvents();
                return true;
            }
        }
        return false;
    }

    // The status bar of the window, with that text as its name and as its text.
    void expectStatus(const Accessible &window, const QString &text)
    {
        const Accessible bar = reader.find(window, [&](const Accessible &n) {
            return reader.role(n) == QLatin1String("status bar");
        });
        ASSERT_FALSE(bar.isNull()) << "no status bar";
        EXPECT_EQ(reader.name(bar), text);
        EXPECT_EQ(reader.text(bar), text);
    }

    void expectWindow(const Accessible &window, const char *role)
    {
        ASSERT_FALSE(window.isNull());
        EXPECT_EQ(reader.role(window), QLatin1String(role)) << reader.name(window).toStdString();
        EXPECT_EQ(reader.has(window, AtState::Modal), QByteArray(role) == "dialog");
    }

    QTemporaryDir folder;
    QTemporaryDir runtime;
    QTemporaryDir noPrograms;
    kxtest::AtSpiReader reader;
    Accessible app;
    QProcess *mLauncher = nullptr;
    QProcess *mProgram = nullptr;
};

TEST_F(AccessibilityE2ETest, TheMainWindowTheSplashAndTheStatusBar)
{
    if (IsSkipped())
        return;
    // With no event to show, the start asks while the splash is up.
    showEventsAtStart(true);
    startProgram();
    const Accessible box = window(QStringLiteral("Almanoria"));
    ASSERT_FALSE(box.isNull()) << "no box at the start";
    Accessible splash;
    for (const Accessible &w : reader.children(app))
        if (w != box && reader.has(w, AtState::Showing))
            splash = w;
    expectWindow(splash, "frame");
    keys(QStringLiteral("Almanoria"), {"Return"});

    const Accessible main = window(kMainTitle);
    expectWindow(main, "frame");
    expectStatus(main, QStringLiteral("You have 0 records in this listview."));
    EXPECT_FALSE(reader.find(main, "push button", "Previous month").isNull());
    EXPECT_FALSE(reader.find(main, "push button", "Next month").isNull());
    EXPECT_FALSE(reader.find(main, "tool bar", "Toolbar").isNull());
    EXPECT_TRUE(
        reader
            .find(main,
                  [&](const Accessible &n) { return reader.name(n) == QLatin1String("tlBar1"); })
            .isNull());
    // The load ends with the focus in the check box placed off the window; the window's
    // activation tells it, and a screen reader meets the entry list there, never the sink.
    activate(kMainTitle);
    ASSERT_TRUE(waitFor([&] { return reader.name(lastFocus()) == QLatin1String("Events"); }))
        << focusNames();
    expectPresentable(lastFocus(), "at start");
    EXPECT_EQ(reader.role(lastFocus()), reader.role(reader.find(main, [&](const Accessible &n) {
        return reader.name(n) == QLatin1String("Events") && n != lastFocus();
    }))) << "the sink is not presented as the entry list";
    EXPECT_TRUE(focused(QStringLiteral("PlatzHolder")).isNull()) << focusNames();
    expectNotPresented(main, QStringLiteral("PlatzHolder"));

    // A new status text is told as the bar's new name and text.
    const Accessible bar = reader.find(
        main, [&](const Accessible &n) { return reader.role(n) == QLatin1String("status bar"); });
    reader.events.clear();
    keys(kMainTitle, {"F5"});
    const auto told = [&](const QString &member) {
        for (const auto &e : reader.events)
            if (e.source == bar && e.member == member)
                return true;
        return false;
    };
    EXPECT_TRUE(waitFor([&] { return told(QStringLiteral("PropertyChange")); }))
        << "no name change of the status bar";
    EXPECT_TRUE(waitFor([&] { return told(QStringLiteral("TextChanged")); }))
        << "no text change of the status bar";
    expectStatus(main, QStringLiteral("There are no upcoming Events"));
    // (With the window shown nothing is asked.)

    // Without a notification area F6 minimises the window; the Option menu that Alt+O opens
    // shows once F6 has been handled.
    // A busy display can lose the keys before the window takes them: both are pressed again
    // (a second F6 minimises the minimised window again).
    bool opened = false;
    for (int attempt = 0; attempt < 3 && !opened; ++attempt) {
        keys(kMainTitle, {"F6", "alt+o"});
        opened = waitFor([&] { return !openMenu(main).isNull(); }, 5000);
    }
    ASSERT_TRUE(opened) << "the Option menu did not open";
    output(mXdotool, {"key", "Escape"});
    EXPECT_EQ(reader.name(main), kMainTitle);
}

TEST_F(AccessibilityE2ETest, TheEditorItsFieldsAndItsTabOrder)
{
    if (IsSkipped())
        return;
    showEventsAtStart(false);
    startProgram();
    const Accessible main = window(kMainTitle);
    ASSERT_FALSE(main.isNull());
    chooseFromMenu(kMainTitle, main, "f", "n");
    const Accessible editor = window(QStringLiteral("Editor"));
    expectWindow(editor, "frame");
    expectStatus(editor, QStringLiteral("Add New Mode"));
    activate(QStringLiteral("Editor"));
    EXPECT_FALSE(reader.find(editor, "tool bar", "Toolbar").isNull());
    expectLabelled(editor, "text", "Name:");
    expectLabelled(editor, "text", "Notes:");

    // From the name box, one Tab to each field; Shift+Tab goes back the same way. A field is
    // known by its label (a combo box is named by its value).
    const auto focusLabel = [&] {
        const QList<Accessible> labels = reader.labelledBy(lastFocus());
        return labels.isEmpty() ? QString() : reader.name(labels.first());
    };
    ASSERT_TRUE(waitFor([&] { return focusLabel() == QLatin1String("Name:"); }))
        << "the editor did not open on the name" << focusNames();
    const QStringList order = {"Event:", "Date:", "Alert me", "Time:", "Notes:"};
    for (const QString &field : order) {
        keys(QStringLiteral("Editor"), {"Tab"});
        EXPECT_TRUE(waitFor([&] { return focusLabel() == field; }, 3000))
            << "Tab did not reach " << field.toStdString() << "; the focus is on '"
            << focusLabel().toStdString() << "'";
    }
    for (auto it = order.crbegin() + 1; it != order.crend(); ++it) {
        keys(QStringLiteral("Editor"), {"shift+Tab"});
        EXPECT_TRUE(waitFor([&] { return focusLabel() == *it; }, 3000))
            << "Shift+Tab did not reach " << it->toStdString() << "; the focus is on '"
            << focusLabel().toStdString() << "'";
    }
}

TEST_F(AccessibilityE2ETest, TheNoticeNamesItsFieldsAndPresentsNothingOutsideIt)
{
    if (IsSkipped())
        return;
    showEventsAtStart(true);
    addBirthdayToday(QStringLiteral("Anna"));
    startProgram();
    const Accessible notice = window(QStringLiteral("Birthday Notice"));
    expectWindow(notice, "frame");
    for (const char *label : {"Name:", "Event:", "Event Date:", "Days til:", "Note:"})
        expectLabelled(notice, "text", label);
    expectNotPresented(notice, QStringLiteral("Fake"));
    expectNotPresented(notice, QStringLiteral("Cancel"));

    // The off-window controls keep their work. Tab goes through the cancel button below the
    // window to the name box, which sends the focus on to the sink: the cancel button is not
    // presented, the sink is presented as the name box.
    ASSERT_FALSE(window(kMainTitle).isNull());
    // (The name box hands the focus on while it is taking it, so the toolkit tells the name box
    // last.)
    for (int i = 0; i < 5 && focused(QStringLiteral("Name:")).isNull(); ++i) {
        keys(QStringLiteral("Birthday Notice"), {"Tab"});
        waitFor([&] { return !focused(QStringLiteral("Name:")).isNull(); }, 500);
    }
    expectFocusNotPresented(QStringLiteral("Cancel"));
    expectPresentable(lastFocus(), "the name box");
    EXPECT_EQ(reader.name(lastFocus()), QStringLiteral("Name:"));
    EXPECT_EQ(reader.text(lastFocus()), QStringLiteral("Anna"));
    EXPECT_TRUE(focused(QStringLiteral("Fake")).isNull()) << focusNames();
    // Esc clicks the cancel button.
    keys(QStringLiteral("Birthday Notice"), {"Escape"});
    EXPECT_TRUE(gone(notice)) << "Esc did not close the notice";
}

TEST_F(AccessibilityE2ETest, TheAboutHelpAndWebLinkWindows)
{
    if (IsSkipped())
        return;
    showEventsAtStart(false);
    startProgram();
    const Accessible main = window(kMainTitle);
    ASSERT_FALSE(main.isNull());
    const QString aboutTitle = QStringLiteral("About Quarnwell's Almanoria");
    chooseFromMenu(kMainTitle, main, "h", "a");
    const Accessible about = window(aboutTitle);
    expectWindow(about, "dialog");
    keys(aboutTitle, {"Escape"});
    ASSERT_TRUE(gone(about));

    chooseFromMenu(kMainTitle, main, "h", "c");
    Accessible help;
    ASSERT_TRUE(waitFor([&] {
        for (const Accessible &w : reader.children(app))
            if (w != main && reader.has(w, AtState::Showing))
                help = w;
        return !help.isNull();
    })) << "no help window";
    expectWindow(help, "frame");
    keys(reader.name(help), {"Escape"});
    ASSERT_TRUE(waitFor([&] { return !reader.has(help, AtState::Showing); }));

    const QString webTitle = QStringLiteral("Almanoria - Website");
    keys(kMainTitle, {"F11"});
    const Accessible web = window(webTitle);
    expectWindow(web, "dialog");
    expectLabelled(web, "text", "Almanoria Website:");
    expectLabelled(web, "text", "Quarnwell website:");
    expectNotPresented(web, QStringLiteral("Cancel"));
    keys(webTitle, {"Return"});
    EXPECT_TRUE(gone(web));
}

// Under a window manager, as on every desktop: when a box closes, the manager gives the focus back
// to the editor, and the status the box's answer gave stays (the field that had the focus is not
// entered again).
TEST_F(AccessibilityE2ETest, UnderAWindowManagerTheStatusABoxsAnswerGaveStays)
{
    if (IsSkipped() || !startWindowManager())
        return;
    showEventsAtStart(false);
    startProgram();
    const Accessible main = window(kMainTitle);
    ASSERT_FALSE(main.isNull());
    chooseFromMenu(kMainTitle, main, "f", "n");
    const QString editorTitle = QStringLiteral("Editor");
    const Accessible editor = window(editorTitle);
    ASSERT_FALSE(editor.isNull()) << "File > New opened no editor";
    expectStatus(editor, QStringLiteral("Add New Mode"));

    // A name typed, then File > New: asked whether to save it, Cancel (Esc) keeps add mode.
    keys(editorTitle, {"E", "r", "n", "a"});
    {
        SCOPED_TRACE("after typing");
        expectStatus(editor, QStringLiteral("Add New Mode"));
    }
    chooseFromMenu(editorTitle, editor, "f", "n");
    const QString boxTitle = QStringLiteral("Almanoria");
    Accessible box = window(boxTitle);
    ASSERT_FALSE(box.isNull()) << "File > New with a name typed asked nothing";
    keys(boxTitle, {"Escape"});
    ASSERT_TRUE(gone(box));
    ASSERT_TRUE(waitFor([&] { return reader.has(editor, AtState::Active); }))
        << "the manager did not give the editor the focus back";
    {
        SCOPED_TRACE("after New answered Cancel");
        expectStatus(editor, QStringLiteral("Add New Mode"));
    }

    // Saved, then File > Delete answered No.
    chooseFromMenu(editorTitle, editor, "f", "s");
    ASSERT_TRUE(waitFor([&] {
        return reader.name(reader.find(editor, [&](const Accessible &n) {
                   return reader.role(n) == QLatin1String("status bar");
               })) == QLatin1String("Your data has been saved.");
    })) << "the entry was not saved";
    chooseFromMenu(editorTitle, editor, "f", "d");
    box = window(boxTitle);
    ASSERT_FALSE(box.isNull()) << "File > Delete asked nothing";
    keys(boxTitle, {"n"});
    ASSERT_TRUE(gone(box));
    ASSERT_TRUE(waitFor([&] { return reader.has(editor, AtState::Active); }))
        << "the manager did not give the editor the focus back";
    expectStatus(editor, QStringLiteral("Your data has not been deleted."));
}

// Each status text that tells what a command did appears in a notification, which a screen
// reader speaks as it appears; the bar shows the text as before. The editor's modes, set at
// every move of the focus, are not told.
TEST_F(AccessibilityE2ETest, WhatACommandDidIsToldAsANotificationCarryingItsText)
{
    if (IsSkipped() || !startWindowManager())
        return;
    showEventsAtStart(false);
    startProgram();
    const Accessible main = window(kMainTitle);
    ASSERT_FALSE(main.isNull());
    chooseFromMenu(kMainTitle, main, "f", "n");
    const QString editorTitle = QStringLiteral("Editor");
    const Accessible editor = window(editorTitle);
    ASSERT_FALSE(editor.isNull()) << "File > New opened no editor";
    const QString boxTitle = QStringLiteral("Almanoria");

    // The texts of the notifications that appeared since the events were cleared: the labels
    // they hold, which the screen reader speaks after the word "notification".
    const auto notified = [&] {
        QStringList texts;
        for (const auto &e : reader.events)
            if (e.member == QLatin1String("StateChanged") && e.kind == QLatin1String("showing") &&
                e.detail == 1 && reader.role(e.source) == QLatin1String("notification"))
                for (const Accessible &label : reader.children(e.source))
                    if (reader.role(label) == QLatin1String("label"))
                        texts << reader.name(label);
        return texts;
    };
    const auto expectTold = [&](const QString &text) {
        EXPECT_TRUE(waitFor([&] { return notified().contains(text); }))
            << "no notification \"" << text.toStdString()
            << "\"; told: " << notified().join(QStringLiteral(" | ")).toStdString();
        expectStatus(editor, text);
    };
    // File > Delete, its box answered with the key; the key is pressed again when a busy
    // display lost it.
    const auto answerDelete = [&](const char *key) {
        chooseFromMenu(editorTitle, editor, "f", "d");
        const Accessible box = window(boxTitle);
        ASSERT_FALSE(box.isNull()) << "File > Delete asked nothing";
        for (int attempt = 0; attempt < 3; ++attempt) {
            keys(boxTitle, {key});
            if (waitFor([&] { return !reader.children(app).contains(box); }, 5000))
                return;
        }
        ADD_FAILURE() << "the box did not take " << key;
    };

    {
        SCOPED_TRACE("a save without a name");
        reader.events.clear();
        chooseFromMenu(editorTitle, editor, "f", "s");
        expectTold(QStringLiteral("Please enter a name before saving your data."));
    }
    {
        SCOPED_TRACE("a save with a name");
        keys(editorTitle, {"E", "r", "n", "a"});
        reader.events.clear();
        chooseFromMenu(editorTitle, editor, "f", "s");
        expectTold(QStringLiteral("Your data has been saved."));
    }
    {
        SCOPED_TRACE("a delete answered No");
        reader.events.clear();
        answerDelete("n");
        expectTold(QStringLiteral("Your data has not been deleted."));
    }
    {
        SCOPED_TRACE("a delete answered Yes");
        reader.events.clear();
        answerDelete("y");
        expectTold(QStringLiteral("Your data has been deleted."));
    }
    {
        SCOPED_TRACE("a field taking the focus: a mode");
        reader.events.clear();
        const auto status = [&] {
            return reader.name(reader.find(editor, [&](const Accessible &n) {
                return reader.role(n) == QLatin1String("status bar");
            }));
        };
        for (int attempt = 0; attempt < 3 && status() != QLatin1String("Edit Mode"); ++attempt) {
            keys(editorTitle, {"Tab"});
            waitFor([&] { return status() == QLatin1String("Edit Mode"); }, 3000);
        }
        ASSERT_EQ(status(), QStringLiteral("Edit Mode"));
        // (A notification would come right after the change, when the program is idle again.)
        EXPECT_FALSE(waitFor([&] { return !notified().isEmpty(); }, 2000))
            << notified().join(QStringLiteral(" | ")).toStdString();
    }
}

// The smaller places a screen reader's user meets: the boxes that take no typing are lists to
// choose from, the help topic is text read line by line with the keys, the about window reads
// each of its texts once, and the first tab is told without the blanks its caption is laid out
// with.
TEST_F(AccessibilityE2ETest, ListsTheHelpTopicTheAboutWindowAndTheTabsAreToldAsTheyAre)
{
    if (IsSkipped())
        return;
    showEventsAtStart(false);
    startProgram();
    const Accessible main = window(kMainTitle);
    ASSERT_FALSE(main.isNull());

    EXPECT_FALSE(reader.find(main, "page tab", "Events").isNull()) << "the tab told trimmed";
    expectNotPresented(main, QStringLiteral("Events      "));

    // A combo box by the label that names it (it is named by its value).
    const auto comboBox = [&](const Accessible &window, const QString &label) {
        return reader.find(window, [&](const Accessible &n) {
            if (reader.role(n) != QLatin1String("combo box"))
                return false;
            const QList<Accessible> labels = reader.labelledBy(n);
            return !labels.isEmpty() && reader.name(labels.first()) == label;
        });
    };
    // A screen reader takes a combo box with a line to type into among its parts for an
    // editable one.
    const auto typedInto = [&](const Accessible &box) {
        for (const Accessible &part : reader.children(box))
            if (reader.role(part) == QLatin1String("text") && reader.has(part, AtState::Editable))
                return true;
        return false;
    };
    {
        SCOPED_TRACE("the Settings tab");
        // Its fields are presented while it shows: Tab to the tabs, Right to the second.
        Accessible alertDays;
        for (int attempt = 0; attempt < 3 && alertDays.isNull(); ++attempt) {
            keys(kMainTitle, {"Tab"});
            waitFor([&] { return reader.role(lastFocus()) == QLatin1String("page tab list"); },
                    3000);
            keys(kMainTitle, {"Right"});
            waitFor(
                [&] {
                    alertDays = comboBox(main, QStringLiteral("Default Alert days:"));
                    return !alertDays.isNull();
                },
                3000);
        }
        ASSERT_FALSE(alertDays.isNull());
        EXPECT_FALSE(typedInto(alertDays));
        EXPECT_FALSE(reader.has(alertDays, AtState::Editable));
        const Accessible defaultEvent = comboBox(main, QStringLiteral("Default Event:"));
        ASSERT_FALSE(defaultEvent.isNull());
        EXPECT_TRUE(typedInto(defaultEvent)) << "its text can be typed";
    }

    // Each shadowed title of the about window is read once.
    const QString aboutTitle = QStringLiteral("About Quarnwell's Almanoria");
    chooseFromMenu(kMainTitle, main, "h", "a");
    const Accessible about = window(aboutTitle);
    ASSERT_FALSE(about.isNull());
    const auto presented = [&](const QString &role, const QString &name) {
        int count = 0;
        for (const Accessible &node : reader.subtree(about))
            if (reader.role(node) == role && reader.name(node) == name &&
                reader.has(node, AtState::Showing))
                ++count;
        return count;
    };
    EXPECT_EQ(presented(QStringLiteral("label"), QStringLiteral("Almanoria")), 1);
    EXPECT_EQ(presented(QStringLiteral("label"), QStringLiteral("Quarnwell")), 1);
    keys(aboutTitle, {"Escape"});
    ASSERT_TRUE(gone(about));

    // The help topic: read-only text with a caret that the arrows and Ctrl+End move.
    chooseFromMenu(kMainTitle, main, "h", "c");
    Accessible help;
    ASSERT_TRUE(waitFor([&] {
        for (const Accessible &w : reader.children(app))
            if (w != main && reader.has(w, AtState::Showing))
                help = w;
        return !help.isNull();
    })) << "no help window";
    const Accessible topic = reader.find(
        help, [&](const Accessible &n) { return reader.name(n) == QLatin1String("Topic"); });
    ASSERT_FALSE(topic.isNull());
    EXPECT_EQ(reader.role(topic), QStringLiteral("text"));
    EXPECT_TRUE(reader.has(topic, AtState::ReadOnly));
    EXPECT_FALSE(reader.has(topic, AtState::Editable));
    const QString text = reader.text(topic);
    EXPECT_TRUE(text.startsWith(QLatin1String("Almanoria Help\n"))) << text.toStdString();
    const QString helpTitle = reader.name(help);
    reader.events.clear();
    keys(helpTitle, {"Tab"});
    ASSERT_TRUE(waitFor([&] { return lastFocus() == topic; })) << focusNames();
    EXPECT_EQ(reader.caretOffset(topic), 0);
    keys(helpTitle, {"Down"});
    EXPECT_TRUE(waitFor([&] { return reader.caretOffset(topic) > 0; })) << "Down moved no caret";
    keys(helpTitle, {"ctrl+End"});
    EXPECT_TRUE(waitFor([&] { return reader.caretOffset(topic) == text.size(); }))
        << reader.caretOffset(topic) << " of " << text.size();
    keys(helpTitle, {"Escape"});
    ASSERT_TRUE(waitFor([&] { return !reader.has(help, AtState::Showing); }));

    // The editor's event and alert days: lists, also where the focus lands on them.
    chooseFromMenu(kMainTitle, main, "f", "n");
    const Accessible editor = window(QStringLiteral("Editor"));
    ASSERT_FALSE(editor.isNull());
    activate(QStringLiteral("Editor"));
    const Accessible name = reader.find(editor, "text", "Name:");
    ASSERT_FALSE(name.isNull());
    ASSERT_TRUE(waitFor([&] { return lastFocus() == name; })) << focusNames();
    for (const char *label : {"Event:", "Alert me"}) {
        const Accessible list = comboBox(editor, QString::fromLatin1(label));
        ASSERT_FALSE(list.isNull()) << label;
        EXPECT_FALSE(typedInto(list)) << label;
        EXPECT_FALSE(reader.has(list, AtState::Editable)) << label;
    }
    keys(QStringLiteral("Editor"), {"A", "n", "n", "a"});
    ASSERT_TRUE(waitFor([&] { return reader.text(name) == QLatin1String("Anna"); }));
    reader.events.clear();
    keys(QStringLiteral("Editor"), {"Tab"});
    const Accessible event = comboBox(editor, QStringLiteral("Event:"));
    ASSERT_TRUE(waitFor([&] { return lastFocus() == event; })) << focusNames();

    // Back in the name, its text is selected (by the field's GotFocus): no caret or selection
    // change is told before the focus, so that a screen reader announces the field with its
    // label, not only the selection.
    reader.events.clear();
    keys(QStringLiteral("Editor"), {"shift+Tab"});
    ASSERT_TRUE(waitFor([&] { return lastFocus() == name; })) << focusNames();
    QStringList told;
    for (const auto &e : reader.events)
        if (e.source == name)
            told << e.member;
    const auto first = [&](const QString &member) {
        const qsizetype at = told.indexOf(member);
        return at < 0 ? told.size() : at;
    };
    ASSERT_LT(first(QStringLiteral("Focus")), told.size()) << told.join(u' ').toStdString();
    EXPECT_LT(first(QStringLiteral("Focus")),
              std::min(first(QStringLiteral("TextCaretMoved")),
                       first(QStringLiteral("TextSelectionChanged"))))
        << told.join(u' ').toStdString();
}

// Every stop of a Tab cycle through each tab of the main window is one a screen reader can
// present: the focus sink among them is met as the window's content.
TEST_F(AccessibilityE2ETest, EveryTabStopOfTheMainWindowIsPresented)
{
    if (IsSkipped())
        return;
    showEventsAtStart(false);
    addBirthdayToday(QStringLiteral("Anna"));
    startProgram();
    const Accessible main = window(kMainTitle);
    ASSERT_FALSE(main.isNull());
    activate(kMainTitle);
    ASSERT_TRUE(waitFor([&] { return !lastFocus().isNull(); })) << "no focus at start";
    expectPresentable(lastFocus(), "at start");

    for (const QString &page : {QStringLiteral("Events"), QStringLiteral("Settings")}) {
        QStringList stops;
        for (int i = 0; i < 16; ++i) {
            ASSERT_TRUE(moveFocus(kMainTitle, QStringLiteral("Tab")))
                << page.toStdString() << ": Tab " << i + 1 << " moved no focus";
            const Accessible focus = lastFocus();
            stops << reader.name(focus).trimmed();
            expectPresentable(focus, page.toStdString() + ", Tab " + std::to_string(i + 1));
        }
        // The sink among the stops is met as the page's content.
        EXPECT_GE(stops.count(page), 2) << stops.join(" | ").toStdString();
        if (page == QLatin1String("Settings"))
            break;
        // To the settings page: the tab bar takes Right.
        for (int i = 0; i < 6 && !reader.role(lastFocus()).contains(QLatin1String("page tab")); ++i)
            ASSERT_TRUE(moveFocus(kMainTitle, QStringLiteral("Tab")));
        ASSERT_TRUE(moveFocus(kMainTitle, QStringLiteral("Right")));
    }
}

// A notice tells who and what as it appears, and each of its fields can be reached with Tab and
// is read with its label and text.
TEST_F(AccessibilityE2ETest, ANoticeTellsItsEntryAndEveryFieldIsReachedWithTab)
{
    if (IsSkipped())
        return;
    showEventsAtStart(true);
    addBirthdayToday(QStringLiteral("Anna"));
    startProgram();
    const Accessible notice = window(QStringLiteral("Birthday Notice"));
    ASSERT_FALSE(notice.isNull());
    const QString told = reader.description(notice);
    for (const char *part : {"Anna", "Birthday", "Today"})
        EXPECT_TRUE(told.contains(QLatin1String(part))) << told.toStdString();
    ASSERT_FALSE(window(kMainTitle).isNull());
    activate(QStringLiteral("Birthday Notice"));

    QMap<QString, QString> read;
    for (int i = 0; i < 10 && read.size() < 5; ++i) {
        ASSERT_TRUE(moveFocus(QStringLiteral("Birthday Notice"), QStringLiteral("Tab")));
        const Accessible focus = lastFocus();
        if (reader.name(focus) == QLatin1String("Cancel"))
            continue; // the cancel button below the window, for Esc
        expectPresentable(focus, "Tab " + std::to_string(i + 1));
        read.insert(reader.name(focus), reader.text(focus));
    }
    EXPECT_EQ(read.value("Name:"), QStringLiteral("Anna"));
    EXPECT_EQ(read.value("Event:"), QStringLiteral("Birthday"));
    EXPECT_FALSE(read.value("Event Date:").isEmpty());
    EXPECT_EQ(read.value("Days til:"), QStringLiteral("Today"));
    EXPECT_EQ(read.value("Note:"), QStringLiteral("Cake"));
}

} // namespace
