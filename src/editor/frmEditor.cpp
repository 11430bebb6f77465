/*
 * An editor window for one entry (name, event, date, alert days, time and notes) that loads it
 * from the Dazez table and writes it back through the shared recordset. Form_Load runs InitForm,
 * which fills the event and alert-day lists and then starts a new entry when mlngDataId is -1 or
 * loads that row otherwise. Field events set the dirty state; toolbar buttons and menu items lead
 * to DataNew, DataSave and DataDelete, which work through NewEvent, SaveVemoEvent with writeEntry,
 * and DeleteEvent. After a save or delete the parent window's list is refilled by a call by name
 * on frmParent, and the date handler's cached values are updated, both inside one workspace
 * transaction. Each method runs its work as steps of a Procedure, whose error variant decides
 * whether a failing step is shown, only logged or kept silent.
 */
#include "frmEditor.h"

#include "frmAbout.h"

#include "core/ErrorProtocol.h"
#include "core/Globals.h"
#include "core/HelpCalls.h"
#include "core/MainCode_QW.h"
#include "core/ToolbarPictures.h"
#include "core/cDAO.h"
#include "core/modDataSQL.h"
#include "core/modFehlerHandler.h"
#include "core/modMsg.h"
#include "dates/cDateHandler.h"

#include "platform/forms/Accessibility.h"
#include "platform/forms/Controls.h"
#include "platform/forms/DTPicker.h"
#include "platform/forms/Frame.h"
#include "platform/forms/ImageList.h"
#include "platform/forms/Menu.h"
#include "platform/forms/Toolbar.h"
#include "platform/forms/Twips.h"
#include "platform/services/CommonDialog.h"
#include "platform/services/Services.h"
#include "platform/vb/CallByName.h"
#include "platform/vb/Conversions.h"

#include <QComboBox>
#include <QDateTimeEdit>
#include <QWindow>

#include <functional>

using core::ErrorVariant;
using core::Procedure;
using platform::Alignment;
using platform::ComboBox;
using platform::DTPicker;
using platform::Label;
using platform::TextBox;

namespace {

// Tag of the fields that ClearSpecificDataFields empties for a new entry; the constructor sets it
// as each such field's DataMember.
const QString kGroup = QStringLiteral("dazez");
// setStatus treats these two texts as states and any other text as the result of a command.
const QString kEditMode = QStringLiteral("Edit Mode");
const QString kAddNewMode = QStringLiteral("Add New Mode");
// DeleteEvent sets one of these as it goes and sets the final one again at its end.
const QString kNotDeleted = QStringLiteral("Your data has not been deleted.");
const QString kDeleted = QStringLiteral("Your data has been deleted.");
const QString kNotSaved = QStringLiteral("Your data has not been saved.");


// Typing limits for the name and notes boxes, applied with setMaxLength.
constexpr int kMaxNameLength = 25;
constexpr int kMaxNotesLength = 1250;
// The alert-day list holds "0" through "30", 31 items.
constexpr int kHighestAlertDays = 30;

// Key codes the drop-down lists still take: they open the list, whose own keys then pick an
// item as a mouse click would. Everything else typed into a list is dropped.
constexpr int kKeyF4 = 115;
// Down arrow opens a list only together with Alt, which is the bit this value tests in the shift
// mask.
constexpr int kKeyDown = 40;
constexpr int kShiftAlt = 4;

// The runtime's Trim: spaces only, not other white space.
QString trimSpaces(const QString &text)
{
    // Walks in from both ends; an empty or all-space string meets in the middle and gives an empty
    // string. Example: "  ab c " gives "ab c", while a tab at either end stays.
    qsizetype first = 0;
    qsizetype last = text.size();
    while (first < last && text.at(first) == QLatin1Char(' '))
        ++first;
    while (last > first && text.at(last - 1) == QLatin1Char(' '))
        --last;
    return text.mid(first, last - first);
}

// The runtime's Date: today, without a time.
vb::Date today()
{
    // Only the date part of the clock service's now is used, so a new entry's date carries no time
    // of day.
    return vb::Date::fromQDate(platform::services().clock->now().date());
}

// The picker's Refresh: what the user has typed so far becomes its value.
void refresh(DTPicker *picker)
{
    // A null picker raises the object-not-set error, which the calling step handles under its own
    // variant.
    if (!picker)
        vb::raise(vb::err::ObjectVariableNotSet);
    // interpretText turns text the user is still typing into the picker's value, so a Value() read
    // after this matches what is shown.
    picker->edit()->interpretText();
}

// Runs `work` (steps of the caller's procedure, which handle their own errors) inside one
// workspace transaction. The main window's refill reads every entry, a statement each; inside a
// transaction the file is locked once for all of them instead of once per statement, which is
// most of a refill's time with many entries. Only cached values (the days until) are written in
// it: the entry itself was written and committed before.
void inOneTransaction(const QString &procedureName, const std::function<void()> &work)
{
    // BeginTrans runs as a log-only step: if it fails, open stays false and work still runs, just
    // outside a transaction.
    Procedure begin(procedureName, ErrorVariant::LogOnly);
    bool open = false;
    begin([&] {
        if (!gwsMain)
            vb::raise(vb::err::ObjectVariableNotSet);
        gwsMain->BeginTrans();
        open = true;
    });
    // work runs whether or not the transaction began; its steps report their own errors, so
    // nothing here stops it.
    work();
    // Nothing to commit when BeginTrans failed.
    if (!open)
        return;
    Procedure commit(procedureName, ErrorVariant::LogOnly);
    // A failed commit is rolled back so the workspace is not left inside an open transaction; a
    // failing rollback is only logged.
    if (!commit([&] { gwsMain->CommitTrans(); })) {
        Procedure rollback(procedureName, ErrorVariant::LogOnly);
        rollback([&] { gwsMain->Rollback(); });
    }
}

// Twips of the design. Labels sit right-aligned before their field, a little lower so that
// their text lines up with the field's.
constexpr double kLabelLeft = 120;
constexpr double kLabelWidth = 960;
constexpr double kFieldLeft = 1140;
constexpr double kFieldHeight = 330;
constexpr double kLabelDrop = 60;
constexpr double kLabelHeight = 255;
constexpr double kRowPitch = 435;
constexpr double kFirstRow = 300;
constexpr double kRightLabelLeft = 3000;
constexpr double kRightLabelWidth = 600;
constexpr double kRightFieldLeft = 3660;
constexpr double kFieldRight = 5460;
constexpr double kNotesHeight = 1800;
constexpr double kFrameWidth = 5580;
constexpr double kToolbarHeight = 480;

// Top of a grid row in twips; for example row 2 is 300 + 2 × 435 = 1170.
double rowTop(int row)
{
    return kFirstRow + row * kRowPitch;
}

} // namespace

