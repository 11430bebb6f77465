// The shared recordset closed while a procedure that reads it waits on one of its own boxes (the
// main window's day tick closes it at midnight, behind the box). Ignore goes on with the next
// step, which finds no recordset: each such step reports 91 through the procedure's own variant,
// and the procedure comes to its end.

#include "EditorFixture.h"

#include "core/frmSplash.h"
#include "dates/cDateHandler.h"
#include "mainwindow/frmDazez.h"

#include <QTimer>

#include <functional>

namespace {

using kxeditortest::EditorTest;
using platform::mb::Ignore;

TEST_F(EditorTest, TheSharedRecordsetClosedBehindABoxIsReportedAs91AndNeverReadAfter)
{
    const QString nullEventType =
        QStringLiteral("INSERT INTO Events (Events_Id, Events_EventName) VALUES (9, NULL)");
    const struct Case
    {
        const char *procedure;
        QStringList seed; // what makes a step of the procedure raise its box
        std::function<void(std::int32_t entry)> run;
        int boxed91; // the steps after the box that need the recordset, the end-of-rows test too
    } cases[] = {
        {"frmEditor.FillLocalComboBoxes",
         {nullEventType},
         [this](std::int32_t entry) { openEditor(entry); }, // its load fills the lists
         4},
        {"frmDazez.SetDefaultEventCombobox",
         {nullEventType},
         [](std::int32_t) {
             auto *main = new frmDazez;
             main->Timer2->stop();
             main->SetDefaultEventCombobox();
             delete main;
         },
         4},
        {"cDateHandler.DisplayEvent",
         {QStringLiteral("UPDATE Dazez SET Events_Id = NULL")},
         [](std::int32_t entry) { cDateHandler().DisplayEvent(vb::Variant(entry)); },
         2},
        {"frmSplash.FillAppUdts",
         {QStringLiteral("UPDATE Settings SET Settings_FormTop = NULL")},
         [](std::int32_t) { frmSplash().FillAppUdts(); },
         7},
    };

    const udtSettings settings = gudtSettings;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.procedure);
        const QString procedure = QString::fromLatin1(c.procedure);
        OpenDatabaseTest::TearDown();
        OpenDatabaseTest::SetUp();
        gudtSettings = settings;
        const std::int32_t entry =
            addEntry(QStringLiteral("Dora"), QStringLiteral("1990-01-02 00:00:00"));
        for (const QString &statement : c.seed)
            execute(statement);
        const std::size_t before = platform.messageBox.calls().size();
        platform.messageBox.expect(Ignore, QStringLiteral("An error has occured: 94"),
                                   [] { core::closeSharedRecordset(); });
        for (int i = 0; i < c.boxed91; ++i)
            platform.messageBox.expect(Ignore, QStringLiteral("An error has occured: 91"));

        c.run(entry);

        EXPECT_EQ(platform.messageBox.calls().size() - before, std::size_t(1 + c.boxed91));
        EXPECT_EQ(platform.messageBox.pendingAnswers(), 0u);
        for (std::size_t i = before; i < platform.messageBox.calls().size(); ++i)
            EXPECT_TRUE(platform.messageBox.calls()[i].prompt.endsWith(QStringLiteral("\r\n") +
                                                                       procedure))
                << platform.messageBox.calls()[i].prompt.toStdString();
        EXPECT_FALSE(grsShared);

        const QList<platform::Form *> forms = platform::Forms();
        for (platform::Form *form : forms)
            if (form != mainWindow)
                form->Unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
}

} // namespace
