#pragma once

// The real program on a virtual X display, as a user has it: a folder of its own holding the
// executable, the delivered database and the alarm sound, started from there and driven by keys
// and clicks (xdotool), with the notification area (trayer) a test asks for. Skipped where Xvfb
// or xdotool is missing.

#include "platform/jet/Jet.h"
#include "platform/vb/Variant.h"
#include "support/VirtualDisplay.h"

#include <QProcess>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <functional>
#include <vector>

namespace kxe2e {

class ProgramOnDisplayTest : public kxtest::VirtualDisplayTest
{
protected:
    void SetUp() override;

    QString database() const;
    // Reads the program's database, through `read`, without ever holding the program's file:
    // while the program runs, from a copy taken while no write was under way (the file did not
    // change while it was copied and no journal was beside it), so that neither the program's
    // writes nor this read meet a lock. Waits for such a copy at most the display's wait; a
    // read that fails on a copy (one caught in a write after all) is made again.
    void readDatabase(const std::function<void(jet::Database &)> &read);
    // Every value of the Settings table, row after row.
    std::vector<vb::Variant> settings();
    // The first column of a query's first row on the program's database.
    vb::Variant value(const QString &sql);
    // Runs statements on the program's database, before the program starts.
    void execute(const QStringList &statements) const;

    // Starts the program (through `launcher` when given: a program that runs the rest of its
    // command line) and answers what it asks before its window shows (with the delivered
    // database, that no event is coming up); returns the main window, "" when it did not show.
    QString startProgram(const QStringList &launcher = {});

    void xdotool(const QStringList &arguments);
    // Gives the window the keyboard (no window manager does it here) and types the keys; false
    // when the window did not take the keyboard.
    bool type(const QString &window, const QStringList &keys);
    // Opens a menu of the window with `open` (its access key, "alt+f") and chooses in it with
    // `choose`, as chooseInMenu does; a menu that did not open is asked for again.
    bool menu(const QString &window, const QString &open, const QStringList &choose);
    bool mainWindowVisible();
    // The program's windows on the screen: its main window, boxes, menus and its tray icon.
    QSet<QString> programWindows();
    // The program's visible windows whose title matches `name` (a regular expression).
    QStringList shown(const QString &name) { return windows(name, true); }

    // Starts the notification area and waits for its panel; false when the test was skipped or
    // the panel did not come.
    bool startTray();
    // The icon is there: the notification area, as wide as what it holds, has grown by it.
    bool iconPlaced();
    // Clicks on the icon with xdotool's click arguments ("3"; "--repeat", "2", ..., "1").
    void clickIcon(const QStringList &click);
    // The menu's windows once the icon's right button has opened it (clicked again when a
    // menu does not come), or none.
    QSet<QString> openTrayMenu();
    // Presses the keys one by one into the open menu: each key but the last moves its
    // highlight, and is pressed again while the menu's picture shows it was not taken (a menu
    // is mapped a moment before it takes the keyboard); the last one chooses, and is pressed
    // again until the menu has closed.
    bool chooseInMenu(const QSet<QString> &menu, const QStringList &keys);
    // Opens the icon's menu and types `keys` into it; false when no menu opened or took them.
    bool trayMenu(const QStringList &keys);

    // Asks the window to close as a window manager does for its close box: the WM_DELETE_WINDOW
    // message of the window protocols. False when it could not be sent, always false where the
    // test was built without the X protocol library (canRequestClose).
    bool requestClose(const QString &window);
    static bool canRequestClose();
    // Gives every character of `text` that the display's keyboard map lacks a key of its own, so
    // that xdotool types it without changing the map meanwhile. False where it could not (or
    // without the X protocol library).
    bool bindKeys(const QString &text);

    QTemporaryDir folder;
    QTemporaryDir runtime;
    QProcess *mProgram = nullptr;
    QString mPanel;
    int mEmptyPanelWidth = -1;
};

extern const QString kMainWindow;

} // namespace kxe2e