frmEditor::frmEditor(QWidget *parent) : Form(QStringLiteral("frmEditor"), parent)
{
    setCaption(QStringLiteral("Editor"));
    buildMenus();
    buildToolbar();

    // The notes row starts at 300 + 3 × 435 = 1605, and adding 1800 for the notes box and 180
    // below it gives 3585 twips.
    const double frameHeight = rowTop(3) + kNotesHeight + 180;
    fra1 = new platform::Frame(this, QStringLiteral("fra1"));
    // The frame sits 60 twips in from the left and 60 below the toolbar.
    fra1->Move(60, kToolbarHeight + 60, kFrameWidth, frameHeight);
    QWidget *area = fra1->area();

    // Builds a label on the frame's inner area, kLabelDrop lower than its row and kept to one line
    // so that it never wraps below its field.
    auto label = [area](const QString &name, const QString &caption, double left, double top,
                        double width, Alignment alignment) {
        auto *lbl = new Label(area, name, caption);
        lbl->Move(left, top + kLabelDrop, width, kLabelHeight);
        lbl->setAlignment(alignment);
        lbl->setWordWrap(false);
        return lbl;
    };
    // Every combo gets the field height; each call gives its width.
    auto combo = [area](const QString &name, double left, double top, double width) {
        auto *cbo = new ComboBox(area, name, ComboBox::Style::DropDownCombo);
        cbo->Move(left, top, width, kFieldHeight);
        return cbo;
    };

    lblName = label(QStringLiteral("lblName"), QStringLiteral("Name:"), kLabelLeft, rowTop(0),
                    kLabelWidth, Alignment::Right);
    txtName = new TextBox(area, QStringLiteral("txtName"));
    txtName->Move(kFieldLeft, rowTop(0), kFieldRight - kFieldLeft, kFieldHeight);
    txtName->setMaxLength(kMaxNameLength);

    lblEvent = label(QStringLiteral("lblEvent"), QStringLiteral("Event:"), kLabelLeft, rowTop(1),
                     kLabelWidth, Alignment::Right);
    // The event list ends 60 twips before the Date label: 3000 − 60 − 1140 = 1800 twips wide.
    cboEvents = combo(QStringLiteral("cboEvents"), kFieldLeft, rowTop(1),
                      kRightLabelLeft - 60 - kFieldLeft);
    lblDate = label(QStringLiteral("lblDate"), QStringLiteral("Date:"), kRightLabelLeft, rowTop(1),
                    kRightLabelWidth, Alignment::Right);
    DTPdate = new DTPicker(area, QStringLiteral("DTPdate"), DTPicker::Format::ShortDate);
    DTPdate->Move(kRightFieldLeft, rowTop(1), kFieldRight - kRightFieldLeft, kFieldHeight);
    // The date picker accepts only dates from 1900 through 2100.
    DTPdate->setMinDate(vb::Date::fromYmd(1900, 1, 1));
    DTPdate->setMaxDate(vb::Date::fromYmd(2100, 12, 31));

    lblAlert = label(QStringLiteral("lblAlert"), QStringLiteral("Alert me"), kLabelLeft, rowTop(2),
                     kLabelWidth, Alignment::Right);
    cboAlertDays = combo(QStringLiteral("cboAlertDays"), kFieldLeft, rowTop(2), 780);
    // Starts 60 twips after the 780-wide alert list and runs up to the Time label: 3000 − 1140 −
    // 840 = 1020 twips wide.
    lblDaysBefore =
        label(QStringLiteral("lblDaysBefore"), QStringLiteral("days before."), kFieldLeft + 840,
              rowTop(2), kRightLabelLeft - kFieldLeft - 840, Alignment::Left);
    lblTime = label(QStringLiteral("lblTime"), QStringLiteral("Time:"), kRightLabelLeft, rowTop(2),
                    kRightLabelWidth, Alignment::Right);
    DTPtime = new DTPicker(area, QStringLiteral("DTPtime"), DTPicker::Format::Time);
    DTPtime->Move(kRightFieldLeft, rowTop(2), kFieldRight - kRightFieldLeft, kFieldHeight);

    lblNotes = label(QStringLiteral("lblNotes"), QStringLiteral("Notes:"), kLabelLeft, rowTop(3),
                     kLabelWidth, Alignment::Right);
    txtNotes = new TextBox(area, QStringLiteral("txtNotes"), TextBox::Lines::Multi);
    txtNotes->Move(kFieldLeft, rowTop(3), kFieldRight - kFieldLeft, kNotesHeight);
    txtNotes->setMaxLength(kMaxNotesLength);
    // Another tool may have stored longer texts: they scroll, and never enlarge the window.
    txtName->setHoldsData(true);
    txtNotes->setHoldsData(true);

    // Hidden labels carry ids as their captions: lblEventId holds the chosen Events_Id and
    // lblRecId the entry's Dazez_Id. Both start at "0", and the code reads them back with CLng.
    lblEventId = new Label(area, QStringLiteral("lblEventId"), QStringLiteral("0"));
    lblEventId->Tag = QStringLiteral("id");
    lblEventId->hide();
    lblRecId = new Label(area, QStringLiteral("lblRecId"), QStringLiteral("0"));
    lblRecId->Tag = QStringLiteral("id");
    lblRecId->hide();

    // The group that a reset clears; nothing is bound to data.
    for (platform::Control *control : std::initializer_list<platform::Control *>{
             txtName, cboEvents, cboAlertDays, txtNotes, lblEventId})
        control->DataMember = kGroup;
    // lblRecId is outside kGroup, so a reset leaves it alone; NewEvent sets it to -1 itself.
    lblRecId->DataMember = QStringLiteral("DAzez");
    lblRecId->setProperty("DataField", QStringLiteral("Dazez_Id"));
    lblEventId->setProperty("DataField", QStringLiteral("Events_Id"));

    statBar1 = new platform::StatusBar(this, QStringLiteral("statBar1"));
    cdlg1 = new platform::CommonDialog(this);

    // The client height adds up the toolbar, a 60-twip gap, the frame, another 60-twip gap and the
    // status bar's own height converted to twips.
    setClientSize(kClientWidth, kToolbarHeight + 60 + frameHeight + 60 +
                                    platform::pixelsToTwipsY(statBar1->sizeHint().height()));

    // Each field is known by its label's text.
    const std::pair<Label *, platform::Control *> named[] = {
        {lblName, txtName},       {lblEvent, cboEvents}, {lblDate, DTPdate},
        {lblAlert, cboAlertDays}, {lblTime, DTPtime},    {lblNotes, txtNotes}};
    for (const auto &[lbl, field] : named)
        platform::labelFor(lbl, field);
    // The alert list's description is the caption of the label after it, so the number is read out
    // together with the words that follow it.
    cboAlertDays->inner()->setAccessibleDescription(lblDaysBefore->Caption());

    const QList<QWidget *> tabOrder = {txtName,      cboEvents, DTPdate,
                                       cboAlertDays, DTPtime,   txtNotes};
    // Links each field to the next, row by row and left to right through the six fields.
    for (int i = 1; i < tabOrder.size(); ++i)
        QWidget::setTabOrder(tabOrder[i - 1], tabOrder[i]);

    // Field events.
    connect(txtName, &TextBox::Change, this, [this] { markDirty(); });
    // When the name is blank, the step leaves before the status and selection steps, so an empty
    // box on a new entry keeps Add New Mode on show.
    connect(txtName, &TextBox::GotFocus, this, [this] {
        Procedure p(QStringLiteral("frmEditor.txtName_GotFocus"));
        p([&] {
            if (trimSpaces(txtName->Text()).isEmpty())
                p.leave();
        });
        p([&] { setStatus(kEditMode); });
        p([&] { SelectAllText(); });
    });
    connect(txtNotes, &TextBox::Change, this, [this] { markDirty(); });
    connect(txtNotes, &TextBox::GotFocus, this, [this] { setStatus(kEditMode); });
    // Each item's data is its Events_Id, set in FillLocalComboBoxes. Copying it into lblEventId is
    // what writeEntry later stores.
    connect(cboEvents, &ComboBox::Click, this, [this] {
        Procedure p(QStringLiteral("frmEditor.cboEvents_Click"));
        p([&] {
            lblEventId->setCaption(QString::number(cboEvents->ItemData(cboEvents->ListIndex())));
        });
        p([&] { markDirty(); });
    });
    connect(cboAlertDays, &ComboBox::Click, this, [this] { markDirty(); });
    // Both pickers mark the entry changed and switch to edit mode on focus, as the text fields do.
    for (DTPicker *picker : {DTPdate, DTPtime}) {
        connect(picker, &DTPicker::Change, this, [this] { markDirty(); });
        connect(picker, &DTPicker::GotFocus, this, [this] { setStatus(kEditMode); });
    }
    for (ComboBox *list : {cboEvents, cboAlertDays}) {
        connect(list, &ComboBox::GotFocus, this, [this] { setStatus(kEditMode); });
        // Runs the F4 or Alt+Down check first, then zeroes keyCode for every key, so a closed list
        // cannot be stepped through with the arrows; an open popup handles keys itself.
        connect(list, &ComboBox::KeyDown, this, [list](int &keyCode, int shift) {
            if (keyCode == kKeyF4 || (keyCode == kKeyDown && (shift & kShiftAlt)))
                static_cast<QComboBox *>(list->inner())->showPopup();
            keyCode = 0;
        });
        // A zero keyAscii drops each typed character.
        connect(list, &ComboBox::KeyPress, this, [](int &keyAscii) { keyAscii = 0; });
        // Nor does text reach the box by a paste from its context menu, a middle click or a
        // drop: the list changes only by picking an item.
        list->refuseTyping();
    }
}

