/*
 * Shows the program's message boxes through the platform message-box service, each titled with the
 * product name. Each hands back the button pressed, either as the runtime's button number (Yes 6,
 * No 7, Cancel 2) or as a bool for yes/no questions. Every box runs inside a core::Procedure; a
 * result starts at 0 or false and keeps that value when the box fails. msgNoDbConnection is the
 * only one that acts on its own answer.
 */
#include "modMsg.h"

#include "ErrorProtocol.h"
#include "Globals.h"

#include "platform/services/Services.h"

using namespace platform::mb;

namespace {

// style is the sum of a button set and an icon, such as vbYesNo + vbQuestion; the return value is
// the button pressed.
int ask(const QString &prompt, int style)
{
    return platform::services().messageBox->show(prompt, style, core::kProductName);
}

} // namespace

std::int16_t msgExitingApp()
{
    // The only box with the Silent variant; when it fails, result stays at 0.
    core::Procedure p(QStringLiteral("modMsg.msgExitingApp"), core::ErrorVariant::Silent);
    std::int16_t result = 0;
    p([&] {
        result = static_cast<std::int16_t>(
            ask(QStringLiteral("Exiting ") + core::kProductName, vbYesNo + vbQuestion));
    });
    return result;
}

std::int16_t msgNoDbConnection()
{
    core::Procedure p(QStringLiteral("msgNoDbConnection"));
    std::int16_t result = 0;
    p([&] {
        result = static_cast<std::int16_t>(ask(
            core::kProductName +
                QStringLiteral(" is unable to find the database or you have an invalid "
                               "connection.\r\nWould you like to search for the database?"),
            vbYesNo + vbQuestion));
    });
    p([&] {
        // On No a second box says the program is ending, and the program ends with code 0; on Yes,
        // 6 goes back to the caller.
        if (result == No) {
            ask(core::kProductName + QStringLiteral(" is ending"), vbOKOnly + vbInformation);
            platform::services().program->end(0);
        }
    });
    return result;
}

bool msgDelete(const QString &argName)
{
    core::Procedure p(QStringLiteral("modMsg.msgDelete"));
    bool result = false;
    p([&] {
        // True only for Yes; No, or a box that failed, gives false.
        result = ask(QStringLiteral("Deleting -- ") + argName, vbYesNo + vbExclamation) == Yes;
    });
    return result;
}

std::int16_t msgSaveChangedRecord()
{
    core::Procedure p(QStringLiteral("modMsg.msgSaveChangedRecord"));
    std::int16_t result = 0;
    p([&] {
        // Three buttons, so the result is Yes, No or Cancel, or 0 when the box failed.
        result = static_cast<std::int16_t>(
            ask(QStringLiteral("The data you have been working with has been changed. Would you "
                               "like to Save your changes before proceeding?"),
                vbYesNoCancel + vbQuestion));
    });
    return result;
}

bool msgAddNewEvent(const QString &argEventName)
{
    core::Procedure p(QStringLiteral("modMsg.msgAddNewEvent"));
    bool result = false;
    p([&] {
        // The \r\n in the text breaks the question onto a second line in the box.
        result = ask(argEventName +
                         QStringLiteral(" is not currently listed as an Event.\r\n Would you like "
                                        "to add it to ") +
                         core::kProductName + QStringLiteral(" as an Event?"),
                     vbYesNo + vbQuestion) == Yes;
    });
    return result;
}

vb::Variant msgEnterEventName()
{
    core::Procedure p(QStringLiteral("modMsg.msgEnterEventName"));
    p([&] {
        ask(QStringLiteral("Please enter an Event before continuing."), vbOKOnly + vbInformation);
    });
    // An Empty Variant whatever happens in the box; the box only informs.
    return vb::Variant();
}

void msgDatabaseNotWritable(const QString &argReason)
{
    core::Procedure p(QStringLiteral("modMsg.msgDatabaseNotWritable"));
    // OK only, with an exclamation icon; argReason is shown between the two fixed parts of the
    // text.
    p([&] {
        ask(core::kProductName + QStringLiteral(" is unable to write to the database: ") +
                argReason +
                QStringLiteral("\r\nYour changes cannot be saved, and the days until stored in "
                               "the database may be out of date. The days until shown are "
                               "counted for today."),
            vbOKOnly + vbExclamation);
    });
}
