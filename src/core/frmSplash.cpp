/*
 * Builds the start-up window in code and, when loaded, runs start-up in order. It shows itself and
 * opens the database, prompting for the file until it opens or the user ends the program. It then
 * reads the Settings row into gudtSettings, runs the start-up hooks for the days-until pass and
 * the main window, and unloads itself. The database work goes through cDAO, which acts on the
 * shared globals, so FillAppUdts only has something to read once a connection stands. Every step
 * runs through a core::Procedure, and the loops stop once its ok() turns false.
 */
#include "frmSplash.h"

#include "ErrorProtocol.h"
#include "Globals.h"
#include "MainCode_QW.h"
#include "StartupHooks.h"
#include "cDAO.h"
#include "modMsg.h"

#include "platform/forms/Controls.h"
#include "platform/forms/Pictures.h"
#include "platform/services/CommonDialog.h"
#include "platform/services/Services.h"
#include "platform/vb/Conversions.h"

#include <QCoreApplication>
#include <QFont>
#include <QPainter>
#include <QPixmap>

namespace {

// The program's picture: a calendar leaf with a ring binding and one marked day.
QIcon programPicture()
{
    // On a 64-pixel square: a 52 by 48 white leaf from (6,10), whose top 13 pixels are filled red
    // as a header, with three binding rings centred on the header's top edge at x 18, 32 and 46.
    return platform::drawnIcon(
        [](QPainter &painter) {
            painter.setPen(QPen(QColor(60, 60, 90), 2));
            painter.setBrush(Qt::white);
            painter.drawRoundedRect(QRectF(6, 10, 52, 48), 5, 5);
            painter.setBrush(QColor(190, 40, 50));
            painter.drawRect(QRectF(6, 10, 52, 13));
            painter.setBrush(QColor(60, 60, 90));
            for (int x : {18, 32, 46})
                painter.drawEllipse(QPointF(x, 10), 3, 3);
            painter.setPen(QPen(QColor(150, 150, 160), 1));
            // A 5 by 3 grid of 6-pixel day boxes on a 9-pixel pitch: columns start at x 11, 20,
            // 29, 38, 47 (the last ends at 53, inside the leaf's right edge at 58), rows at y 28,
            // 37, 46.
            for (int row = 0; row < 3; ++row)
                for (int col = 0; col < 5; ++col)
                    painter.drawRect(QRectF(11 + col * 9, 28 + row * 9, 6, 6));
            // The marked day: a red disc from (27,36) to (37,46) that covers the box in the third
            // column, second row (x 29..35, y 37..43).
            painter.setBrush(QColor(190, 40, 50));
            painter.drawEllipse(QRectF(27, 36, 10, 10));
        },
        {64}, 64);
}

// The maker's logo: its initial in a ring.
QIcon makerLogo()
{
    return platform::drawnIcon(
        [](QPainter &painter) {
            // On a 48-pixel square: a 4-pixel ring inset 4 pixels, and a bold 26-pixel letter
            // centred on the whole square.
            painter.setPen(QPen(QColor(30, 80, 140), 4));
            painter.drawEllipse(QRectF(4, 4, 40, 40));
            QFont font = painter.font();
            font.setPixelSize(26);
            font.setBold(true);
            painter.setFont(font);
            painter.drawText(QRectF(0, 0, 48, 48), Qt::AlignCenter, QStringLiteral("Q"));
        },
        {48}, 48);
}

// Creates a captioned label owned by form and places it with a single Move, so each call below is
// one control.
platform::Label *label(platform::Form *form, const QString &name, const QString &caption,
                       double left, double top, double width, double height)
{
    auto *l = new platform::Label(form, name, caption);
    l->Move(left, top, width, height);
    return l;
}

} // namespace

QIcon frmSplash::programPicture()
{
    // The :: reaches the free function in the unnamed namespace; without it the call would name
    // this member and recurse.
    return ::programPicture();
}

const QString frmSplash::kCopyright = QStringLiteral("Copyright (C) 2003 Quarnwell");