void frmEditor::buildMenus()
{
    using platform::Menu;
    // Adds one entry and wires its Click to the given member; separators are added directly and
    // get no handler.
    const auto item = [this](Menu *menu, const QString &name, const QString &caption,
                             void (frmEditor::*handler)()) {
        Menu *entry = menu->addItem(name, caption);
        connect(entry, &Menu::Click, this, handler);
        return entry;
    };
    mnuFile = addMenu(QStringLiteral("mnuFile"), QStringLiteral("&File"));
    mnuNew =
        item(mnuFile, QStringLiteral("mnuNew"), QStringLiteral("&New"), &frmEditor::mnuNew_Click);
    // A caption of "-" makes the entry a separator.
    mnuFile->addItem(QStringLiteral("mnuSep1"), QStringLiteral("-"));
    mnuSave = item(mnuFile, QStringLiteral("mnuSave"), QStringLiteral("&Save"),
                   &frmEditor::mnuSave_Click);
    mnuFile->addItem(QStringLiteral("mnuSep2"), QStringLiteral("-"));
    mnuDelete = item(mnuFile, QStringLiteral("mnuDelete"), QStringLiteral("&Delete"),
                     &frmEditor::mnuDelete_Click);
    mnuFile->addItem(QStringLiteral("mnuSep3"), QStringLiteral("-"));
    mnuExit = item(mnuFile, QStringLiteral("mnuExit"), QStringLiteral("Close"),
                   &frmEditor::mnuExit_Click);

    mnuEdit = addMenu(QStringLiteral("mnuEdit"), QStringLiteral("&Edit"));
    mnuCut =
        item(mnuEdit, QStringLiteral("mnuCut"), QStringLiteral("&Cut"), &frmEditor::mnuCut_Click);
    mnuEdit->addItem(QStringLiteral("mnuSep4"), QStringLiteral("-"));
    mnuCopy =
        item(mnuEdit, QStringLiteral("mnuCopy"), QStringLiteral("Copy"), &frmEditor::mnuCopy_Click);
    mnuEdit->addItem(QStringLiteral("mnuSep5"), QStringLiteral("-"));
    mnuPaste = item(mnuEdit, QStringLiteral("mnuPaste"), QStringLiteral("&Paste"),
                    &frmEditor::mnuPaste_Click);

    mnuHelp = addMenu(QStringLiteral("mnuHelp"), QStringLiteral("&Help"));
    mnuContents = item(mnuHelp, QStringLiteral("mnuContents"), QStringLiteral("Contents"),
                       &frmEditor::mnuContents_Click);
    mnuIndex = item(mnuHelp, QStringLiteral("mnuIndex"), QStringLiteral("Index"),
                    &frmEditor::mnuIndex_Click);
    mnuHelp->addItem(QStringLiteral("mnuSep6"), QStringLiteral("-"));
    mnuWebsite = item(mnuHelp, QStringLiteral("mnuWebsite"), QStringLiteral("Almanoria Website"),
                      &frmEditor::mnuWebsite_Click);
    mnuHelp->addItem(QStringLiteral("mnuSep7"), QStringLiteral("-"));
    mnuAbout = item(mnuHelp, QStringLiteral("mnuAbout"), QStringLiteral("About"),
                    &frmEditor::mnuAbout_Click);
}

