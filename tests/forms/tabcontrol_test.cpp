/*
 * Tests a tab control on a form: its captions read back exactly as set, screen readers get them
 * trimmed and without the access-key ampersand, each page holds controls measured in twips, and
 * changing tabs raises Click. The fixture builds a fresh form with a two-tab control in SetUp and
 * deletes the form in TearDown, so each test starts from the first tab being current.
 */
#include "platform/forms/CheckBox.h"
#include "platform/forms/Form.h"
#include "platform/forms/TabControl.h"
#include "platform/vb/RuntimeError.h"
#include "support/ScriptedPlatform.h"

#include <QAccessible>
#include <QSignalSpy>
#include <QTabBar>
#include <QTabWidget>

#include <gtest/gtest.h>

using namespace platform;

namespace {

class TabControlTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        form = new Form(QStringLiteral("frmTest"));
        form->setClientSize(6000, 4500);
        tab = new TabControl(form, QStringLiteral("tab1"),
                             {QStringLiteral("Events      "), QStringLiteral("Settings")});
        tab->Move(120, 120, 5700, 4000);
    }
    // Only the form is deleted here; the tab control and the controls on its pages were all
    // created with the form, or one of its pages, as their parent.
    void TearDown() override { delete form; }

    // The scripted screen supplies the twips per pixel that every conversion reads; 240 twips
    // landing on pixel 16 below means 15 twips per pixel.
    kxtest::ScriptedPlatform platform;
    Form *form = nullptr;
    TabControl *tab = nullptr;
};

TEST_F(TabControlTest, CaptionsAreShownAndReadExactlyTrailingBlanksIncluded)
{
    ASSERT_EQ(tab->Tabs(), 2);
    EXPECT_EQ(tab->TabCaption(0), QStringLiteral("Events      "));
    EXPECT_EQ(tab->TabCaption(1), QStringLiteral("Settings"));
    auto *tabs = static_cast<QTabWidget *>(tab->inner());
    EXPECT_EQ(tabs->tabBar()->tabText(0), QStringLiteral("Events      "));
    QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(tabs->tabBar());
    ASSERT_NE(bar, nullptr);
    ASSERT_GE(bar->childCount(), 2);
    // Accessible child 1 is the second tab.
    EXPECT_EQ(bar->child(1)->text(QAccessible::Name), QStringLiteral("Settings"));
    // With two tabs only 0 and 1 are valid; both -1 and 2 must raise rather than return an empty
    // caption.
    for (int bad : {-1, 2})
        EXPECT_THROW(tab->TabCaption(bad), vb::RuntimeError) << bad;
}

TEST_F(TabControlTest, ScreenReadersAreToldTheCaptionsTrimmedWithoutTheirAccessKeys)
{
    auto *tabs = static_cast<QTabWidget *>(tab->inner());
    QAccessibleInterface *bar = QAccessible::queryAccessibleInterface(tabs->tabBar());
    ASSERT_NE(bar, nullptr);
    ASSERT_GE(bar->childCount(), 2);
    // The six trailing blanks of "Events      " are dropped only for the screen reader.
    EXPECT_EQ(bar->child(0)->text(QAccessible::Name), QStringLiteral("Events"));
    EXPECT_EQ(tab->TabCaption(0), QStringLiteral("Events      ")) << "the caption keeps its blanks";
    // A caption set later is told so too.
    tab->setTabCaption(1, QStringLiteral(" &Options  "));
    // Both the leading blank and the '&' are removed; the tab bar itself keeps the raw text.
    EXPECT_EQ(bar->child(1)->text(QAccessible::Name), QStringLiteral("Options"));
    EXPECT_EQ(tabs->tabBar()->tabText(1), QStringLiteral(" &Options  "));
}

TEST_F(TabControlTest, APageHoldsItsControlsInTwipsAndShowsThemWithItsTab)
{
    auto *chk = new CheckBox(tab->page(1), QStringLiteral("chkSound"), QStringLiteral("Sound"));
    chk->Move(240, 660, 3000, 300);
    EXPECT_EQ(form->control(QStringLiteral("chkSound")), chk) << "registered with the window";
    // 240 / 15 = 16 and 660 / 15 = 44 pixels, measured from the page rather than the form.
    EXPECT_EQ(chk->pos(), QPoint(16, 44));
    EXPECT_EQ(chk->Left(), 240);
    form->show();
    // Tab 0 is current, so page 1 and its checkbox stay hidden even though the form is shown.
    EXPECT_FALSE(chk->isVisible());

    QSignalSpy clicks(tab, &TabControl::Click);
    tab->setTab(1);
    EXPECT_TRUE(chk->isVisible());
    EXPECT_EQ(tab->Tab(), 1);
    ASSERT_EQ(clicks.count(), 1);
    // Click carries the index of the tab that was current before the change, here 0.
    EXPECT_EQ(clicks.at(0).at(0).toInt(), 0) << "Click names the tab before";
    tab->setTab(1);
    EXPECT_EQ(clicks.count(), 1) << "no change, no Click";
}

} // namespace
