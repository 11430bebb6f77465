/*
 * Tests QtMessageBox::show on real QMessageBox windows. Because show blocks in the box's own event
 * loop, showWith polls with a timer for the active modal QMessageBox, hands it to a callback that
 * reads it and presses a button or key, and returns the answer show gave. A watchdog answers any
 * box the callback leaves open. buttonFor finds a button by the text the user reads, and the
 * buttonSets table gives, for each button style, the buttons offered and what Esc or the close box
 * answers. The tests cover answers, dismissal, icons, text, modality, the default button and the
 * button order under each desktop button layout.
 */
#include "platform/services/QtServices.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QLayout>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using platform::QtMessageBox;
namespace mb = platform::mb;

namespace {

// Shows a real box and, once it is up, hands it to `act`. A watchdog presses the first button
// should `act` leave the box open, so a failing test cannot hang.
int showWith(const QString &prompt, int style, const std::function<void(QMessageBox &)> &act)
{
    // Polls every 10 ms. Its timeouts run inside the box's modal loop while show is blocked.
    QTimer driver;
    driver.setInterval(10);
    QObject::connect(&driver, &QTimer::timeout, [&] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            // Stopped before `act` runs, so `act` runs only once even when it spins the event loop
            // itself.
            driver.stop();
            act(*box);
        }
    });
    driver.start();
    // After 5 s, a box still open is reported as a failure and its first button is clicked, so
    // show returns and the test goes on.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    QObject::connect(&watchdog, &QTimer::timeout, [] {
        if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
            ADD_FAILURE() << "box left open: " << box->text().toStdString();
            box->buttons().first()->click();
        }
    });
    watchdog.start(5000);
    // The timers are locals, so they stop when show returns and this function ends.
    return QtMessageBox().show(prompt, style, QStringLiteral("Almanoria"));
}

// A button's text as the user reads it: without its mnemonic's ampersand.
QString shownText(const QAbstractButton *button)
{
    // A null button gives an empty text, so a box without a default button compares as "". Every
    // '&' is removed, not only the mnemonic's.
    return button ? button->text().remove(QLatin1Char('&')) : QString();
}

// The box's button for an answer, found by the text the user reads.
QAbstractButton *buttonFor(QMessageBox &box, int answer)
{
    // Any answer not named here is looked for as "No".
    const char *text = answer == mb::OK       ? "OK"
                       : answer == mb::Cancel ? "Cancel"
                       : answer == mb::Abort  ? "Abort"
                       : answer == mb::Retry  ? "Retry"
                       : answer == mb::Ignore ? "Ignore"
                       : answer == mb::Yes    ? "Yes"
                                              : "No";
    for (QAbstractButton *button : box.buttons())
        if (shownText(button) == QLatin1String(text))
            return button;
    // When no button has the text, the first button is returned anyway, so the caller's click
    // still closes the box.
    ADD_FAILURE() << "no button " << text;
    return box.buttons().first();
}

struct ButtonSetCase
{
    int style;
    std::vector<int> answers; // the buttons the box offers, by their answers
    int dismissAnswer;        // Esc / close box; 0: the box cannot be dismissed
};

// Abort/Retry/Ignore and Yes/No have no Cancel and more than one button, so neither Esc nor the
// close box can dismiss them (0).
const ButtonSetCase buttonSets[] = {
    {mb::vbOKOnly, {mb::OK}, mb::OK},
    {mb::vbOKCancel, {mb::OK, mb::Cancel}, mb::Cancel},
    {mb::vbAbortRetryIgnore, {mb::Abort, mb::Retry, mb::Ignore}, 0},
    {mb::vbYesNoCancel, {mb::Yes, mb::No, mb::Cancel}, mb::Cancel},
    {mb::vbYesNo, {mb::Yes, mb::No}, 0},
    {mb::vbRetryCancel, {mb::Retry, mb::Cancel}, mb::Cancel},
};

} // namespace

TEST(QtMessageBox, EachButtonGivesItsAnswer)
{
    // For every style, each offered button in turn is clicked on its own box, and the answer must
    // be that button's.
    for (const auto &c : buttonSets) {
        for (int expected : c.answers) {
            SCOPED_TRACE(testing::Message() << "style " << c.style << ", button " << expected);
            // Read inside the callback, because the box is gone once show returns.
            int offered = 0;
            const int answer = showWith(QStringLiteral("Question"), c.style, [&](QMessageBox &box) {
                offered = static_cast<int>(box.buttons().size());
                buttonFor(box, expected)->click();
            });
            EXPECT_EQ(answer, expected);
            EXPECT_EQ(offered, static_cast<int>(c.answers.size()));
        }
    }
}