void frmEditor::buildToolbar()
{
    // Tool tips end in a blank, as the design stores them; an empty key is a separator.
    const std::pair<const char *, const char *> buttons[] = {{"new", "Add new event "},
                                                             {"save", "Save "},
                                                             {"delete", "Delete "},
                                                             {"", ""},
                                                             {"cut", "Cut "},
                                                             {"copy", "Copy "},
                                                             {"paste", "Paste "},
                                                             {"", ""},
                                                             {"", ""},
                                                             {"help", "Help "},
                                                             {"exit", "Exit "}};
    // The button images come from this list, looked up by the same key the button carries.
    ils2 = core::makeToolbarImageList(this);
    tlBar1 = new platform::Toolbar(this, QStringLiteral("tlBar1"));
    tlBar1->setImageList(ils2);
    for (const auto &[key, toolTip] : buttons) {
        // An empty key adds a separator. Every other key names both the button, matched in
        // tlBar1_ButtonClick, and its image.
        if (!*key) {
            tlBar1->Add(QString(), platform::ToolbarButton::Style::Separator);
            continue;
        }
        platform::ToolbarButton *button = tlBar1->Add(QString::fromLatin1(key));
        button->setToolTipText(QString::fromLatin1(toolTip));
        button->setImage(QString::fromLatin1(key));
    }
    connect(tlBar1, &platform::Toolbar::ButtonClick, this, &frmEditor::tlBar1_ButtonClick);
}

void frmEditor::mnuExit_Click()
{
    // Unload goes through Form_Unload, which can cancel the close.
    Unload();
}