frmSplash::frmSplash(QWidget *parent) : platform::Form(QStringLiteral("frmSplash"), parent)
{
    // A start-up window: no title bar of its own.
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    // Every Move below uses these units; the widest control, lblWarning, ends at 7020 across and
    // 4125 down, inside 7380 by 4245.
    setClientSize(7380, 4245);

    img1 = new platform::PictureBox(this, QStringLiteral("img1"));
    img1->Move(360, 480, 1455, 1455);
    img1->setPicture(programPicture());
    imgLogo = new platform::Image(this, QStringLiteral("imgLogo"));
    imgLogo->Move(360, 3000, 720, 720);
    imgLogo->setPicture(makerLogo());

    // A control array: both labels carry the same name, told apart by their Index.
    lblProductName[0] = label(this, QStringLiteral("lblProductName"), QStringLiteral("App Name"),
                              2160, 480, 4800, 720);
    // The second copy sits under the program picture and is as wide as it; only the first gets the
    // large bold font.
    lblProductName[1] = label(this, QStringLiteral("lblProductName"), QStringLiteral("App Name"),
                              360, 2040, 1455, 285);
    for (int i = 0; i < 2; ++i)
        lblProductName[i]->setProperty("Index", i);
    lblProductName[0]->setDesignFont({20.0, true});

    lblVersion =
        label(this, QStringLiteral("lblVersion"), QStringLiteral("Version"), 2160, 1440, 4800, 285);
    lblCopyright = label(this, QStringLiteral("lblCopyright"), QStringLiteral("Copyright"), 2160,
                         1800, 4800, 285);
    lblCompany = label(this, QStringLiteral("lblCompany"), core::kMakerName, 2160, 2160, 4800, 285);
    lblQW = label(this, QStringLiteral("lblQW"), core::kMakerName, 1200, 3240, 2400, 285);
    lblWarning = label(this, QStringLiteral("lblWarning"),
                       QStringLiteral("Warning: this program is protected by copyright law; "
                                      "unauthorised copying is not allowed."),
                       360, 3840, 6660, 285);

    // Never shown: it serves only as the source of the background colour that SetFormProperties
    // stores in gstrEnabledColor.
    txtEnabledColor = new platform::TextBox(this, QStringLiteral("txtEnabledColor"));
    txtEnabledColor->setText(QStringLiteral("Text1"));
    txtEnabledColor->Move(6000, 3000, 735, 285);
    txtEnabledColor->hide();

    cdlg1 = new platform::CommonDialog(this, QStringLiteral("cdlg1"));
}

void frmSplash::Form_Load()
{
    // SetFormProperties ends with its own Show, so the window is already up before the Show below.
    SetFormProperties();
    Show();
    // Once, so that the splash is painted before the database work starts.
    QCoreApplication::processEvents();

    // Stays false unless GetDatabaseConnection reports an open database.
    bool connected = false;
    GetDatabaseConnection(connected);
    if (!connected) {
        // Left through the error dialog: one more chance to locate the file. A located file is
        // opened here too, since nothing after this point could work without the database.
        bool usable = false;
        // msgNoDbConnection ends the program itself on No; on Yes, MakeConnectionString looks for
        // the file, and only a located file is opened.
        if (msgNoDbConnection() == platform::mb::Yes && MakeConnectionString(this))
            usable = cDAO().DAOOpenConnection(gstrDbPath);
        // Shows why and ends the program; nothing below runs without a database.
        if (!usable)
            msgEndingApp(1);
    }

    // Reads through the connection opened above, so it must follow it.
    FillAppUdts();
    // A database that cannot be written (a write-protected file or folder, a full disk) would
    // otherwise go unnoticed: every later write fails only into the debug log, which may not be
    // writable either. Told once here, not by every pass that finds it so.
    if (const auto &recompute = core::startupHooks().recomputeDaysTil)
        if (const std::optional<vb::RuntimeError> failure = recompute())
            msgDatabaseNotWritable(failure->description());
    // Either hook may be unset; start-up then goes on without that step.
    if (const auto &load = core::startupHooks().loadMainWindow)
        load();
    // Last, after the main window has been loaded.
    Unload();
}

