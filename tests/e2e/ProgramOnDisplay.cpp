/*
 * Runs the real program as a test fixture. SetUp copies the executable, the delivered database and
 * the sound into a temporary folder, and startProgram launches it there, answering start-up boxes
 * until the main window shows. Keys and clicks go through xdotool. A menu counts as open when new
 * program windows appear, and a key counts as taken when the screen pixels of the menu change.
 * While the program runs, the database is read only through a byte-identical copy taken when no
 * journal exists. Direct X calls, built only with KX_HAVE_XCB, add missing keysyms to the keyboard
 * map and send WM_DELETE_WINDOW.
 */
#include "ProgramOnDisplay.h"

#include "core/Globals.h"
#include "platform/jet/Jet.h"
#include "platform/vb/RuntimeError.h"

#include <QFile>
#include <QImage>
#include <QRect>

#ifdef KX_HAVE_XCB
#include <xcb/xcb.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <vector>
#endif

namespace kxe2e {

// Anchored at both ends, so windows() matches only this whole title and not a longer one that
// contains it.
const QString kMainWindow = QStringLiteral("^Almanoria - Quarnwell$");

namespace {

std::shared_ptr<jet::Database> openDatabase(const QString &path, bool readOnly)
{
    // Each open makes a new workspace as Admin, and nothing is shared between calls.
    auto ws = jet::DBEngine::instance().CreateWorkspace({}, QStringLiteral("Admin"), {});
    return ws->OpenDatabase(path, false, readOnly, core::kConnectText);
}

} // namespace

void ProgramOnDisplayTest::SetUp()
{
    VirtualDisplayTest::SetUp();
    // SetUp stops before filling the folder when the base setup skipped or failed, or when need()
    // finds no xdotool.
    if (IsSkipped() || HasFatalFailure() || !need(QStringLiteral("xdotool"), &mXdotool))
        return;
    ASSERT_TRUE(folder.isValid());
    ASSERT_TRUE(runtime.isValid());
    ASSERT_TRUE(QFile::copy(QStringLiteral(KX_PROGRAM_DIR "/Kalendrix"),
                            folder.filePath(QStringLiteral("Kalendrix"))));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KX_DELIVERED_DB), database()));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KX_DELIVERED_DIR "/virazivuzo.wav"),
                            folder.filePath(QStringLiteral("virazivuzo.wav"))));
    // Owner read and write are set on the copy so that both the program and execute() can write to
    // it, whatever permissions the delivered file had.
    QFile::setPermissions(database(), QFile::ReadOwner | QFile::WriteOwner);
    // A session's private runtime folder, as Qt expects one (it warns without it); the program's
    // lock against a second start lies beside its database, not here.
    mEnv.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
}

QString ProgramOnDisplayTest::database() const
{
    return folder.filePath(QStringLiteral("vovuriv.mdb"));
}