// A clipboard that cannot be had leaves the box as it was and says nothing, as the toolbar's
// buttons do.
void frmEditor::mnuCut_Click()
{
    Procedure p(QStringLiteral("frmEditor.mnuCut_Click"), ErrorVariant::Silent);
    p([] { CutTextbox(); });
}

void frmEditor::mnuCopy_Click()
{
    Procedure p(QStringLiteral("frmEditor.mnuCopy_Click"), ErrorVariant::Silent);
    p([] { CopyTextbox(); });
}

void frmEditor::mnuPaste_Click()
{
    // Unlike Cut and Copy, Paste runs without a Procedure of its own.
    PasteTextbox();
}

void frmEditor::mnuContents_Click()
{
    Procedure p(QStringLiteral("frmEditor.mnuContents_Click"), ErrorVariant::Silent);
    // The silent procedure is passed to the helper so that its failures go through it.
    core::showHelpTopics(p, this);
}

void frmEditor::mnuIndex_Click()
{
    Procedure p(QStringLiteral("frmEditor.mnuIndex_Click"), ErrorVariant::Silent);
    // Opens the help index through the common dialog.
    core::showHelpContext(p, cdlg1, core::kIndexHelpContext);
}

void frmEditor::mnuWebsite_Click()
{
    OpenWebsite(this);
}

void frmEditor::mnuAbout_Click()
{
    showAboutWindow();
}

void frmEditor::tlBar1_ButtonClick(platform::ToolbarButton *Button)
{
    Procedure p(QStringLiteral("frmEditor.tlBar1_ButtonClick"), ErrorVariant::Silent);
    QString key;
    // Focus moves to the name box before the button's key is read, which also runs that box's
    // GotFocus handler.
    p([&] { core::object(txtName).SetFocus(); });
    // If reading the key fails, key stays empty and no branch below matches.
    p([&] { key = core::object(Button).Key(); });
    p([&] {
        // Separators and unknown keys do nothing; "help" opens Contents, and "exit" unloads like
        // the Close menu item.
        if (key == QLatin1String("new"))
            DataNew();
        else if (key == QLatin1String("save"))
            DataSave();
        else if (key == QLatin1String("delete"))
            DataDelete();
        else if (key == QLatin1String("cut"))
            CutTextbox();
        else if (key == QLatin1String("copy"))
            CopyTextbox();
        else if (key == QLatin1String("paste"))
            PasteTextbox();
        else if (key == QLatin1String("help"))
            mnuContents_Click();
        else if (key == QLatin1String("exit"))
            Unload();
    });
}

void frmEditor::setRunning(bool running)
{
    // The signal is sent only when the state changes.
    if (mblnIsRunning == running)
        return;
    mblnIsRunning = running;
    emit mblnIsRunningChanged(running);
}

void frmEditor::refillParentList(const QVariantList &columnAndDefault)
{
    // Calls the parent's SetEventList by name, passing its lvw1 member first and then the caller's
    // values: {0, 1} after a save, {0} after a delete.
    QVariantList args{QVariant::fromValue(vb::ObjectMember(frmParent, QStringLiteral("lvw1")))};
    args.append(columnAndDefault);
    vb::CallByName(frmParent, QStringLiteral("SetEventList"), args);
}

void frmEditor::setStatus(const QString &text)
{
    // The modes are states, set again at every move of the focus; every other text tells what a
    // command did.
    const bool mode = text == kEditMode || text == kAddNewMode;
    // Every text goes to status panel 1.
    SetStatBar(statBar1, text, 1, mode ? StatusKind::State : StatusKind::Result);
}

void frmEditor::Form_Load()
{
    // The running state is set before InitForm, so it holds even when initialization fails in
    // part.
    setRunning(true);
    InitForm();
}

void frmEditor::Form_Unload(int &cancel)
{
    // Changes that a save failed to store are not dropped without a word: the user tried to
    // keep them and was told that they were not kept.
    if (mblnDirty && mblnSaveFailed) {
        Procedure p(QStringLiteral("frmEditor.Form_Unload"));
        p([&] {
            switch (msgSaveChangedRecord()) {
            case platform::mb::Yes:
                // A save that fails again keeps the window and its fields.
                if (!SaveVemoEvent())
                    cancel = 1;
                break;
            case platform::mb::No:
                break;
            // Cancel, and a question that could not be asked, keep the window open.
            default:
                cancel = 1;
                break;
            }
        });
        // Still open, so the running state stays set.
        if (cancel != 0)
            return;
    }
    setRunning(false);
}

void frmEditor::InitForm()
{
    Procedure p(QStringLiteral("frmEditor.InitForm"));
    p([&] {
        // An id of 0 means none was given, and the form treats it as a new entry, -1.
        if (mlngDataId == 0)
            mlngDataId = -1;
    });
    p([&] {
        // frmParent must be a Form; anything else raises object-not-set, and this placement step
        // fails.
        auto *parentForm = qobject_cast<platform::Form *>(frmParent.data());
        if (!parentForm)
            vb::raise(vb::err::ObjectVariableNotSet);
        // Kept in front of the window that waits for it (a window-manager hint only: a child
        // window would be disabled with the main window).
        parentForm->winId();
        // winId creates the native windows so that windowHandle() returns a window to set as the
        // transient parent.
        winId();
        windowHandle()->setTransientParent(parentForm->windowHandle());
        // The editor opens offset by kParentOffset from the parent's top-left corner.
        Move(parentForm->Left() + kParentOffset, parentForm->Top() + kParentOffset);
    });
    p([&] { FillLocalComboBoxes(); });
    p([&] {
        // The dirty state is cleared before NewEvent so that it asks no save question. It is
        // cleared after SetEventData because filling the fields fires Change events that set it.
        if (mlngDataId == -1) {
            mblnDirty = false;
            NewEvent();
        } else {
            SetEventData();
            mblnDirty = false;
        }
    });
    // Shows -1 for a new entry or the loaded row's id.
    p([&] { lblRecId->setCaption(QString::number(mlngDataId)); });
}

