// Fitting windows laid out for a small design font to the desktop's font: which texts are found
// not to fit, and how the window layer enlarges the layout (or, on a small screen, the font)
// until they do.

#include "FormsFixture.h"

#include "platform/forms/Controls.h"
#include "platform/forms/DesignFont.h"
#include "platform/forms/Form.h"
#include "platform/forms/ListView.h"
#include "platform/forms/MonthView.h"
#include "platform/forms/TabControl.h"
#include "support/ScriptedPlatform.h"
#include "support/TextFit.h"

#include <QApplication>
#include <QCalendarWidget>
#include <QLabel>
#include <QTableView>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

using namespace platform;

namespace {

// The address is used both as the text of a one-line box and as a label whose single word cannot
// be broken. A 1500-twip label cannot wrap it, while a 5000-twip box holds it.
const QString kUrl = QStringLiteral("http://www.quarnwell.example/kalendrix.htm");
// With its explicit line break and its length, the message needs several wrapped lines. It
// overflows a 3090 x 975 twip label and fits a 7500 x 1500 one.
const QString kMessage =
    QStringLiteral("Almanoria has been unable to establish an Internet connection.\r\n"
                   "Copy and paste one of the links below into your internet browser and then "
                   "try to establish a connection.");

using DesignFontTest = kxformstest::FormTest;

// ---- which texts do not fit ---------------------------------------------------------------
// A window at the design's scale with a fixed 9-point font: DejaVu Sans, 14 pixels a line,
// "Quarnwell website:" 115 pixels wide, the address 270.

struct Case
{
    // Names the case in every failure message.
    const char *what;
    // Builds and places the control on the given form and returns it, so the test can check that
    // the first overflow names this control.
    std::function<Control *(Form *)> make;
    // Whether textOverflows should come back empty for a form holding only this control.
    bool fits;
    const char *reported = nullptr; // the text reported, when it is not the control's own
};

// Moves the control to left, top, width and height in twips and returns the same pointer, so a
// control can be built and placed in one expression.
template <class T> T *at(T *control, double l, double t, double w, double h)
{
    control->Move(l, t, w, h);
    return control;
}

Label *label(Form *f, const QString &caption, double l, double t, double w, double h)
{
    return at(new Label(f, QStringLiteral("lbl"), caption), l, t, w, h);
}

// The box is built in the given line mode and placed first, and only then given its text.
TextBox *box(Form *f, TextBox::Lines lines, const QString &text, double l, double t, double w,
             double h)
{
    auto *txt = at(new TextBox(f, QStringLiteral("txt"), lines), l, t, w, h);
    txt->setText(text);
    return txt;
}

// The entry list's columns, the event column `eventWidth` twips wide and made to show the event
// types whole; one row whose name is longer than its column.
ListView *entryList(Form *f, double daysWidth, double eventWidth)
{
    // The list sits at 120, 120 and is 6000 x 3000 twips. Its columns are 1800 twips, then
    // eventWidth, then daysWidth, in that order.
    auto *lvw = at(new ListView(f, QStringLiteral("lvw")), 120, 120, 6000, 3000);
    lvw->ColumnHeaders().Add(std::nullopt, QStringLiteral("Name"), QStringLiteral("Name"), 1800);
    // setWholeTexts lists the event types this column must show uncut, whether or not a row holds
    // them. So a 1000-twip column is reported for Anniversary even when the only row shows
    // Birthday.
    lvw->ColumnHeaders()
        .Add(std::nullopt, QStringLiteral("Event"), QStringLiteral("Event"), eventWidth,
             Alignment::Center)
        ->setWholeTexts({QStringLiteral("Birthday"), QStringLiteral("Anniversary")});
    lvw->ColumnHeaders().Add(std::nullopt, QStringLiteral("DaysTil"), QStringLiteral("Days Til"),
                             daysWidth, Alignment::Center);
    // The name is wider than its 1800-twip column, yet the roomy list case expects no overflow, so
    // a cut text in the first column is accepted.
    ListItem *row = lvw->ListItems().Add(std::nullopt, QStringLiteral("K1"),
                                         QStringLiteral("Wilhelmina Montgomery-Way"));
    // Subitem 1 is the event column, so this row shows the longer event type there.
    row->setSubItems(1, QStringLiteral("Anniversary"));
    return lvw;
}

// Panels is indexed from one. The bar is given no size of its own, so its room comes from the
// form's width.
StatusBar *statusBar(Form *f, const QString &text)
{
    auto *bar = new StatusBar(f, QStringLiteral("statBar1"));
    bar->Panels(1).setText(text);
    return bar;
}

// Each case builds one control in an otherwise empty 9000 x 4000 twip form, with left, top, width
// and height in twips, 15 to a pixel at the design's scale. In the first case 1680 twips is 112
// pixels, under the 115 the caption needs, while 2400 gives 160. A height of 195 twips is 13
// pixels, under the 14-pixel line that 285 twips (19 pixels) holds.
const Case kCases[] = {
    {"one-line label, too narrow: not wrapped but reported",
     [](Form *f) { return label(f, QStringLiteral("Quarnwell website:"), 375, 1845, 1680, 285); },
     false},
    {"one-line label, wide enough",
     [](Form *f) { return label(f, QStringLiteral("Quarnwell website:"), 120, 1845, 2400, 285); },
     true},
    {"one-line label, too low for the line",
     [](Form *f) { return label(f, QStringLiteral("Quarnwell website:"), 120, 1845, 2400, 195); },
     false},
    {"multi-line label needing more lines than it holds",
     [](Form *f) { return label(f, kMessage, 2115, 165, 3090, 975); }, false},
    {"multi-line label holding its wrapped lines",
     [](Form *f) { return label(f, kMessage, 120, 165, 7500, 1500); }, true},
    {"multi-line label with a word longer than its width",
     [](Form *f) { return label(f, kUrl, 120, 165, 1500, 975); }, false},
    {"command button",
     [](Form *f) {
         // The ampersand marks the access key and is not drawn, so only Cancel has to fit the 1155
         // twips.
         return at(new CommandButton(f, QStringLiteral("cmd"), QStringLiteral("&Cancel")), 120, 120,
                   1155, 345);
     },
     true},
    {"command button too narrow, reported as drawn",
     [](Form *f) {
         // The doubled ampersand draws as one, and the single one marks the key, so the reported
         // text is what is drawn.
         return at(new CommandButton(f, QStringLiteral("cmd"), QStringLiteral("Save && &close")),
                   120, 120, 600, 345);
     },
     false, "Save & close"},
    {"check box too narrow",
     [](Form *f) {
         // 1500 twips is 100 pixels for both the check mark and its caption, which is not enough;
         // 3600 twips in the next case is.
         return at(
             new CheckBox(f, QStringLiteral("chk"), QStringLiteral("Show Events at start up")), 120,
             120, 1500, 240);
     },
     false},
    {"check box",
     [](Form *f) {
         return at(
             new CheckBox(f, QStringLiteral("chk"), QStringLiteral("Show Events at start up")), 120,
             120, 3600, 300);
     },
     true},
    {"one-line box too narrow for the address",
     [](Form *f) { return box(f, TextBox::Lines::Single, kUrl, 2100, 1275, 3210, 360); }, false},
    {"one-line box for the address",
     [](Form *f) { return box(f, TextBox::Lines::Single, kUrl, 120, 1275, 5000, 360); }, true},
    {"multi-line box of one line, too narrow for the name",
     [](Form *f) {
         // A multi-line box holding a single line is judged like a one-line box. At 2565 twips,
         // 171 pixels, it is too narrow for the long name.
         return box(f, TextBox::Lines::Multi, QStringLiteral("Wilhelmina Montgomery-Way"), 1035,
                    120, 2565, 345);
     },
     false},
    {"multi-line box of one line holding the name",
     [](Form *f) {
         return box(f, TextBox::Lines::Multi, QStringLiteral("Wilhelmina Montgomery-Way"), 120, 120,
                    4000, 345);
     },
     true},
    {"the same box holding the user's data, which may be of any length: never reported",
     [](Form *f) {
         // The same too-narrow box as the case above. setHoldsData exempts its text from the
         // check, so no overflow is expected.
         TextBox *name = box(f, TextBox::Lines::Multi, QStringLiteral("Wilhelmina Montgomery-Way"),
                             1035, 120, 2565, 345);
         name->setHoldsData(true);
         return name;
     },
     true},
    {"one-line box holding the user's data: never reported",
     [](Form *f) {
         // 73 capital W in 100 pixels would overflow as design text, but held data is never
         // reported.
         TextBox *name = box(f, TextBox::Lines::Single, QString(73, QLatin1Char('W')), 120, 120,
                             1500, 360);
         name->setHoldsData(true);
         return name;
     },
     true},
    {"multi-line box of one line given two lines",
     [](Form *f) {
         // Two lines in a box 345 twips, 23 pixels, tall leave room for only one 14-pixel line.
         return box(f, TextBox::Lines::Multi, QStringLiteral("Ann\r\nBen"), 120, 120, 4000, 345);
     },
     false},
    {"multi-line box of several lines scrolls: never reported",
     [](Form *f) { return box(f, TextBox::Lines::Multi, kMessage, 1035, 1545, 1200, 810); }, true},
    {"combo box with an item longer than its field",
     [](Form *f) {
         // The box is judged by its widest item rather than its current text, and the overflow
         // names that item.
         auto *cbo = at(new ComboBox(f, QStringLiteral("cbo")), 120, 120, 1290, 315);
         cbo->AddItem(QStringLiteral("Birthday"));
         cbo->AddItem(QStringLiteral("Anniversary of the wedding"));
         return cbo;
     },
     false, "Anniversary of the wedding"},
    {"hidden label: never reported",
     [](Form *f) {
         // The label is hidden, so it is exempt even at a width of 600 twips, far too narrow for
         // its caption.
         Label *l = label(f, QStringLiteral("Quarnwell website:"), 375, 1845, 600, 285);
         l->hide();
         return l;
     },
     true},
    {"label outside the client area: never reported",
     [](Form *f) { return label(f, QStringLiteral("Quarnwell website:"), -5000, -5000, 600, 285); },
     true},
    {"list whose headers and event types have room; a long name may be cut",
     [](Form *f) { return entryList(f, 1200, 1500); }, true},
    {"list header too narrow", [](Form *f) { return entryList(f, 600, 1500); }, false, "Days Til"},
    {"list column too narrow for an event type it must show whole, not on any row",
     [](Form *f) {
         // The event column narrowed to 1000 twips, with the row switched to Birthday, proves the
         // report comes from the whole-text list and not from row data.
         ListView *lvw = entryList(f, 1200, 1000);
         // ListItems is indexed from one, so Item(1) is the single row added by entryList.
         lvw->ListItems().Item(1)->setSubItems(1, QStringLiteral("Birthday"));
         return lvw;
     },
     false, "Anniversary"},
    {"calendar",
     [](Form *f) { return at(new MonthView(f, QStringLiteral("mvw")), 0, 0, 5000, 3500); }, true},
    {"calendar too narrow for its weekday names",
     [](Form *f) { return at(new MonthView(f, QStringLiteral("mvw")), 0, 0, 2400, 3500); }, false,
     "Mon"},
    {"calendar too low for its day numbers",
     [](Form *f) { return at(new MonthView(f, QStringLiteral("mvw")), 0, 0, 5000, 1200); }, false},
    {"tabs",
     [](Form *f) {
         // The trailing spaces belong to the caption and take room in the tab strip.
         return at(new TabControl(f, QStringLiteral("tab"),
                                  {QStringLiteral("Events      "), QStringLiteral("Settings")}),
                   0, 0, 5000, 2000);
     },
     true},
    {"tab caption beyond the control's edge",
     [](Form *f) {
         // At 1800 twips the second tab runs past the edge. Its ampersand is not drawn, so the
         // report is Settings.
         return at(new TabControl(f, QStringLiteral("tab"),
                                  {QStringLiteral("Events      "), QStringLiteral("&Settings")}),
                   0, 0, 1800, 2000);
     },
     false, "Settings"},
    {"status text",
     [](Form *f) { return statusBar(f, QStringLiteral("Your data has been saved.")); }, true},
    {"status text longer than the window",
     [](Form *f) {
         // Three copies of the sentence are wider than a status bar the width of the 9000-twip
         // window.
         return statusBar(
             f, QStringLiteral("Please enter a name before saving your data. ").repeated(3));
     },
     false},
};

TEST_F(DesignFontTest, TextsThatDoNotFitTheirBoxesAreReportedByControlKind)
{
    // Each case gets a fresh form, so no control from an earlier case takes part in the check.
    for (const Case &c : kCases) {
        Form form(QStringLiteral("frmTest"));
        form.setClientSize(9000, 4000);
        // The fixed font gives the pixel widths listed above, so the cases do not depend on the
        // machine's own font.
        form.setFont(QFont(QStringLiteral("DejaVu Sans"), 9));
        Control *control = c.make(&form);
        // Each form holds one control, so only the first overflow is compared.
        const QList<TextOverflow> overflows = textOverflows(form);
        EXPECT_EQ(overflows.isEmpty(), c.fits) << c.what;
        if (!overflows.isEmpty()) {
            EXPECT_EQ(overflows.first().control, control) << c.what;
            // A case without reported does not check the text, only the control.
            if (c.reported) {
                EXPECT_EQ(overflows.first().text, QString::fromUtf8(c.reported)) << c.what;
            }
        }
    }
}

// ---- the fit -------------------------------------------------------------------------------

// The web-link window's layout: labels and boxes sized for the design font.
class LinkForm : public Form
{
public:
    // All positions are the design's twips. At a larger desktop font the fit has to scale them up.
    LinkForm() : Form(QStringLiteral("frmLink"))
    {
        setClientSize(5505, 2865);
        message = label(this, kMessage, 2115, 165, 3090, 975);
        caption = label(this, QStringLiteral("Quarnwell website:"), 375, 1845, 1680, 285);
        caption->setAlignment(Alignment::Right);
        // The box starts empty. Form_Load fills it with loadedAddress after centring, so the fit
        // sees the long text only at load.
        address = box(this, TextBox::Lines::Single, QString(), 2100, 1800, 3210, 360);
        ok = at(new CommandButton(this, QStringLiteral("cmdOK"), QStringLiteral("&OK")), 4185, 2325,
                1125, 465);
    }

