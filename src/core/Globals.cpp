/*
 * Holds the program's shared state and the accessors over it. db() and sharedRecordset() go
 * through object(), so a missing database or recordset raises inside the caller's step rather than
 * being dereferenced. closeRecordset() and SharedRecordset::close() close only an open recordset
 * and drop the pointer either way. resetGlobals() returns each global to its default-constructed
 * or cleared value.
 */
#include "Globals.h"

#include "ErrorProtocol.h"
#include "modDataSQL.h"

#include "platform/services/Services.h"
#include "platform/vb/RuntimeError.h"

#include <QDir>

std::shared_ptr<jet::Workspace> gwsMain;
std::shared_ptr<jet::Database> gdbMain;
QString gstrDbPath;
core::SharedRecordset grsShared;
udtSettings gudtSettings;
udtAppInfo gudtAppInfo;
QString gstrEnabledColor;
QString gstrVersion;
QString gstrHelpFile;

namespace core {

QString programPath(const QString &fileName)
{
    // The separator is always inserted, whatever the folder ends with: the program's own rule.
    return QDir::toNativeSeparators(platform::services().program->folder()) + QDir::separator() +
           fileName;
}

jet::Database &db()
{
    return object(gdbMain);
}

SharedRecordset &SharedRecordset::operator=(std::shared_ptr<jet::Recordset> opened)
{
    mRecordset = std::move(opened);
    return *this;
}

void SharedRecordset::close()
{
    closeRecordset(mRecordset);
}

jet::Recordset &sharedRecordset()
{
    return object(grsShared.mRecordset);
}

// The pointer is reset even when the recordset was already closed or never opened, so afterwards
// the holder is always nothing.
void closeRecordset(std::shared_ptr<jet::Recordset> &recordset)
{
    if (recordset && recordset->isOpen())
        recordset->Close();
    recordset.reset();
}

void closeSharedRecordset()
{
    grsShared.close();
}

// Releases the shared recordset, then the database, then the workspace, the reverse of the order
// DAOOpenConnection creates them in.
void resetGlobals()
{
    grsShared.reset();
    gdbMain.reset();
    gwsMain.reset();
    gstrDbPath.clear();
    gudtSettings = udtSettings{};
    gudtAppInfo = udtAppInfo{};
    gstrEnabledColor.clear();
    gstrVersion.clear();
    gstrHelpFile.clear();
    resetDebugLogRunFlag();
}

} // namespace core