bool frmEditor::FillLocalComboBoxes()
{
    // Clears both lists and fills them again: events in Events_Id order with each id as item data,
    // the settings' default event preselected, then alert days 0 to 30 with the default days set.
    // The result is true only when the last step ran.
    Procedure p(QStringLiteral("frmEditor.FillLocalComboBoxes"));
    bool result = false;
    cDAO dao;
    p([&] { cboEvents->Clear(); });
    p([&] { cboAlertDays->Clear(); });
    int count = 0;
    p([&] {
        // The count of rows read decides whether the loop runs; the rows themselves stay in the
        // shared recordset.
        count = dao.RSReadFrom(
            QStringLiteral("SELECT Events_EventName, Events_Id FROM Events ORDER BY Events_Id"));
    });
    auto field = [](const char *name) {
        return core::sharedRecordset().Field(QString::fromLatin1(name));
    };
    if (count > 0) {
        // The loop stops at eof, when reading eof fails (a failure counts as true), or once p is
        // no longer ok, so a failing row does not repeat forever.
        while (p.ok() && !p.value(true, [] { return core::sharedRecordset().eof(); })) {
            p([&] { cboEvents->AddItem(vb::CStr(field("Events_EventName"))); });
            p([&] {
                // NewIndex is the position the last AddItem gave its item, so the id goes to that
                // item.
                cboEvents->setItemData(cboEvents->NewIndex(), vb::CLng(field("Events_Id")));
            });
            p([&] {
                const std::int32_t id = vb::CLng(field("Events_Id"));
                // The event matching the settings' default becomes the text and the id, so a new
                // entry starts with it.
                if (id == gudtSettings.DefaultEvent) {
                    cboEvents->setText(vb::CStr(field("Events_EventName")));
                    lblEventId->setCaption(QString::number(id));
                }
            });
            p([&] { core::sharedRecordset().MoveNext(); });
        }
    }
    // Closed even when no rows were read.
    p([&] { core::closeSharedRecordset(); });
    for (int days = 0; days <= kHighestAlertDays; ++days)
        p([&] { cboAlertDays->AddItem(QString::number(days)); });
    p([&] { cboAlertDays->setText(QString::number(gudtSettings.DefaultAlertDays)); });
    p([&] { result = true; });
    return result;
}

bool frmEditor::NewEvent()
{
    Procedure p(QStringLiteral("frmEditor.NewEvent"));
    bool result = false;
    // Asks only when the entry is dirty. Yes saves, and a failed save leaves with the fields kept;
    // No drops the changes.
    p([&] {
        if (!mblnDirty)
            return;
        switch (msgSaveChangedRecord()) {
        case platform::mb::Yes:
            if (!SaveVemoEvent())
                p.leave();
            break;
        case platform::mb::No:
            break;
        default:
            // Cancel, and a question that could not be asked: the changes stay on screen.
            p.leave();
            break;
        }
    });
    // The clear also empties the lists, so they are refilled to bring back the default event and
    // alert days.
    p([&] { ClearSpecificDataFields(this, kGroup); });
    p([&] { FillLocalComboBoxes(); });
    // A new entry starts with today's date and the settings' default time.
    p([&] { DTPdate->setValue(vb::Variant(today())); });
    p([&] { DTPtime->setValue(vb::Variant(gudtSettings.DefaultDisplayTime)); });
    p([&] {
        mlngDataId = -1;
        lblRecId->setCaption(QStringLiteral("-1"));
    });
    p([&] { setStatus(kAddNewMode); });
    p([&] {
        // Cleared last, because setting the fields above fires Change events that mark the entry
        // dirty.
        mblnDirty = false;
        mblnSaveFailed = false;
        result = true;
    });
    return result;
}

void frmEditor::SetEventData()
{
    Procedure p(QStringLiteral("frmEditor.SetEventData"), ErrorVariant::LogOnly);
    p([&] {
        lblRecId->setCaption(QString::number(mlngDataId));
        // An id of 0 or below is a new entry and has no row to load.
        if (vb::CLng(vb::Variant(lblRecId->Caption())) <= 0)
            p.leave();
    });
    p([&] {
        // The id is a number, so it is joined into the statement with no quoting.
        cDAO().RSReadFrom(QStringLiteral("SELECT * FROM Dazez WHERE Dazez_Id = ") +
                          QString::number(mlngDataId));
    });
    p([&] {
        txtName->setText(vb::CStr(core::sharedRecordset().Field(QStringLiteral("Dazez_Name"))));
    });
    p([&] { DTPdate->setValue(core::sharedRecordset().Field(QStringLiteral("Dazez_Date"))); });
    p([&] { DTPtime->setValue(core::sharedRecordset().Field(QStringLiteral("Dazez_Time"))); });
    p([&] {
        cboAlertDays->setText(
            vb::CStr(core::sharedRecordset().Field(QStringLiteral("Dazez_AlertDays"))));
    });
    p([&] {
        txtNotes->setText(vb::CStr(core::sharedRecordset().Field(QStringLiteral("Dazez_Notes"))));
    });
    p([&] {
        // The event's name is looked up after the recordset is closed, from the id just kept in
        // lblEventId.
        lblEventId->setCaption(
            vb::CStr(core::sharedRecordset().Field(QStringLiteral("Events_Id"))));
    });
    p([&] { core::closeSharedRecordset(); });
    p([&] {
        cboEvents->setText(ReturnString(
            QStringLiteral("Events"), QStringLiteral("Events_EventName"),
            QStringLiteral("Events_ID"), vb::CLng(vb::Variant(lblEventId->Caption()))));
    });
    // A loaded entry is shown in edit mode.
    p([&] { setStatus(kEditMode); });
}