void frmSplash::SetFormProperties()
{
    core::Procedure p(QStringLiteral("frmSplash.SetFormProperties"));
    // Neither number is padded: major 2 and minor 5 give "Version 2.5", not "2.05".
    const QString version = QString::number(core::kVersionMajor) + QLatin1Char('.') +
                            QString::number(core::kVersionMinor);
    p([&] { CenterForm(this); });
    // Stored as decimal text of the numeric colour value.
    p([&] { gstrEnabledColor = QString::number(txtEnabledColor->BackColor()); });
    p([&] { lblVersion->setCaption(QStringLiteral("Version ") + version); });
    p([&] { lblProductName[0]->setCaption(core::kProductName); });
    p([&] { lblProductName[1]->setCaption(core::kProductName); });
    p([&] { lblCopyright->setCaption(kCopyright); });
    p([&] { Show(); });
}

void frmSplash::GetDatabaseConnection(bool &argConnected)
{
    core::Procedure p(QStringLiteral("frmSplash.GetDatabaseConnection"));
    cDAO dao;
    bool open = false;
    // The first place tried is kDatabaseFileName under the program's path.
    p([&] { gstrDbPath = core::programPath(core::kDatabaseFileName); });
    // No bound: it ends with an open database, or with the end of the program inside one of
    // the prompts.
    while (p.ok() && !open) {
        // A missing file is handled inside DAOOpenConnection, which asks whether to search and
        // ends the program on No.
        p([&] { open = dao.DAOOpenConnection(gstrDbPath); });
        if (open || !p.ok())
            break;
        bool located = false;
        // Asks for the file until one is located; each miss asks again through msgNoDbConnection,
        // whose No ends the program. The outer loop then tries the open again on gstrDbPath.
        while (p.ok() && !located) {
            p([&] { located = MakeConnectionString(this); });
            if (!located)
                p([&] { msgNoDbConnection(); }); // No ends the program
        }
    }
    p([&] {
        // Only ever sets true; the caller's false stands when the loop stopped on an error.
        if (open)
            argConnected = true;
    });
}

void frmSplash::FillAppUdts()
{
    core::Procedure p(QStringLiteral("frmSplash.FillAppUdts"));
    cDAO dao;
    int count = 0;
    // Reads one column of the current row of the shared recordset by name.
    const auto column = [](const char *name) {
        return core::sharedRecordset().Field(QString::fromLatin1(name));
    };
    udtSettings &s = gudtSettings;
    // RSReadFrom leaves the recordset on its first row and returns the row count, 0 when the read
    // failed.
    p([&] { count = dao.RSReadFrom(QStringLiteral("SELECT * FROM Settings")); });
    // With no row, or a failed read, gudtSettings keeps the values it had; with several rows only
    // the first is used.
    if (count >= 1) {
        p([&] { s.DefaultAlertDays = vb::CInt(column("Settings_DefaultAlertDays")); });
        p([&] { s.DefaultEvent = vb::CLng(column("Settings_DefaultEvent")); });
        p([&] { s.FormLeft = vb::CLng(column("Settings_FormLeft")); });
        p([&] { s.FormTop = vb::CLng(column("Settings_FormTop")); });
        p([&] { s.LastRecordViewed = vb::CLng(column("Settings_LastRecordViewed")); });
        p([&] { s.ShowEventsAtStart = vb::CInt(column("Settings_ShowEventsAtStart")); });
        p([&] { s.StartInTray = vb::CInt(column("Settings_StartInTray")); });
        p([&] { s.Tab = vb::CInt(column("Settings_Tab")); });
        p([&] { s.DefaultDisplayTime = vb::CDate(column("Settings_DefaultDisplayTime")); });
        p([&] { s.TimerOn = vb::CInt(column("Settings_TimerOn")); });
        p([&] { s.SoundOn = vb::CInt(column("Settings_SoundOn")); });
    }
    // Closed whether or not a row was read.
    p([] { core::closeSharedRecordset(); });
}

void frmSplash::msgEndingApp(std::int16_t argReason)
{
    core::Procedure p(QStringLiteral("modMSG.msgEndingApp"));
    QString text;
    p([&] {
        // Only reason 1 has a text; this form calls it with 1 alone.
        if (argReason == 1)
            text = QStringLiteral("There is no valid dataase connection. ") + core::kProductName +
                   QStringLiteral(" is now ending");
    });
    p([&] {
        platform::services().messageBox->show(text, platform::mb::vbCritical, core::kProductName);
    });
    // The program ends with exit code 0 after the box is closed.
    p([] { platform::services().program->end(0); });
}
