// A save into a database that cannot be written (here the connection's query_only, which refuses
// every write with 3027 as a write-protected file does): the error box tells it, the entry stays
// on screen as changed, closing the editor asks before it drops it, and Retry once the database
// can be written again stores it.

#include "EditorFixture.h"

#include "platform/forms/Controls.h"
#include "platform/services/Services.h"

using kxeditortest::EditorTest;
using namespace platform::mb;

namespace {

const QString kRefused = QStringLiteral("An error has occured: 3027");
const QString kChanged = QStringLiteral("has been changed");

class FailedSaveTest : public EditorTest
{
protected:
    frmEditor *typeAnEntry()
    {
        frmEditor *editor = openEditor(-1);
        editor->txtName->setText(QStringLiteral("Eve"));
        editor->txtNotes->setText(QStringLiteral("call her"));
        setWritable(false);
        return editor;
    }
    void setWritable(bool writable)
    {
        gdbMain->Execute(writable ? QStringLiteral("PRAGMA query_only = 0")
                                  : QStringLiteral("PRAGMA query_only = 1"));
    }
};

TEST_F(FailedSaveTest, TheErrorIsToldTheEntryKeptAndClosingAsks)
{
    frmEditor *editor = typeAnEntry();
    platform.messageBox.expect(Abort, kRefused);
    editor->DataSave();
    ASSERT_EQ(platform.messageBox.calls().size(), 1u);
    EXPECT_TRUE(platform.messageBox.calls()[0].prompt.endsWith(
        QStringLiteral("\r\nfrmVemo.SaveVemoEvent")));
    EXPECT_EQ(rowCount(), 0);
    EXPECT_EQ(editor->txtName->Text(), QStringLiteral("Eve"));
    EXPECT_EQ(editor->txtNotes->Text(), QStringLiteral("call her"));
    EXPECT_EQ(editor->prpDataId(), -1);
    EXPECT_TRUE(editor->isDirty());
    EXPECT_EQ(status(editor), QStringLiteral("Your data has not been saved."));
    EXPECT_TRUE(mainWindow->calls.empty()) << "no refill for a save that did not happen";

    // Closing asks; Cancel keeps the editor open with the entry, No drops it.
    platform.messageBox.expect(Cancel, kChanged);
    editor->close();
    EXPECT_TRUE(editor->property("mblnIsRunning").toBool());
    EXPECT_EQ(editor->txtName->Text(), QStringLiteral("Eve"));
    platform.messageBox.expect(No, kChanged);
    editor->close();
    EXPECT_FALSE(editor->property("mblnIsRunning").toBool());
    EXPECT_EQ(platform.messageBox.calls().size(), 3u);
    EXPECT_EQ(rowCount(), 0);
}

TEST_F(FailedSaveTest, RetryOnceTheDatabaseCanBeWrittenStoresTheEntry)
{
    frmEditor *editor = typeAnEntry();
    platform.messageBox.expect(Retry, kRefused, [this] { setWritable(true); });
    editor->DataSave();
    EXPECT_EQ(platform.messageBox.calls().size(), 1u);
    ASSERT_EQ(rowCount(), 1);
    EXPECT_GT(editor->prpDataId(), 0);
    EXPECT_EQ(vb::CStr(stored(editor->prpDataId(), QStringLiteral("Dazez_Name"))),
              QStringLiteral("Eve"));
    EXPECT_FALSE(editor->isDirty());
    EXPECT_EQ(status(editor), QStringLiteral("Your data has been saved."));
    EXPECT_EQ(mainWindow->calls.size(), 1u);

    editor->close();
    EXPECT_FALSE(editor->property("mblnIsRunning").toBool()) << "saved: nothing to ask";
    EXPECT_EQ(platform.messageBox.calls().size(), 1u);
}

// Closing after a failed save, answered Yes, saves once the database can be written, and stays
// open while it cannot.
TEST_F(FailedSaveTest, ClosingWithYesSavesOrStaysOpen)
{
    frmEditor *editor = typeAnEntry();
    platform.messageBox.expect(Abort, kRefused);
    editor->DataSave();
    platform.messageBox.expect(Yes, kChanged);
    platform.messageBox.expect(Abort, kRefused);
    editor->close();
    EXPECT_TRUE(editor->property("mblnIsRunning").toBool());
    EXPECT_EQ(rowCount(), 0);

    setWritable(true);
    platform.messageBox.expect(Yes, kChanged);
    editor->close();
    EXPECT_FALSE(editor->property("mblnIsRunning").toBool());
    EXPECT_EQ(rowCount(), 1);
    EXPECT_EQ(platform.messageBox.calls().size(), 4u);
}

} // namespace