bool frmEditor::SaveVemoEvent()
{
    Procedure p(QStringLiteral("frmVemo.SaveVemoEvent"), ErrorVariant::LogOnly);
    bool result = false;
    cDateHandler dateHandler;
    p([&] {
        // A blank name stops the save before anything is written; the result stays false.
        if (trimSpaces(txtName->Text()).isEmpty()) {
            setStatus(QStringLiteral("Please enter a name before saving your data."));
            p.leave();
        }
    });
    p([&] { ApostropheParseOut(this); });
    // Text still being typed into the pickers becomes their value before writeEntry reads it.
    p([&] { refresh(DTPdate); });
    p([&] { refresh(DTPtime); });
    p([&] {
        if (writeEntry()) {
            mblnSaveFailed = false;
        } else {
            // Told in the box; the fields and the changed state stay, so nothing is lost.
            mblnSaveFailed = true;
            setStatus(kNotSaved);
            p.leave();
        }
    });
    p([&] { core::closeSharedRecordset(); });
    // For a new row, writeEntry has set mlngDataId to its Dazez_Id; the caption shows it here.
    p([&] { lblRecId->setCaption(QString::number(mlngDataId)); });
    p([&] {
        setStatus(QStringLiteral("Your data has been saved."));
        result = true;
    });
    // The result is already true before the list refill and the cached-days update, so their
    // failures are only logged and do not turn the save into a failure.
    inOneTransaction(p.name(), [&] {
        p([&] { refillParentList({0, 1}); });
        p([&] { dateHandler.EditComingEvent(mlngDataId); });
    });
    return result;
}

bool frmEditor::writeEntry()
{
    // The row is written as one step: a database that cannot be written (a write-protected file
    // or folder, a full disk, a held table) is told in the error box, and Retry writes the row
    // again from its open, once write access or space is back. Abort and Ignore leave it
    // unwritten: going on as though it were written would report a lost entry as saved.
    Procedure p(QStringLiteral("frmVemo.SaveVemoEvent"));
    // A Retry answer runs the failing step again; any other answer leaves, and written stays
    // false.
    p.setHandler([name = p.name()](const vb::RuntimeError &e) {
        const vb::Variant answer = HandleError(e.number(), e.description(), name);
        return answer == vb::Variant(std::int16_t(platform::mb::Retry)) ? core::ErrorAction::Retry
                                                                        : core::ErrorAction::Leave;
    });
    bool written = false;
    bool isNew = false;
    p([&] {
        // A failed open must not leave an earlier statement's rows to be written to.
        core::closeSharedRecordset();
        cDAO().RSOpen(QStringLiteral("SELECT * FROM dazez WHERE dazez_Id = ") +
                      QString::number(mlngDataId));
        jet::Recordset &rs = core::sharedRecordset();
        // An id of -1 finds no row, so AddNew inserts one; an id whose row exists is edited in
        // place.
        isNew = rs.RecordCount() < 1;
        if (isNew)
            rs.AddNew();
        else
            rs.Edit();
        // The event id comes from the hidden label's caption and the alert days from the list's
        // text, both stored as text variants.
        rs.SetField(QStringLiteral("Events_Id"), vb::Variant(lblEventId->Caption()));
        rs.SetField(QStringLiteral("Dazez_Name"), vb::Variant(trimSpaces(txtName->Text())));
        rs.SetField(QStringLiteral("Dazez_AlertDays"), vb::Variant(cboAlertDays->Text()));
        rs.SetField(QStringLiteral("Dazez_Date"), DTPdate->Value());
        rs.SetField(QStringLiteral("Dazez_Time"), DTPtime->Value());
        rs.SetField(QStringLiteral("Dazez_Notes"), vb::Variant(txtNotes->Text()));
        rs.Update();
        // Set only once Update has returned.
        written = true;
    });
    // A step of its own: a Retry here must not insert the row a second time.
    p([&] {
        if (isNew) {
            jet::Recordset &rs = core::sharedRecordset();
            // The new row's id is read from the recordset's last row after moving first and then
            // last.
            rs.MoveFirst();
            rs.MoveLast();
            mlngDataId = vb::CLng(rs.Field(QStringLiteral("Dazez_Id")));
        }
    });
    return written;
}