TEST(QtMessageBox, EscapeAnswersCancelOrOkOrNothing)
{
    for (const auto &c : buttonSets) {
        SCOPED_TRACE(testing::Message() << "style " << c.style);
        bool stayedOpen = false;
        // Where Esc cannot dismiss the box, the last button is clicked instead, and the answer
        // must be that button's.
        const int answer = showWith(QStringLiteral("Question"), c.style, [&](QMessageBox &box) {
            QTest::keyClick(&box, Qt::Key_Escape);
            // Lets a close caused by Esc be handled before visibility is checked.
            QApplication::processEvents();
            stayedOpen = box.isVisible();
            if (stayedOpen)
                buttonFor(box, c.answers.back())->click();
        });
        if (c.dismissAnswer == 0) {
            EXPECT_TRUE(stayedOpen);
            EXPECT_EQ(answer, c.answers.back());
        } else {
            EXPECT_FALSE(stayedOpen);
            EXPECT_EQ(answer, c.dismissAnswer);
        }
    }
}

TEST(QtMessageBox, CloseBoxOnlyWhereThereIsACancelOrSingleButton)
{
    for (const auto &c : buttonSets) {
        SCOPED_TRACE(testing::Message() << "style " << c.style);
        bool stayedOpen = false;
        bool hasCloseButton = false;
        // Closing as the close box would: a box with no dismiss answer must ignore it, offer no
        // close button and then be answered with its first button.
        const int answer = showWith(QStringLiteral("Question"), c.style, [&](QMessageBox &box) {
            // Read before close(), while the box is surely still up.
            hasCloseButton = box.windowFlags().testFlag(Qt::WindowCloseButtonHint);
            box.close();
            QApplication::processEvents();
            stayedOpen = box.isVisible();
            if (stayedOpen)
                buttonFor(box, c.answers.front())->click();
        });
        if (c.dismissAnswer == 0) {
            EXPECT_TRUE(stayedOpen);
            EXPECT_FALSE(hasCloseButton);
            EXPECT_EQ(answer, c.answers.front());
        } else {
            EXPECT_FALSE(stayedOpen);
            EXPECT_EQ(answer, c.dismissAnswer);
        }
    }
}

TEST(QtMessageBox, IconFromStyle)
{
    const struct
    {
        int iconBits;
        QMessageBox::Icon icon;
    } cases[] = {{0, QMessageBox::NoIcon},
                 {mb::vbCritical, QMessageBox::Critical},
                 {mb::vbQuestion, QMessageBox::Question},
                 {mb::vbExclamation, QMessageBox::Warning},
                 {mb::vbInformation, QMessageBox::Information}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.iconBits);
        QMessageBox::Icon shown = QMessageBox::NoIcon;
        int offered = 0;
        // The icon bits are added to Yes/No, and each must give its QMessageBox icon, with 0
        // giving none.
        showWith(QStringLiteral("x"), mb::vbYesNo + c.iconBits, [&](QMessageBox &box) {
            shown = box.icon();
            offered = static_cast<int>(box.buttons().size());
            buttonFor(box, mb::Yes)->click();
        });
        EXPECT_EQ(shown, c.icon);
        EXPECT_EQ(offered, 2); // the icon bits do not disturb the button set
    }
}

TEST(QtMessageBox, TitleLineBreaksModalityAndDefaultButton)
{
    QString text, title;
    Qt::WindowModality modality = Qt::NonModal;
    QString defaultButton;
    // "\r\n" must become "\n", while a bare "\n" and the tags come through unchanged. The test
    // expects the added 256 to make the second button, No, the default.
    showWith(QStringLiteral("first\r\nsecond\nthird <b>plain</b>"), mb::vbYesNoCancel + 256,
             [&](QMessageBox &box) {
                 text = box.text();
                 title = box.windowTitle();
                 modality = box.windowModality();
                 defaultButton = shownText(box.defaultButton());
                 buttonFor(box, mb::Cancel)->click();
             });
    EXPECT_EQ(text, QStringLiteral("first\nsecond\nthird <b>plain</b>"));
    EXPECT_EQ(title, QStringLiteral("Almanoria"));
    EXPECT_EQ(modality, Qt::ApplicationModal);
    EXPECT_EQ(defaultButton, QStringLiteral("No"));
}