    // What the load sets, after it has centred the window.
    QString loadedAddress;
    Label *message;
    Label *caption;
    TextBox *address;
    CommandButton *ok;

protected:
    // Centres the window on a 1024 x 768 screen using its size at load time, before the fit has
    // grown it. The fit must then grow the window about that middle.
    void Form_Load() override
    {
        move((1024 - width()) / 2, (768 - height()) / 2);
        address->setText(loadedAddress);
    }
};

// The parameter is the desktop font's point size.
class FitTest : public DesignFontTest, public ::testing::WithParamInterface<double>
{
};

TEST_P(FitTest, TheLayoutGrowsUntilEveryTextFitsAndTheProgramStillSeesItsTwips)
{
    // Sets the desktop font for this scope to the parameter's points.
    kxtest::DesktopFont desktop(GetParam());
    auto *form = new LinkForm;
    form->loadedAddress = kUrl;
    form->Show();

    EXPECT_TRUE(kxtest::textsFit(*form));
    // The window takes the desktop's font size and family, not the design font's.
    EXPECT_EQ(form->font().pointSizeF(), GetParam());
    EXPECT_EQ(form->font().family(), QApplication::font().family());
    const double scale = form->layoutScale();
    EXPECT_GT(scale, 1.0);
    // The smallest such scale: a little less, and some text no longer fits.
    form->setLayoutScale(scale / 1.03);
    EXPECT_FALSE(textOverflows(*form).isEmpty());
    form->setLayoutScale(scale);

    // The program reads and writes the design's twips; the pixels are scaled.
    EXPECT_DOUBLE_EQ(form->ScaleWidth(), 5505);
    EXPECT_DOUBLE_EQ(form->ScaleHeight(), 2865);
    EXPECT_DOUBLE_EQ(form->caption->Left(), 375);
    EXPECT_DOUBLE_EQ(form->caption->Width(), 1680);
    // Pixels are twips / 15 times the scale. At a scale of 1.2, the caption's 375 twips become 25
    // pixels and then 30.
    EXPECT_EQ(form->caption->x(), std::lround(375 / 15.0 * scale));
    EXPECT_EQ(form->width(), std::lround(5505 / 15.0 * scale));
    // A position written in twips after the fit reads back unchanged, so code keeps working in
    // design units.
    form->caption->setLeft(120);
    EXPECT_DOUBLE_EQ(form->caption->Left(), 120);

    // Loaded in the middle of the screen (before its first show, when the frame is not known
    // yet), with an address the design's box is too small for: the window grew about its middle.
    const QPoint corner = form->frameGeometry().topLeft();
    // The frame's corner plus half the window's size lands within a pixel of the screen's middle,
    // 512 and 384.
    EXPECT_NEAR(corner.x() + form->width() / 2.0, 512, 1);
    EXPECT_NEAR(corner.y() + form->height() / 2.0, 384, 1);

    // The one-line label is not wrapped on the screen; the message label is.
    EXPECT_FALSE(qobject_cast<QLabel *>(form->caption->inner())->wordWrap());
    EXPECT_TRUE(form->caption->WordWrap());
    EXPECT_TRUE(qobject_cast<QLabel *>(form->message->inner())->wordWrap());
}

// Desktop sizes of 9, 10 and 11 points; every one must make the layout grow.
INSTANTIATE_TEST_SUITE_P(DesktopPoints, FitTest, ::testing::Values(9.0, 10.0, 11.0));

TEST_F(DesignFontTest, AListsColumnsGrowWithTheLayoutAndKeepTheirTwips)
{
    kxtest::DesktopFont desktop(11);
    auto *form = new Form(QStringLiteral("frmList"));
    form->setClientSize(6500, 3500);
    // The columns are 1800, 1250 and 750 twips.
    ListView *lvw = entryList(form, 750, 1250);
    form->Show();

    EXPECT_TRUE(kxtest::textsFit(*form));
    const double scale = form->layoutScale();
    EXPECT_GT(scale, 1.0);
    // ColumnHeaders is indexed from one and the tree's columns from zero, so Item(3) and column 2
    // are the same Days Til column.
    ColumnHeader *days = lvw->ColumnHeaders().Item(3);
    EXPECT_DOUBLE_EQ(days->Width(), 750);
    EXPECT_EQ(lvw->tree()->columnWidth(2), std::lround(750 / 15.0 * scale));

    // A column the user has dragged keeps its twips too when the scale changes again; a column
    // added afterwards takes the scale at once.
    lvw->tree()->setColumnWidth(0, 150);
    const double dragged = lvw->ColumnHeaders().Item(1)->Width();
    EXPECT_NEAR(dragged, 150 * 15 / scale, 1e-9);
    // After the scale grows by half, the dragged column keeps its twips to within one pixel's
    // worth, 15 / scale, since its pixels are rounded.
    form->setLayoutScale(scale * 1.5);
    EXPECT_NEAR(lvw->ColumnHeaders().Item(1)->Width(), dragged, 15 / scale);
    EXPECT_DOUBLE_EQ(days->Width(), 750);
    EXPECT_EQ(lvw->tree()->columnWidth(2), std::lround(750 / 15.0 * scale * 1.5));
    // A column added after the fit turns its 1400 twips straight into pixels at the current scale.
    lvw->ColumnHeaders().Add(std::nullopt, QStringLiteral("Date"), QStringLiteral("Date"), 1400);
    EXPECT_EQ(lvw->tree()->columnWidth(3), std::lround(1400 / 15.0 * scale * 1.5));
    EXPECT_DOUBLE_EQ(lvw->ColumnHeaders().Item(4)->Width(), 1400);
}

// The fit runs before the window shows, when the calendar has not laid out its grid yet: its
// cells are worked out from its size, and must be the cells it then shows.
TEST_F(DesignFontTest, TheCalendarsCellsAreTheOnesItShows)
{
    for (const double points : {9.0, 11.0}) {
        kxtest::DesktopFont desktop(points);
        auto *form = new Form(QStringLiteral("frmCalendar"));
        form->setClientSize(5000, 4000);
        auto *calendar = at(new MonthView(form, QStringLiteral("mvw")), 120, 120, 3720, 2880);
        // Load runs the fit without showing the window, so these rooms are worked out from the
        // calendar's size alone.
        form->Load();
        const QList<TextRoom> before = calendar->textRooms();
        ASSERT_EQ(before.size(), 49) << points; // the weekday names and six weeks
        EXPECT_EQ(before.first().texts, QStringList{QStringLiteral("Mon")});
        // Showing the window and processing events lets the calendar lay out its real grid.
        form->show();
        QCoreApplication::processEvents();

        // The calendar's grid is its inner QTableView. Its smallest column and row must equal the
        // first room's box.
        const auto *grid = calendar->calendar()->findChild<QTableView *>();
        ASSERT_TRUE(grid);
        int narrowest = grid->columnWidth(0);
        int lowest = grid->rowHeight(0);
        // Seven columns of weekdays, and seven rows: the weekday names and six weeks.
        for (int i = 1; i < 7; ++i) {
            narrowest = std::min(narrowest, grid->columnWidth(i));
            lowest = std::min(lowest, grid->rowHeight(i));
        }
        EXPECT_EQ(before.first().box, QSize(narrowest, lowest)) << points;
        // The rooms reported after the show match those worked out before it.
        EXPECT_EQ(calendar->textRooms().first().box, before.first().box) << points;
        delete form;
    }
}

TEST_F(DesignFontTest, ShowingAgainNeverShrinksTheWindow)
{
    kxtest::DesktopFont desktop(10);
    auto *form = new LinkForm;
    form->loadedAddress = kUrl;
    form->Show();
    const double scale = form->layoutScale();
    form->hide();
    // A short text on the second show must not bring the scale back down from the one found for
    // the long address.
    form->address->setText(QStringLiteral("x"));
    form->Show();
    EXPECT_DOUBLE_EQ(form->layoutScale(), scale);
}

TEST_F(DesignFontTest, OwnDesignFontsKeepTheirProportionToTheWindowsFont)
{
    // A window design font of 8 points on a 9-point desktop scales every font by 9/8, so the
    // 20-point title becomes 22.5; at 10 points it becomes 25 and at 11 points 27.5. When the
    // window's design font is already 11, the ratio is 1 and the title keeps 20.
    const struct
    {
        double desktop;
        DesignFont window;
        double title; // the 20-point title's points
    } cases[] = {
        {9, {8, false}, 22.5},
        {10, {8, false}, 25},
        {11, {8, false}, 27.5},
        {11, {11, true}, 20},
    };
    for (const auto &c : cases) {
        kxtest::DesktopFont desktop(c.desktop);
        auto *form = new Form(QStringLiteral("frmTitled"));
        form->setDesignFont(c.window);
        form->setClientSize(7380, 4245);
        Label *title = label(form, QStringLiteral("Almanoria"), 2160, 480, 4800, 720);
        // The title has its own design font, which keeps its ratio to the window's design font.
        title->setDesignFont({20, true});
        Label *plain = label(form, QStringLiteral("Version 2.12"), 2160, 1440, 4800, 285);
        TextBox *bold =
            box(form, TextBox::Lines::Single, QStringLiteral("Today"), 2160, 1800, 1500, 360);
        bold->setFontBold(true);
        form->Load();

        EXPECT_DOUBLE_EQ(title->font().pointSizeF(), c.title) << c.desktop;
        EXPECT_TRUE(title->font().bold());
        // A label without its own design font takes the desktop size and the window's bold.
        EXPECT_DOUBLE_EQ(plain->font().pointSizeF(), c.desktop);
        EXPECT_EQ(plain->font().bold(), c.window.bold);
        // Bold on its own: the size still follows the window's.
        EXPECT_DOUBLE_EQ(bold->inner()->font().pointSizeF(), c.desktop);
        EXPECT_TRUE(bold->FontBold());
        EXPECT_TRUE(kxtest::textsFit(*form)) << c.desktop;
        delete form;
    }
}

TEST_F(DesignFontTest, AWindowTooLargeForTheScreenTakesASmallerFontNotBelowEightPoints)
{
    kxtest::DesktopFont desktop(11);
    const struct
    {
        const char *what;
        int copies; // of "Quarnwell website: " in one line 800 pixels wide
        bool fits;
    } cases[] = {
        {"fits at a smaller font", 7, true},
        {"fits at no font", 20, false},
    };
    for (const auto &c : cases) {
        auto *form = new Form(QStringLiteral("frmLarge"));
        form->setClientSize(12000, 9000); // 800 x 600 pixels of the 1024 x 768 screen
        // 285 twips holds one line, so the caption must fit on one line across the full 800
        // pixels.
        label(form, QStringLiteral("Quarnwell website: ").repeated(c.copies).trimmed(), 0, 0, 12000,
              285);
        form->Load();

        const double size = form->font().pointSizeF();
        // Both cases end below 11 points, since neither fits at the desktop's size.
        EXPECT_LT(size, 11) << c.what;
        EXPECT_GE(size, 8) << c.what;
        EXPECT_EQ(textOverflows(*form).isEmpty(), c.fits) << c.what;
        // Never more than 90 % of the screen.
        EXPECT_LE(form->width(), std::lround(1024 * 0.9)) << c.what;
        EXPECT_LE(form->height(), std::lround(768 * 0.9)) << c.what;
        // When no font fits, the size stops at the 8-point floor.
        if (!c.fits) {
            EXPECT_DOUBLE_EQ(size, 8) << c.what;
        }
        delete form;
    }
}

TEST_F(DesignFontTest, TheDesktopsFontChangingFitsTheWindowAfresh)
{
    kxtest::DesktopFont desktop(11);
    auto *form = new LinkForm;
    form->loadedAddress = kUrl;
    form->Show();
    const double large = form->layoutScale();
    {
        // An inner DesktopFont changes the font while the window is shown. Leaving the block
        // brings back the 11 points.
        kxtest::DesktopFont smaller(9);
        EXPECT_DOUBLE_EQ(form->font().pointSizeF(), 9);
        EXPECT_LT(form->layoutScale(), large);
        EXPECT_TRUE(kxtest::textsFit(*form));
    }
    EXPECT_DOUBLE_EQ(form->font().pointSizeF(), 11);
    // Back at 11 points, the scale returns to within 0.02 of the first fit.
    EXPECT_NEAR(form->layoutScale(), large, 0.02);
    EXPECT_TRUE(kxtest::textsFit(*form));
}

} // namespace
