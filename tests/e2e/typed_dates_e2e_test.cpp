// The real program on a virtual X display: a date and a time typed into the editor as a user
// types them, separators included, are stored exactly, under an American and a German desktop
// locale. The program takes its pictures from the locale's name with the toolkit's own locale
// data, so the machine needs no compiled locale for it. Skipped where Xvfb or xdotool is missing.

#include "ProgramOnDisplay.h"

#include "platform/vb/Conversions.h"
#include "platform/vb/RuntimeError.h"

#include <QDateTime>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace {

const QString kEditor = QStringLiteral("^Editor$");
const QString kName = QStringLiteral("Typed");

struct TypedCase
{
    const char *locale; // LC_ALL and LANG
    const char *date;   // as typed into the date
    const char *time;   // as typed into the time
    const char *storedDate;
    const char *storedTime;
};

void PrintTo(const TypedCase &c, std::ostream *os)
{
    *os << c.locale << ": " << c.date << ", " << c.time;
}

std::string text(const vb::Variant &value)
{
    const vb::Date d = vb::CDate(value);
    return QDateTime(d.date(), d.time())
        .toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))
        .toStdString();
}

class TypedDatesE2ETest : public kxe2e::ProgramOnDisplayTest,
                          public ::testing::WithParamInterface<TypedCase>
{
protected:
    void SetUp() override
    {
        ProgramOnDisplayTest::SetUp();
        if (IsSkipped() || HasFatalFailure())
            return;
        const QString locale = QString::fromLatin1(GetParam().locale);
        mEnv.insert(QStringLiteral("LC_ALL"), locale);
        mEnv.insert(QStringLiteral("LANG"), locale);
        mEnv.insert(QStringLiteral("TZ"), QStringLiteral("UTC"));
        // A default time with its seconds at 0 and in the morning: the parts not typed.
        execute({QStringLiteral(
            "UPDATE Settings SET Settings_DefaultDisplayTime = '1899-12-30 09:00:00'")});
    }

    // The stored entry's column, read beside the running program (which may hold the file for
    // a moment: error 3008); nothing until the row is there.
    std::optional<vb::Variant> stored(const char *column)
    {
        try {
            const vb::Variant v =
                value(QStringLiteral("SELECT %1 FROM Dazez WHERE Dazez_Name = '%2'")
                          .arg(QLatin1String(column), kName));
            if (v.isEmpty() || v.isNull())
                return std::nullopt;
            return v;
        } catch (const vb::RuntimeError &) {
            return std::nullopt;
        }
    }

    void keys(const QString &window, const QStringList &keys)
    {
        ASSERT_TRUE(type(window, QStringList{"--delay", "60"} + keys));
    }

    void typeText(const QString &window, const QString &typed)
    {
        ASSERT_TRUE(focus(window));
        xdotool({"type", "--delay", "60", typed});
    }
};

TEST_P(TypedDatesE2ETest, ADateAndTimeTypedWithSeparatorsAreStoredExactly)
{
    const TypedCase &c = GetParam();
    const QString window = startProgram();
    ASSERT_FALSE(window.isEmpty()) << "the main window did not show";

    ASSERT_TRUE(menu(window, "alt+f", {"n"})) << "the File menu did not take New";
    QString editor;
    waitUntil([&] {
        const QStringList found = shown(kEditor);
        editor = found.isEmpty() ? QString() : found.first();
        return !editor.isEmpty();
    });
    ASSERT_FALSE(editor.isEmpty()) << "File > New did not open the editor";

    // The name, then Tab, Tab to the date, Tab, Tab to the time, each typed as it reads.
    typeText(editor, kName);
    keys(editor, {"Tab", "Tab"});
    typeText(editor, QString::fromLatin1(c.date));
    keys(editor, {"Tab", "Tab"});
    typeText(editor, QString::fromLatin1(c.time));

    ASSERT_TRUE(menu(editor, "alt+f", {"s"})) << "the File menu did not take Save";
    std::optional<vb::Variant> date;
    waitUntil([&] { return (date = stored("Dazez_Date")).has_value(); });
    ASSERT_TRUE(date.has_value()) << "nothing was saved";
    EXPECT_EQ(text(*date), c.storedDate);
    std::optional<vb::Variant> time;
    ASSERT_TRUE(waitUntil([&] { return (time = stored("Dazez_Time")).has_value(); }));
    EXPECT_EQ(text(*time).substr(11), c.storedTime);
    std::optional<vb::Variant> notes;
    ASSERT_TRUE(waitUntil([&] { return (notes = stored("Dazez_Notes")).has_value(); }));
    EXPECT_EQ(vb::CStr(*notes).toStdString(), "") << "the time went on into the notes";
}

INSTANTIATE_TEST_SUITE_P(Desktops, TypedDatesE2ETest,
                         ::testing::Values(TypedCase{"en_US.UTF-8", "1/5/1990", "2:59",
                                                     "1990-01-05 00:00:00", "02:59:00"},
                                           TypedCase{"de_DE.UTF-8", "24.12.1990", "14:05",
                                                     "1990-12-24 00:00:00", "14:05:00"}),
                         [](const ::testing::TestParamInfo<TypedCase> &info) {
                             return std::string(info.param.locale).substr(0, 5);
                         });

} // namespace