void ProgramOnDisplayTest::readDatabase(const std::function<void(jet::Database &)> &read)
{
    const auto readFile = [&](const QString &path) {
        auto db = openDatabase(path, true);
        read(*db);
        db->Close();
    };
    // With no program running, nothing else holds the file, so it is read in place.
    if (!mProgram || mProgram->state() == QProcess::NotRunning) {
        readFile(database());
        return;
    }
    const QString journal = database() + QStringLiteral("-journal");
    const QString copy = runtime.filePath(QStringLiteral("copy-of-the-database.mdb"));
    const auto bytes = [this] {
        QFile f(database());
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    QString failure = QStringLiteral("no copy was ever taken between two writes");
    // A journal beside the file, an empty read, a journal appearing between the checks, or two
    // reads that differ all mean a write is under way, and waitUntil polls again. The wait ends
    // only when a copy opens and reads without a vb::RuntimeError. failure keeps the last error
    // for the assertion message.
    const bool done = waitUntil([&] {
        if (QFile::exists(journal))
            return false;
        const QByteArray first = bytes();
        if (first.isEmpty() || QFile::exists(journal) || bytes() != first)
            return false;
        QFile::remove(copy);
        QFile out(copy);
        // A short write leaves a partial copy, and returning false makes the next poll replace it.
        if (!out.open(QIODevice::WriteOnly) || out.write(first) != first.size())
            return false;
        out.close();
        try {
            readFile(copy);
            return true;
        } catch (const vb::RuntimeError &e) {
            failure = QStringLiteral("%1 %2").arg(e.number()).arg(e.description());
            return false;
        }
    });
    ASSERT_TRUE(done) << "the program's database could not be read: " << failure.toStdString();
}

std::vector<vb::Variant> ProgramOnDisplayTest::settings()
{
    std::vector<vb::Variant> values;
    readDatabase([&](jet::Database &db) {
        // A read that threw partway on one copy is made again on the next, so the values from the
        // failed attempt are dropped first.
        values.clear();
        auto rs = db.OpenRecordset(QStringLiteral("SELECT * FROM Settings"), jet::dbOpenSnapshot);
        // Rows are flattened in FieldNames order: two rows of three fields give six values.
        for (; !rs->eof(); rs->MoveNext())
            for (const QString &name : rs->FieldNames())
                values.push_back(rs->Field(name));
    });
    return values;
}

vb::Variant ProgramOnDisplayTest::value(const QString &sql)
{
    vb::Variant v;
    readDatabase([&](jet::Database &db) {
        auto rs = db.OpenRecordset(sql, jet::dbOpenSnapshot);
        // An empty result gives an empty Variant instead of touching a missing row.
        v = rs->eof() ? vb::Variant() : rs->Field(rs->FieldNames().first());
    });
    return v;
}

void ProgramOnDisplayTest::execute(const QStringList &statements) const
{
    // Opened writable on the live file, with no copy, which only works while nothing else holds
    // it.
    auto db = openDatabase(database(), false);
    for (const QString &sql : statements)
        db->Execute(sql);
    db->Close();
}

QString ProgramOnDisplayTest::startProgram(const QStringList &launcher)
{
    const QString program = folder.filePath(QStringLiteral("Kalendrix"));
    // With launcher {"a", "b"} this runs "a" with the arguments "b" and the program path. The
    // working directory is the folder either way.
    mProgram = launcher.isEmpty()
                   ? start(program, {}, folder.path())
                   : start(launcher.first(), launcher.mid(1) << program, folder.path());
    QString window;
    // Each poll looks for the main window first. Otherwise it presses Return in every visible box
    // titled exactly Almanoria, and it stops early once the program is no longer running, so a
    // crash does not use up the whole wait.
    const bool shown = waitUntil([&] {
        const QStringList main = windows(kMainWindow, true);
        if (!main.isEmpty()) {
            window = main.first();
            return true;
        }
        for (const QString &box : windows(QStringLiteral("^Almanoria$"), true))
            type(box, {"Return"});
        return mProgram->state() != QProcess::Running;
    });
    if (!shown || window.isEmpty())
        note(mProgram->state() == QProcess::Running
                 ? QStringLiteral("the main window did not show while the program ran")
                 : QStringLiteral("the program ended (exit %1) before its main window showed")
                       .arg(mProgram->exitCode()));
    return window;
}

void ProgramOnDisplayTest::xdotool(const QStringList &arguments)
{
    output(mXdotool, arguments);
}

bool ProgramOnDisplayTest::type(const QString &window, const QStringList &keys)
{
    // No window manager hands out focus here, so keys sent without focus would go nowhere.
    if (!focus(window))
        return false;
    xdotool(QStringList{"key"} + keys);
    return true;
}

bool ProgramOnDisplayTest::menu(const QString &window, const QString &open,
                                const QStringList &choose)
{
    // Taken once before all attempts, so a menu that opens late after an earlier attempt still
    // counts on a later poll.
    const QSet<QString> before = programWindows();
    for (int attempt = 0; attempt < 3; ++attempt) {
        if (!type(window, {open}))
            return false;
        QSet<QString> menu;
        if (waitUntil([&] { return !(menu = programWindows() - before).isEmpty(); }, 3000))
            return chooseInMenu(menu, choose);
    }
    note(QStringLiteral("%1 opened no menu").arg(open));
    return false;
}

bool ProgramOnDisplayTest::mainWindowVisible()
{
    return !windows(kMainWindow, true).isEmpty();
}

QSet<QString> ProgramOnDisplayTest::programWindows()
{
    // xdotool prints one window id per line; empty lines are dropped.
    const QStringList found = output(mXdotool, {"search", "--onlyvisible", "--class", "Kalendrix"})
                                  .split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return {found.begin(), found.end()};
}

bool ProgramOnDisplayTest::startTray()
{
    if (!startNotificationArea())
        return false;
    QStringList panel;
    if (!waitUntil(
            [&] { return !(panel = windows(QStringLiteral("^panel$"), false)).isEmpty(); })) {
        ADD_FAILURE() << "the notification area did not come up";
        return false;
    }
    mPanel = panel.first();
    // The width with no icon is the baseline that iconPlaced compares against.
    mEmptyPanelWidth = geometry(mPanel, "WIDTH");
    return true;
}

bool ProgramOnDisplayTest::iconPlaced()
{
    // False until startTray has found the panel.
    return !mPanel.isEmpty() && geometry(mPanel, "WIDTH") > mEmptyPanelWidth;
}

void ProgramOnDisplayTest::clickIcon(const QStringList &click)
{
    // The panel centre: X 100 and WIDTH 40 give x 120.
    const QString x = QString::number(geometry(mPanel, "X") + geometry(mPanel, "WIDTH") / 2);
    const QString y = QString::number(geometry(mPanel, "Y") + geometry(mPanel, "HEIGHT") / 2);
    xdotool(QStringList{"mousemove", x, y, "click"} + click);
}

QSet<QString> ProgramOnDisplayTest::openTrayMenu()
{
    const QSet<QString> before = programWindows();
    // A window that has just gone (a notice closed by its close box) can hand the focus back
    // while the menu opens, and the menu closes with it: a person clicks again, so do we.
    for (int attempt = 0; attempt < 3; ++attempt) {
        // Button 3 is the right button, which opens the icon's menu.
        clickIcon({"3"});
        QSet<QString> menu;
        if (waitUntil([&] { return !(menu = programWindows() - before).isEmpty(); }, 3000))
            return menu;
    }
    return {};
}

bool ProgramOnDisplayTest::chooseInMenu(const QSet<QString> &menu, const QStringList &keys)
{
    if (keys.isEmpty() || menu.isEmpty())
        return false;
    const QString window = *menu.begin();
    const QRect area(geometry(window, "X"), geometry(window, "Y"), geometry(window, "WIDTH"),
                     geometry(window, "HEIGHT"));
    // An area with no size gives a null image, which never counts as a still picture.
    const auto picture = [&] { return area.isValid() ? screen().copy(area) : QImage(); };
    const auto open = [&] { return programWindows().intersects(menu); };
    // A change of the picture tells a key was taken only once the menu has drawn itself.
    QImage last;
    // Waits up to 5000 ms until two pictures in a row are equal, meaning the menu has stopped
    // drawing. The result is ignored, and the keys are sent either way.
    waitUntil([&] {
        const QImage now = picture();
        const bool still = !now.isNull() && now == last;
        last = now;
        return still;
    }, 5000);
    // Every key but the last moves the highlight. {"Down", "Down", "Return"} moves twice, then
    // Return chooses.
    for (qsizetype i = 0; i + 1 < keys.size(); ++i) {
        bool taken = false;
        // A key is pressed again only while it was not seen and the menu is still open. A menu
        // that closed ends the loop with taken false.
        for (int press = 0; press < 3 && !taken && open(); ++press) {
            const QImage before = picture();
            xdotool({"key", keys[i]});
            // Long enough for a slow display to draw the new highlight: a key pressed again
            // that had been taken would move it one item too far.
            taken = waitUntil([&] { return picture() != before; }, 5000);
        }
        if (!taken) {
            note(QStringLiteral("the menu did not take %1").arg(keys[i]));
            return false;
        }
    }
    // The last key is confirmed by the menu closing rather than by a picture change: up to three
    // presses, 2000 ms each.
    for (int press = 0; press < 3; ++press) {
        xdotool({"key", keys.last()});
        if (waitUntil([&] { return !open(); }, 2000))
            return true;
    }
    note(QStringLiteral("the menu did not close on %1").arg(keys.last()));
    return false;
}

bool ProgramOnDisplayTest::trayMenu(const QStringList &keys)
{
    const QSet<QString> menu = openTrayMenu();
    return !menu.isEmpty() && chooseInMenu(menu, keys);
}

// Settled at build time, so a test can skip before it starts the program.
bool ProgramOnDisplayTest::canRequestClose()
{
#ifdef KX_HAVE_XCB
    return true;
#else
    return false;
#endif
}

bool ProgramOnDisplayTest::bindKeys(const QString &text)
{
#ifdef KX_HAVE_XCB
    // The test's own display from mEnv, not the DISPLAY of the test process.
    const QByteArray display = mEnv.value(QStringLiteral("DISPLAY")).toLocal8Bit();
    xcb_connection_t *connection = xcb_connect(display.constData(), nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return false;
    }
    const xcb_setup_t *setup = xcb_get_setup(connection);
    const xcb_keycode_t first = setup->min_keycode;
    // X keeps min_keycode at 8 or above, so count is at most 248, which fits the uint8_t cast. For
    // example, 8 to 255 gives 248.
    const int count = setup->max_keycode - first + 1;
    xcb_get_keyboard_mapping_reply_t *map = xcb_get_keyboard_mapping_reply(
        connection, xcb_get_keyboard_mapping(connection, first, std::uint8_t(count)), nullptr);
    if (!map) {
        xcb_disconnect(connection);
        return false;
    }
    const int perKey = map->keysyms_per_keycode;
    xcb_keysym_t *syms = xcb_get_keyboard_mapping_keysyms(map);
    // Searches the local copy of the map, which step 328 updates in place, so a character bound
    // earlier in this loop, or repeated in text, is found.
    const auto bound = [&](xcb_keysym_t sym) {
        return std::find(syms, syms + count * perKey, sym) != syms + count * perKey;
    };
    bool ok = true;
    // A key is spare when every keysym in its row is 0. Once a row is filled it is no longer zero,
    // so the while loop below steps past it to the next spare key.
    int free = count - 1; // spare keys are looked for from the top of the map down
    for (const uint codePoint : text.toUcs4()) {
        // X's keysym for a character: Latin-1 as it is, any other with the Unicode flag.
        const xcb_keysym_t sym = codePoint < 0x100 ? codePoint : 0x01000000 | codePoint;
        if (bound(sym))
            continue;
        while (free >= 0 && std::any_of(syms + free * perKey, syms + (free + 1) * perKey,
                                        [](xcb_keysym_t s) { return s != 0; }))
            --free;
        if (free < 0) {
            ok = false;
            break;
        }
        // The same keysym fills every column, so the key gives the character with or without
        // modifiers.
        std::vector<xcb_keysym_t> row(std::size_t(perKey), sym);
        std::copy(row.begin(), row.end(), syms + free * perKey);
        xcb_generic_error_t *error = xcb_request_check(
            connection, xcb_change_keyboard_mapping_checked(
                            connection, 1, xcb_keycode_t(first + free), std::uint8_t(perKey),
                            row.data()));
        // Once a change fails, ok stays false, but the remaining characters are still bound.
        ok = ok && error == nullptr;
        std::free(error);
    }
    std::free(map);
    xcb_disconnect(connection);
    return ok;
#else
    Q_UNUSED(text);
    return false;
#endif
}

bool ProgramOnDisplayTest::requestClose(const QString &window)
{
#ifdef KX_HAVE_XCB
    bool ok = false;
    // xdotool reports window ids in decimal.
    const xcb_window_t target = window.toUInt(&ok);
    if (!ok)
        return false;
    const QByteArray display = mEnv.value(QStringLiteral("DISPLAY")).toLocal8Bit();
    xcb_connection_t *connection = xcb_connect(display.constData(), nullptr);
    if (xcb_connection_has_error(connection)) {
        xcb_disconnect(connection);
        return false;
    }
    const auto atom = [connection](const char *name) {
        xcb_intern_atom_reply_t *reply = xcb_intern_atom_reply(
            connection,
            xcb_intern_atom(connection, 0, static_cast<std::uint16_t>(std::strlen(name)), name),
            nullptr);
        // A failed lookup yields XCB_ATOM_NONE, which step 377 treats as not sent.
        const xcb_atom_t found = reply ? reply->atom : xcb_atom_t(XCB_ATOM_NONE);
        std::free(reply);
        return found;
    };
    xcb_client_message_event_t message{};
    message.response_type = XCB_CLIENT_MESSAGE;
    // Format 32 matches the data32 fields filled in below.
    message.format = 32;
    message.window = target;
    message.type = atom("WM_PROTOCOLS");
    message.data.data32[0] = atom("WM_DELETE_WINDOW");
    message.data.data32[1] = XCB_CURRENT_TIME;
    // With an empty event mask, X delivers the event to the client that created the window.
    xcb_generic_error_t *error = xcb_request_check(
        connection, xcb_send_event_checked(connection, 0, target, XCB_EVENT_MASK_NO_EVENT,
                                           reinterpret_cast<const char *>(&message)));
    const bool sent = error == nullptr && message.type != XCB_ATOM_NONE;
    std::free(error);
    xcb_disconnect(connection);
    return sent;
#else
    Q_UNUSED(window);
    return false;
#endif
}

} // namespace kxe2e