bool frmEditor::DeleteEvent()
{
    Procedure p(QStringLiteral("frmEditor.DeleteEvent"), ErrorVariant::LogOnly);
    bool failed = false;
    // Notes any failure and keeps the procedure's default handling.
    p.setHandler([&failed](const vb::RuntimeError &) {
        failed = true;
        return core::ErrorAction::Default;
    });
    bool result = false;
    p([&] {
        // -1 is an entry that was never saved, so there is no row to delete.
        if (mlngDataId == -1) {
            setStatus(QStringLiteral("There is no data to delete"));
            p.leave();
        }
    });
    QString name;
    p([&] {
        // The stored name is what the delete question shows.
        name = ReturnString(QStringLiteral("Dazez"), QStringLiteral("Dazez_Name"),
                            QStringLiteral("Dazez_Id"), mlngDataId);
    });
    p([&] {
        if (!msgDelete(name)) {
            setStatus(kNotDeleted);
            p.leave();
        }
    });
    bool deleted = false;
    p([&] {
        deleted = cDAO().RSDelete(QStringLiteral("DELETE FROM Dazez WHERE Dazez_Id = ") +
                                  QString::number(mlngDataId));
    });
    // The id of the removed row, passed to the date handler's removal.
    const std::int32_t deletedId = mlngDataId;
    if (deleted) {
        p([&] { setStatus(kDeleted); });
        inOneTransaction(p.name(), [&] {
            p([&] { refillParentList({0}); });
            p([&] { cDateHandler().RemoveDeletedUpcomingCol(deletedId); });
        });
        p([&] { result = true; });
    }
    // After a delete attempt the form moves on to a blank new entry; if fields are dirty, NewEvent
    // asks about saving first.
    p([&] { NewEvent(); });
    p([&] { mblnDirty = false; });
    // The final status sets the outcome again, after NewEvent has put up Add New Mode.
    p([&] { setStatus(result ? kDeleted : kNotDeleted); });
    // A failed step was logged; the user reads the outcome in the status bar.
    if (failed)
        setStatus(kNotDeleted);
    return result;
}

void frmEditor::DataSave()
{
    Procedure p(QStringLiteral("frmDazez.DataSave"));
    p([&] {
        // SaveVemoEvent is true only once the row is written, so a failed save keeps the dirty
        // state for Form_Unload's question.
        if (SaveVemoEvent())
            mblnDirty = false;
    });
}

void frmEditor::DataNew()
{
    Procedure p(QStringLiteral("frmEditor.DataNew"));
    p([&] { NewEvent(); });
}

void frmEditor::DataDelete()
{
    Procedure p(QStringLiteral("frmEditor.DataDelete"));
    p([&] { DeleteEvent(); });
}

bool frmEditor::CheckEventName()
{
    Procedure p(QStringLiteral("frmDazez.CheckEventName"));
    bool result = false;
    std::int16_t alertDays = 0;
    QString text;
    // The alert days are read first because FillLocalComboBoxes below resets the list to its
    // default; the value is put back at the end.
    p([&] { alertDays = vb::CInt(vb::Variant(cboAlertDays->Text())); });
    p([&] {
        text = trimSpaces(cboEvents->Text());
        // A blank event name asks the user for one and returns false.
        if (text.isEmpty()) {
            msgEnterEventName();
            p.leave();
        }
    });
    p([&] {
        // The name is joined into the statement as a literal: its apostrophes are doubled so
        // that any name finds its row and none can change the statement.
        QString literal = text;
        literal.replace(QLatin1Char('\''), QStringLiteral("''"));
        cDAO().RSOpen(QStringLiteral("SELECT * FROM Events WHERE Events_EventName = '") + literal +
                      QLatin1Char('\''));
    });
    bool exists = false;
    // A name already in Events needs no insert, and the result is true.
    p([&] { exists = core::sharedRecordset().RecordCount() > 0; });
    if (exists) {
        p([&] { core::closeSharedRecordset(); });
        p([&] { result = true; });
        return result;
    }
    bool add = false;
    // An unknown name is added only when the user agrees; otherwise the result stays false.
    p([&] { add = msgAddNewEvent(text); });
    if (!add) {
        p([&] { core::closeSharedRecordset(); });
        return result;
    }
    // After an ignored failure of the open there is no recordset: each step raises 91 then.
    p([&] { core::sharedRecordset().AddNew(); });
    p([&] {
        core::sharedRecordset().SetField(QStringLiteral("Events_EventName"), vb::Variant(text));
    });
    p([&] { core::sharedRecordset().Update(); });
    p([&] { core::closeSharedRecordset(); });
    std::int32_t newId = -1;
    // The new event's id is looked up by its name after the insert.
    p([&] {
        newId = ReturnId(QStringLiteral("Events"), QStringLiteral("Events_EventName"), text,
                         QStringLiteral("Events_ID"));
    });
    // The refill makes the new event appear in the list; its text and id are then set again
    // because the refill selects the default.
    p([&] { FillLocalComboBoxes(); });
    p([&] { cboEvents->setText(text); });
    p([&] { lblEventId->setCaption(QString::number(newId)); });
    p([&] { cboAlertDays->setText(QString::number(alertDays)); });
    p([&] { result = true; });
    return result;
}

platform::Form *editorDefaultInstance()
{
    // A guarded pointer holds one editor per process; it goes null when the window is destroyed,
    // and a new editor is made then, at first use, or after an unload.
    static QPointer<frmEditor> instance;
    if (!instance || instance->isUnloaded())
        instance = new frmEditor;
    return instance;
}
