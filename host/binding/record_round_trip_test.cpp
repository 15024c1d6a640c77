// A record read from the stand-in cloud, shown in a record form, edited in
// one field, posted and read again, under English, Turkish and a short date
// with month names: the fields the user did not touch come back as they
// were (an empty date stays empty, a date keeps its time), and a changed
// date travels in the cloud's own form whatever the locale.
#include "host/app/mrv_app.h"
#include "host/binding/form_binding.h"
#include "host/binding/testsupport/binding_fixtures.h"
#include "host/binding/testsupport/project_standin.h"
#include "host/controls/skin/skin_edit.h"
#include "rtl/date_time.h"
#include "services/base_text.h"
#include "services/cloud/cloud_procedures.h"
#include "services/json_query.h"
#include "toolkit/controls/date_time_edit.h"

#include <QFile>
#include <QTextStream>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using bindingtest::add;
using host::controls::TSkinFMXDateEdit;
using host::controls::TSkinFMXEdit;

constexpr int kTasks = 4;

struct LocaleCase {
    const char *name;  // as in the oracle table
    rtl::FormatSettings settings;
};

void PrintTo(const LocaleCase &c, std::ostream *os) { *os << c.name; }

std::vector<LocaleCase> localeCases()
{
    return {{"en", rtl::englishFormatSettings()},
            {"tr", rtl::turkishFormatSettings()},
            {"month-names", bindingtest::monthNameFormatSettings()}};
}

class RecordRoundTrip : public bindingtest::ProjectStandInTest, public ::testing::WithParamInterface<LocaleCase> {
protected:
    // The task as the cloud holds it now.
    std::unique_ptr<services::TMvJSONQuery> reopen()
    {
        auto row = services::CloudListOfRecords(kTasks, guid, QString());
        EXPECT_TRUE(row && row->GetFound());
        return row;
    }

    // What the detail form does on "save": controls into the row, dates
    // normalised, the row sent.
    void save(services::TMvJSONQuery &row)
    {
        row.edit();
        host::FormControlsToDataSet(form, row);
        row.Post(true);
        ASSERT_TRUE(services::CloudInsertUpdateRecord(kTasks, row.GetJSONString()));
    }

    toolkit::TComponent form;
    QString guid;
};

TEST_P(RecordRoundTrip, UntouchedDatesComeBackAsTheyWereAndChangedOnesInTheCloudsForm)
{
    bindingtest::ScopedFormatSettings locale(GetParam().settings);
    ASSERT_TRUE(signIn());
    ASSERT_TRUE(services::CloudInsertUpdateRecord(
        kTasks, QStringLiteral(R"({"Task_Code":"T-1","Task_Name":"Call","Task_DateCreated":"2024-03-05 14:30:00",)"
                               R"("Task_DateDue":null,"Task_DateCompleted":""})")));
    guid = host::MrvApp()->fLastResultGUID;

    auto &name = add<TSkinFMXEdit>(form, QStringLiteral("Task_Name"));
    add<TSkinFMXDateEdit>(form, QStringLiteral("Task_DateCreated"));
    auto &due = add<TSkinFMXDateEdit>(form, QStringLiteral("Task_DateDue"));
    add<toolkit::TDateEdit>(form, QStringLiteral("Task_DateCompleted"));

    // Twice: a record saved once must open and save again.
    for (const char *newName : {"Call back", "Call again"}) {
        auto row = reopen();
        ASSERT_TRUE(row);
        host::DataSetToFormControls(form, *row);
        name.SetText(QString::fromUtf8(newName));
        save(*row);

        auto stored = reopen();
        ASSERT_TRUE(stored);
        ASSERT_NO_THROW(host::DataSetToFormControls(form, *stored));
        EXPECT_EQ(stored->fieldByName(QStringLiteral("Task_Name")).asString().toStdString(), newName);
        EXPECT_TRUE(stored->fieldByName(QStringLiteral("Task_DateDue")).isNull())
            << stored->fieldByName(QStringLiteral("Task_DateDue")).asString().toStdString();
        EXPECT_FALSE(stored->fieldByName(QStringLiteral("Task_DateCompleted")).isNull());
        EXPECT_EQ(stored->fieldByName(QStringLiteral("Task_DateCompleted")).asString().toStdString(), "");
        EXPECT_EQ(stored->fieldByName(QStringLiteral("Task_DateCreated")).asString().toStdString(),
                  "2024-03-05 14:30:00");
    }

    // A date the user picks travels in the cloud's form under every locale.
    auto row = reopen();
    ASSERT_TRUE(row);
    host::DataSetToFormControls(form, *row);
    due.SetDate(rtl::EncodeDate(2025, 1, 2));
    save(*row);
    auto stored = reopen();
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->fieldByName(QStringLiteral("Task_DateDue")).asString().toStdString(), "2025-01-02 00:00:00");
    host::DataSetToFormControls(form, *stored);
    EXPECT_EQ(due.Date(), rtl::EncodeDate(2025, 1, 2));
}

INSTANTIATE_TEST_SUITE_P(Locales, RecordRoundTrip, ::testing::ValuesIn(localeCases()),
                         [](const auto &info) {
                             std::string name = info.param.name;
                             std::replace(name.begin(), name.end(), '-', '_');
                             return name;
                         });

// Why dates may not travel as locale text: the oracle's rows show which
// texts DateTimeToStr writes and that a short date with month names does
// not read back.
TEST(LocaleDateText, OurRunTimeLibraryAgreesWithTheOracle)
{
    QFile file(QStringLiteral(MORVANE_TEST_DATA "/binding/testdata/locale_dates.tsv"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QTextStream in(&file);
    in.setEncoding(QStringConverter::Utf8);
    const std::vector<LocaleCase> locales = localeCases();
    int rows = 0;
    while (!in.atEnd()) {
        const QStringList cells = in.readLine().split(u'\t');
        ASSERT_EQ(cells.size(), 4);
        const auto locale = std::find_if(locales.begin(), locales.end(), [&](const LocaleCase &c) {
            return cells[0] == QLatin1String(c.name);
        });
        ASSERT_NE(locale, locales.end()) << cells[0].toStdString();
        const rtl::FormatSettings &settings = locale->settings;
        const rtl::DateTime value = services::SQLTextToDateTime(cells[1]);
        EXPECT_EQ(rtl::DateTimeToStr(value, settings).toStdString(), cells[2].toStdString());
        rtl::DateTime back = 0;
        const QString read = rtl::TryStrToDateTime(cells[2], back, settings)
            ? services::DateTimeToSQLText(back)
            : QStringLiteral("!");
        EXPECT_EQ(read.toStdString(), cells[3].toStdString()) << cells[2].toStdString();
        ++rows;
    }
    EXPECT_EQ(rows, 12);
}

} // namespace
