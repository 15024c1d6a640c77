// The answering form's texts, counts, matrix geometry, answer rows and the
// answers file, apart from its screen.

#include "shell/pollex/pollex_model.h"

#include "rtl/format_settings.h"
#include "services/json_query.h"
#include "services/lang_texts.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using namespace shell::pollex;

// Each row sets the UI language and checks the shown text. Together the rows cover the language
// pick, "||" surviving on either half, and escapes being converted only for descriptions.
TEST(PollexTexts, DescriptionsLoseTheirEscapesAndKeepDoubleBars)
{
    const struct {
        const char *language;
        QString stored;
        bool description;
        QString shown;
    } rows[] = {
        {"en", QStringLiteral("Colour?|Renk?"), true, QStringLiteral("Colour?")},
        {"tr", QStringLiteral("Colour?|Renk?"), true, QStringLiteral("Renk?")},
        {"en", QStringLiteral("a || b|c || d"), true, QStringLiteral("a || b")},
        {"tr", QStringLiteral("a || b|c || d"), true, QStringLiteral("c || d")},
        {"en", QStringLiteral("x || y"), false, QStringLiteral("x || y")},
        {"en", QStringLiteral("one\\ntwo\\tthree\\r"), true, QStringLiteral("one\ntwo three\r")},
        // Choice names keep their escapes as typed.
        {"en", QStringLiteral("one\\ntwo"), false, QStringLiteral("one\\ntwo")},
    };
    for (const auto &row : rows) {
        // Declared inside the loop, so each row's language is in place before PreparedText runs.
        services::ScopedUILanguage language{QString::fromLatin1(row.language)};
        EXPECT_EQ(PreparedText(row.stored, row.description), row.shown) << qPrintable(row.stored);
    }
}

// Type 7 checks that any type other than 0 and 1 falls to the fill-in caption. Required 2 with
// type 1 checks that the requirement wins over the type.
TEST(PollexTexts, TheQuestionCaptionFollowsTypeAndRequirement)
{
    services::ScopedUILanguage english{QStringLiteral("en")};
    const struct {
        int type;
        int required;
        QString caption;
    } rows[] = {
        {0, 0, QStringLiteral("Tick one of the options")},
        {1, 0, QStringLiteral("Tick the appropriate options")},
        {2, 0, QStringLiteral("Please fill in the blank field")},
        {7, 0, QStringLiteral("Please fill in the blank field")},
        {0, 1, QStringLiteral("Tick one of the options. (Required)")},
        {2, 1, QStringLiteral("Please fill in the blank field. (Required)")},
        {1, 2, QStringLiteral("Choosing The Right One Is Required")},
    };
    for (const auto &row : rows)
        EXPECT_EQ(QuestionTypeCaption(row.type, row.required), row.caption) << row.type << "/" << row.required;
    // In Turkish both the caption and the required word are picked, giving the "(Zorunlu)" suffix.
    services::ScopedUILanguage turkish{QStringLiteral("tr")};
    EXPECT_EQ(QuestionTypeCaption(0, 1), QStringLiteral("Seçeneklerden birini işaretleyiniz. (Zorunlu)"));
}

TEST(PollexCounts, EachMatrixCountsAsItsRows)
{
    // questions, rows of all matrices, matrices -> total
    EXPECT_EQ(TotalQuestionCount(4, 3, 1), 6);
    EXPECT_EQ(TotalQuestionCount(4, 0, 0), 4);
    // 3 questions plus 5 rows less 2 matrices: 3 + 5 - 2 = 6.
    EXPECT_EQ(TotalQuestionCount(3, 5, 2), 6);
    // A matrix without rows still counts as its own question.
    EXPECT_EQ(TotalQuestionCount(2, 0, 1), 2);
}

TEST(PollexMatrix, ThreeRowsOfFourChoicesMakeA520By400Grid)
{
    // Expected values: 4 * 80 + 200 = 520 wide and (3 + 1) * 100 = 400 high. There are five column
    // shares, the label column first, and four row shares of 25 % each.
    const TMatrixGeometry g = MatrixGeometry(3, 4);
    EXPECT_EQ(g.size, QSizeF(520, 400));
    ASSERT_EQ(g.columnPercents.size(), 5u);
    const double first = 200.0 * 100 / (5 * 80 + 200);
    EXPECT_DOUBLE_EQ(g.columnPercents[0], first);
    for (std::size_t c = 1; c < 5; ++c)
        EXPECT_DOUBLE_EQ(g.columnPercents[c], (100 - first) / 5);
    ASSERT_EQ(g.rowPercents.size(), 4u);
    for (const double percent : g.rowPercents)
        EXPECT_DOUBLE_EQ(percent, 25);
    // Zero rows or zero columns leave the lists empty.
    EXPECT_TRUE(MatrixGeometry(0, 4).columnPercents.empty());
    EXPECT_TRUE(MatrixGeometry(3, 0).rowPercents.empty());
}