TEST(QtMessageBox, DefaultButtonIsTheFirstOne)
{
    QString defaultButton;
    // Without extra bits the first button is the default, so Return answers Abort.
    const int answer = showWith(QStringLiteral("x"), mb::vbAbortRetryIgnore, [&](QMessageBox &box) {
        defaultButton = shownText(box.defaultButton());
        QTest::keyClick(&box, Qt::Key_Return);
    });
    EXPECT_EQ(defaultButton, QStringLiteral("Abort"));
    EXPECT_EQ(answer, mb::Abort);
}

// Whatever the desktop's button layout, a box's buttons read left to right in the order of its
// set (Abort, Retry, Ignore), and Tab goes through them in that order.
TEST(QtMessageBox, ButtonsReadInTheSetsOrderUnderEveryButtonLayout)
{
    // Overrides only the dialog button layout hint, with the layout to test. Every other hint
    // falls through to the base style.
    class Layout : public QProxyStyle
    {
    public:
        int layout = QDialogButtonBox::WinLayout;
        int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                      QStyleHintReturn *returned) const override
        {
            if (hint == SH_DialogButtonLayout)
                return layout;
            return QProxyStyle::styleHint(hint, option, widget, returned);
        }
    } style;
    // -1: the desktop's own layout, as the box comes up.
    const int layouts[] = {-1,
                           QDialogButtonBox::WinLayout,
                           QDialogButtonBox::MacLayout,
                           QDialogButtonBox::KdeLayout,
                           QDialogButtonBox::GnomeLayout,
                           QDialogButtonBox::AndroidLayout};
    const struct
    {
        int style;
        QStringList order;
    } sets[] = {
        {mb::vbAbortRetryIgnore, {"Abort", "Retry", "Ignore"}},
        {mb::vbYesNoCancel, {"Yes", "No", "Cancel"}},
        {mb::vbYesNo, {"Yes", "No"}},
        {mb::vbOKCancel, {"OK", "Cancel"}},
        {mb::vbRetryCancel, {"Retry", "Cancel"}},
    };
    // Every button set is shown under every layout, including the desktop's own.
    for (const auto &set : sets) {
        for (int layout : layouts) {
            SCOPED_TRACE(testing::Message() << "style " << set.style << ", layout " << layout);
            QStringList leftToRight, tabOrder;
            showWith(QStringLiteral("An error has occured: 3078"), set.style + mb::vbCritical,
                     [&](QMessageBox &box) {
                         auto *row = box.findChild<QDialogButtonBox *>();
                         ASSERT_NE(row, nullptr);
                         if (layout >= 0) {
                             style.layout = layout;
                             row->setStyle(&style); // a style does not pass on to children
                         }
                         // Lets the change of style take effect and lays the row out again, so the
                         // positions read below are final.
                         QApplication::processEvents();
                         row->layout()->activate();
                         QList<QAbstractButton *> buttons = box.buttons();
                         // Sorting by x in window coordinates gives the order the user sees from
                         // left to right.
                         std::sort(buttons.begin(), buttons.end(), [](auto *a, auto *b) {
                             return a->mapTo(a->window(), QPoint()).x() <
                                    b->mapTo(b->window(), QPoint()).x();
                         });
                         for (QAbstractButton *button : buttons)
                             leftToRight << shownText(button);
                         // Starting from the leftmost button, the focused button's text is
                         // recorded and Tab pressed, once per button. A focus that leaves the
                         // buttons is recorded as "".
                         buttons.first()->setFocus();
                         for (qsizetype i = 0; i < buttons.size(); ++i) {
                             tabOrder << shownText(
                                 qobject_cast<QAbstractButton *>(QApplication::focusWidget()));
                             QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
                         }
                         // Closes the box so show returns.
                         buttons.first()->click();
                     });
            // Joined into one text, so a failure prints the expected order and the order found
            // side by side.
            const std::string expected = set.order.join(u' ').toStdString();
            EXPECT_EQ(leftToRight.join(u' ').toStdString(), expected);
            EXPECT_EQ(tabOrder.join(u' ').toStdString(), expected);
        }
    }
}