TEST(PollexAnswersFile, TheNameKeepsOnlyGuidCharacters)
{
    const struct {
        QString thread;
        QString file;
    } rows[] = {
        {QStringLiteral("{A1B2-c3}"), QStringLiteral("Pollex_{A1B2-c3}.answ")},
        {QStringLiteral("../../etc/passwd"), QStringLiteral("Pollex_etcpasswd.answ")},
        {QStringLiteral("a\\b:c d\u00e7"), QStringLiteral("Pollex_abcd.answ")},
        {QString(), QStringLiteral("Pollex_.answ")},
    };
    for (const auto &row : rows)
        EXPECT_EQ(AnswersFileName(row.thread), row.file) << qPrintable(row.thread);
}

// Question, thread and date are fixed, so the tests vary only the GUID, the choice and the number.
TPollexAnswer answer(const QString &guid, const QString &choice, double number = 0)
{
    TPollexAnswer a;
    a.Answer_GUID = guid;
    a.Answer_Question_GUID = QStringLiteral("Q1");
    a.Answer_Choice_GUID = choice;
    a.Answer_Thread_GUID = QStringLiteral("T1");
    a.Answer_Value_Float = number;
    a.Answer_Value_Date = QStringLiteral("2024-05-06");
    return a;
}

TEST(PollexAnswersFile, RowsAreIndentedJsonInColumnOrderWithCrLfLines)
{
    TPollexAnswer typed = answer(QString(), QStringLiteral("C1"), 2.5);
    // Quotes and text shaped like another member check that escaping keeps the typed value inside
    // Answer_Value_Str, with Rec_Deleted still "0".
    typed.Answer_Value_Str = QStringLiteral("say \"hi\"\",\"Rec_Deleted\":\"1");
    const QString json = AnswersJSON({typed});
    // Parsed as ordered_json so that items() lists the keys in the order they appear in the text,
    // which lets the column order be compared.
    const auto parsed = nlohmann::ordered_json::parse(json.toStdString());
    ASSERT_EQ(parsed.size(), 1u);
    std::vector<std::string> columns;
    for (const auto &[name, value] : parsed[0].items())
        columns.push_back(name);
    EXPECT_EQ(columns, (std::vector<std::string>{"Rec_Deleted", "Answer_GUID", "Answer_Question_GUID",
                                                  "Answer_Choice_GUID", "Answer_Thread_GUID", "Answer_Value_Text",
                                                  "Answer_Value_Str", "Answer_Value_Integer", "Answer_Value_Float",
                                                  "Answer_Value_Date"}));
    // Typed text stays inside its member.
    EXPECT_EQ(parsed[0]["Rec_Deleted"], "0");
    EXPECT_EQ(parsed[0]["Answer_Value_Str"], typed.Answer_Value_Str.toStdString());
    EXPECT_EQ(parsed[0]["Answer_Value_Float"], 2.5);
    // Members of a row object inside the array sit at two levels of four spaces, hence eight
    // blanks.
    EXPECT_TRUE(json.contains(QStringLiteral("\n        \"Rec_Deleted\": \"0\"")));

    QTemporaryDir dir;
    // The ".." and "/" of the thread are dropped, so the file lands directly in the temporary
    // folder as Pollex_T1.answ.
    WriteAnswersFile(dir.path(), QStringLiteral("../T1"), {typed});
    QFile file(dir.filePath(QStringLiteral("Pollex_T1.answ")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString written = QString::fromUtf8(file.readAll());
    // The file must equal the JSON with each LF turned into CR LF, plus one trailing CR LF.
    EXPECT_EQ(written, QString(json).replace(u'\n', QStringLiteral("\r\n")) + QStringLiteral("\r\n"));
}

TEST(PollexNumbers, SavedNumbersReadTheSameInEveryLocale)
{
    const rtl::FormatSettings previous = rtl::defaultFormatSettings();
    // Turkish format settings become the default for the reads below, so a locale-dependent parse
    // would give different numbers.
    rtl::setDefaultFormatSettings(rtl::turkishFormatSettings());
    const struct {
        QString text;
        double value;
    } rows[] = {{QStringLiteral("1.5"), 1.5},     {QStringLiteral("1,5"), 1.5},  {QStringLiteral(" -2.25 "), -2.25},
                {QStringLiteral("1000"), 1000}, {QStringLiteral("abc"), 0},   {QString(), 0}};
    for (const auto &row : rows)
        EXPECT_DOUBLE_EQ(InvariantNumber(row.text), row.value) << qPrintable(row.text);

    // The float is stored as text, "3.75". The second row lacks most columns, which must read as
    // empty or 0.
    services::TMvJSONQuery saved;
    saved.SetJSONList({QStringLiteral(R"([{"Rec_Deleted":0,"Answer_GUID":"A1","Answer_Question_GUID":"Q1",)"
                                      R"("Answer_Choice_GUID":"C1","Answer_Value_Float":"3.75",)"
                                      R"("Answer_Value_Date":"2024-02-03 00:00:00"},)"
                                      R"({"Answer_GUID":"A2","Answer_Value_Float":"0.5"}])")});
    const TPollexAnswers answers = AnswersFromDataSet(saved);
    // Restored before the assertions, because a failing ASSERT returns from the test and would
    // skip a later restore.
    rtl::setDefaultFormatSettings(previous);
    ASSERT_EQ(answers.size(), 2u);
    EXPECT_DOUBLE_EQ(answers[0].Answer_Value_Float, 3.75);
    // The time part is cut off by the ten-character limit.
    EXPECT_EQ(answers[0].Answer_Value_Date, QStringLiteral("2024-02-03"));
    EXPECT_EQ(answers[0].Rec_Deleted, QStringLiteral("0"));
    EXPECT_DOUBLE_EQ(answers[1].Answer_Value_Float, 0.5);
}

TEST(PollexSend, SavedAnswersLeftOutOfTheRunAreSentAsDeletions)
{
    // S1 and S2 are the saved rows. Each case lists which of them must come back as deletions and
    // the date they must carry.
    const TPollexAnswers saved{answer(QStringLiteral("S1"), QStringLiteral("C1"), 1.5),
                               answer(QStringLiteral("S2"), QStringLiteral("C2"))};
    const struct {
        const char *name;
        TPollexAnswers run;
        bool resetDate;
        QStringList deleted;
        QString date;
    } rows[] = {
        {"nothing kept", {}, true, {QStringLiteral("S1"), QStringLiteral("S2")}, QStringLiteral("2023-01-01")},
        {"one kept", {answer(QStringLiteral("S2"), QStringLiteral("C2"))}, true, {QStringLiteral("S1")},
         QStringLiteral("2023-01-01")},
        {"quick button keeps dates", {answer(QString(), QStringLiteral("C3"))}, false,
         {QStringLiteral("S1"), QStringLiteral("S2")}, QStringLiteral("2024-05-06")},
        {"all kept",
         {answer(QStringLiteral("S1"), QStringLiteral("C1")), answer(QStringLiteral("S2"), QStringLiteral("C2"))},
         true,
         {},
         QString()},
    };
    for (const auto &row : rows) {
        TPollexAnswers run = row.run;
        // The "quick button keeps dates" case has a run row with an empty GUID, so both saved rows
        // are added and keep the helper's date 2024-05-06.
        AddUnansweredSavedAsDeleted(run, saved, row.resetDate);
        QStringList deleted;
        for (const auto &a : run)
            if (a.Rec_Deleted == QLatin1String("1")) {
                deleted << a.Answer_GUID;
                // Every row marked deleted must carry the case's date: the reset date when
                // resetDate is set, the saved one otherwise.
                EXPECT_EQ(a.Answer_Value_Date, row.date) << row.name;
            }
        EXPECT_EQ(deleted, row.deleted) << row.name;
        // Sending again after a failure adds nothing twice.
        const std::size_t size = run.size();
        // A second call on the grown run must leave its size unchanged.
        AddUnansweredSavedAsDeleted(run, saved, row.resetDate);
        EXPECT_EQ(run.size(), size) << row.name;
    }
}

} // namespace
