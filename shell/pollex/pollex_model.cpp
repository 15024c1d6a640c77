/*
 * Turns cloud dataset rows into question, choice and answer records, and prepares what the
 * answering form shows and sends. Rows are read by column name through the text, number and whole
 * helpers, so a missing or null column gives an empty string or 0. rowsOf walks a dataset from its
 * first record to eof and rewinds it afterwards. Numbers kept as text go through InvariantNumber,
 * which reads them with the C locale. Answer rows leave as ordered JSON from AnswersJSON, which
 * WriteAnswersFile saves under the name AnswersFileName builds; before a send,
 * AddUnansweredSavedAsDeleted adds saved rows missing from the run as deletions.
 */
#include "shell/pollex/pollex_model.h"

#include "platform/dataset.h"
#include "platform/field.h"
#include "services/base_files.h"
#include "services/lang_texts.h"

#include <QDir>
#include <QLocale>

#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>

namespace shell::pollex {

namespace {

// A missing column and a null field both give an empty QString, so callers never have to tell the
// two apart.
QString text(platform::DataSet &dataSet, const char *column)
{
    const platform::Field *field = dataSet.findField(QLatin1String(column));
    return field && !field->isNull() ? field->asString() : QString();
}

// A missing or null column reads as 0. A text column holding "3.75" goes through InvariantNumber
// and gives 3.75, whatever the user's locale.
double number(platform::DataSet &dataSet, const char *column)
{
    const platform::Field *field = dataSet.findField(QLatin1String(column));
    if (!field || field->isNull())
        return 0;
    // Numeric columns hold the number itself; a text column holds what the
    // cloud wrote, read the same way in every locale.
    if (platform::isRealType(field->type()) || platform::isWholeNumberType(field->type()))
        return field->asFloat();
    return InvariantNumber(field->asString());
}

// std::lround rounds half away from zero: 2.5 gives 3 and -2.5 gives -3. Text that is not a number
// reads as 0.
int whole(platform::DataSet &dataSet, const char *column)
{
    return int(std::lround(number(dataSet, column)));
}

// readRow is called once per record while the cursor sits on that record, so it reads the current
// row through the helpers above. An inactive dataset gives an empty vector and the cursor is not
// moved.
template <class Row>
std::vector<Row> rowsOf(platform::DataSet &dataSet, const std::function<Row()> &readRow)
{
    std::vector<Row> rows;
    if (!dataSet.active())
        return rows;
    dataSet.first();
    while (!dataSet.eof()) {
        rows.push_back(readRow());
        dataSet.next();
    }
    // Rewinding leaves the cursor on the first record, so the next reader of the same dataset
    // starts from the top again.
    dataSet.first();
    return rows;
}

} // namespace

std::vector<TPollexQuestion> QuestionsFromDataSet(platform::DataSet &dataSet)
{
    return rowsOf<TPollexQuestion>(dataSet, [&dataSet] {
        TPollexQuestion q;
        q.Question_GUID = text(dataSet, "Question_GUID");
        q.Question_Type = whole(dataSet, "Question_Type");
        // Trimmed so that a value made only of blanks counts as empty, which is what isMatrix
        // tests for a top-level question.
        q.Question_Matrix_GUID = text(dataSet, "Question_Matrix_GUID").trimmed();
        q.Question_Description = text(dataSet, "Question_Description");
        q.Question_SyntaxStyleID = whole(dataSet, "Question_SyntaxStyleID");
        q.Question_Image = text(dataSet, "Question_Image");
        q.Question_Required = whole(dataSet, "Question_Required");
        q.Question_RightChoice_ID = whole(dataSet, "Question_RightChoice_ID");
        return q;
    });
}

std::vector<TPollexChoice> ChoicesFromDataSet(platform::DataSet &dataSet)
{
    return rowsOf<TPollexChoice>(dataSet, [&dataSet] {
        TPollexChoice c;
        c.Choice_GUID = text(dataSet, "Choice_GUID");
        c.Choice_Question_GUID = text(dataSet, "Choice_Question_GUID");
        c.Choice_Name = text(dataSet, "Choice_Name");
        c.Choice_Description = text(dataSet, "Choice_Description");
        c.Choice_Type = whole(dataSet, "Choice_Type");
        c.Choice_ID = whole(dataSet, "Choice_ID");
        return c;
    });
}

TPollexAnswers AnswersFromDataSet(platform::DataSet &dataSet)
{
    return rowsOf<TPollexAnswer>(dataSet, [&dataSet] {
        TPollexAnswer a;
        // Read as a number and turned back into text, so a stored numeric 0 and a text "0" both
        // come out as "0". A missing column also gives "0".
        a.Rec_Deleted = QString::number(whole(dataSet, "Rec_Deleted"));
        a.Answer_GUID = text(dataSet, "Answer_GUID");
        a.Answer_Question_GUID = text(dataSet, "Answer_Question_GUID");
        a.Answer_Choice_GUID = text(dataSet, "Answer_Choice_GUID");
        a.Answer_Thread_GUID = text(dataSet, "Answer_Thread_GUID");
        a.Answer_Value_Text = text(dataSet, "Answer_Value_Text");
        a.Answer_Value_Str = text(dataSet, "Answer_Value_Str");
        a.Answer_Value_Integer = text(dataSet, "Answer_Value_Integer");
        a.Answer_Value_Float = number(dataSet, "Answer_Value_Float");
        // Keeps only the first ten characters, the date part: "2024-02-03 00:00:00" becomes
        // "2024-02-03".
        a.Answer_Value_Date = text(dataSet, "Answer_Value_Date").left(10);
        return a;
    });
}

// A comma becomes the decimal mark only when the text has no dot, so "1,5" reads as 1.5 and
// "1,000" reads as 1.
double InvariantNumber(const QString &text)
{
    QString trimmed = text.trimmed();
    if (!trimmed.contains(u'.'))
        trimmed.replace(u',', u'.');
    bool ok = false;
    const double value = QLocale::c().toDouble(trimmed, &ok);
    // Unparsable text, and any infinite or NaN result, come out as 0.
    return ok && std::isfinite(value) ? value : 0;
}

QString PreparedText(const QString &stored, bool isDescription)
{
    // This marker hides every "||" while PickLangText runs, so the picker sees only the single bar
    // between the two languages. With "a || b|c || d" the English pick works on "a -~- b|c -~- d",
    // gets "a -~- b", and the marker is then turned back into "a || b".
    static const QString kBarsStandIn = QStringLiteral("-~-");
    QString text = stored;
    if (isDescription) {
        // Only descriptions lose their escapes. A "\t" becomes one blank, not a tab character.
        text.replace(QLatin1String("\\n"), QStringLiteral("\n"));
        text.replace(QLatin1String("\\t"), QStringLiteral(" "));
        text.replace(QLatin1String("\\r"), QStringLiteral("\r"));
    }
    text.replace(QLatin1String("||"), kBarsStandIn, Qt::CaseInsensitive);
    text = services::PickLangText(text);
    text.replace(kBarsStandIn, QLatin1String("||"), Qt::CaseInsensitive);
    return text;
}

// Required 2 replaces the type caption altogether. Any type other than 0 and 1 gets the fill-in
// caption. Required 1 appends the picked word, so type 0 in English gives "Tick one of the
// options. (Required)".
QString QuestionTypeCaption(int questionType, int required)
{
    if (required == 2)
        return services::PickLangText(
            QStringLiteral("Choosing The Right One Is Required|Doğru Olanı Seçmek Zorunlu"));
    QString caption;
    switch (questionType) {
    case 0:
        caption = QStringLiteral("Tick one of the options|Seçeneklerden birini işaretleyiniz");
        break;
    case 1:
        caption = QStringLiteral("Tick the appropriate options|Uygun olan seçenekleri işaretleyiniz");
        break;
    default:
        caption = QStringLiteral("Please fill in the blank field|Lütfen boş alanı doldurunuz");
        break;
    }
    caption = services::PickLangText(caption);
    if (required == 1)
        caption += QStringLiteral(". (") + services::PickLangText(QStringLiteral("Required|Zorunlu")) + u')';
    return caption;
}

// 4 questions, 3 matrix rows and 1 matrix give 4 + 3 - 1 = 6. With no rows the matrices stay
// counted as questions, so (2, 0, 1) gives 2.
int TotalQuestionCount(int questionCount, int subQuestionCount, int matrixCount)
{
    return questionCount + (subQuestionCount > 0 ? subQuestionCount - matrixCount : 0);
}

TMatrixGeometry MatrixGeometry(int rows, int columns)
{
    TMatrixGeometry geometry;
    // With no rows or no columns, the geometry keeps its default size and both percent lists stay
    // empty.
    if (rows < 1 || columns < 1)
        return geometry;
    // Each choice column is 80 wide and the label column 200; there is one 100-high band per row
    // plus the header. So 3 rows of 4 choices give 520 by 400.
    geometry.size = QSizeF(80.0 * columns + 200, (rows + 1) * 100.0);
    // The label share is taken against (columns + 1) * 80 + 200. For 4 columns that is 20000 /
    // 600, about 33.33 %, and each choice column then gets (100 - 33.33) / 5, about 13.33 %.
    const double first = 200.0 * 100 / ((columns + 1) * 80.0 + 200);
    geometry.columnPercents.push_back(first);
    for (int c = 0; c < columns; ++c)
        geometry.columnPercents.push_back((100 - first) / (columns + 1));
    // The header band plus one band per row, in equal shares: 3 rows give four bands of 25 %.
    for (int r = 0; r <= rows; ++r)
        geometry.rowPercents.push_back(100.0 / (rows + 1));
    return geometry;
}

QString AnswersJSON(const TPollexAnswers &answers)
{
    // ordered_json keeps insertion order, so the keys are written in the order they are assigned
    // below.
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    const auto s = [](const QString &value) { return value.toStdString(); };
    for (const TPollexAnswer &a : answers) {
        nlohmann::ordered_json row;
        row["Rec_Deleted"] = s(a.Rec_Deleted);
        row["Answer_GUID"] = s(a.Answer_GUID);
        row["Answer_Question_GUID"] = s(a.Answer_Question_GUID);
        row["Answer_Choice_GUID"] = s(a.Answer_Choice_GUID);
        row["Answer_Thread_GUID"] = s(a.Answer_Thread_GUID);
        row["Answer_Value_Text"] = s(a.Answer_Value_Text);
        row["Answer_Value_Str"] = s(a.Answer_Value_Str);
        row["Answer_Value_Integer"] = s(a.Answer_Value_Integer);
        // The float is the only member written as a JSON number; every other member is written as
        // a string.
        row["Answer_Value_Float"] = a.Answer_Value_Float;
        row["Answer_Value_Date"] = s(a.Answer_Value_Date);
        rows.push_back(std::move(row));
    }
    // The indent is four spaces and non-ASCII text is written as it is; invalid UTF-8 bytes are
    // replaced with U+FFFD rather than throwing.
    return QString::fromStdString(rows.dump(4, ' ', false, nlohmann::ordered_json::error_handler_t::replace));
}

// Characters outside ASCII letters, digits, braces and "-" are dropped, not replaced.
// "../../etc/passwd" gives "Pollex_etcpasswd.answ", and an empty GUID gives "Pollex_.answ".
QString AnswersFileName(const QString &threadGUID)
{
    QString safe;
    for (const QChar c : threadGUID)
        if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'{' ||
            c == u'}' || c == u'-')
            safe += c;
    return QStringLiteral("Pollex_") + safe + QStringLiteral(".answ");
}

void WriteAnswersFile(const QString &filesPath, const QString &threadGUID, const TPollexAnswers &answers)
{
    services::SaveTextToFile(QDir(filesPath).filePath(AnswersFileName(threadGUID)), AnswersJSON(answers));
}

// The GUIDs already in the run are collected first. Each saved row whose GUID is absent is
// appended as a copy marked Rec_Deleted "1".
void AddUnansweredSavedAsDeleted(TPollexAnswers &run, const TPollexAnswers &saved, bool resetDate)
{
    QStringList inRun;
    for (const TPollexAnswer &a : run)
        inRun << a.Answer_GUID;
    for (const TPollexAnswer &a : saved) {
        if (inRun.contains(a.Answer_GUID))
            continue;
        TPollexAnswer deletion = a;
        deletion.Rec_Deleted = QStringLiteral("1");
        if (resetDate)
            deletion.Answer_Value_Date = QStringLiteral("2023-01-01");
        run.push_back(deletion);
        // Recording the GUID keeps a duplicated saved GUID from being added twice. Because the
        // appended rows keep their GUIDs, a second call with the same saved list adds nothing.
        inRun << a.Answer_GUID;
    }
}

} // namespace shell::pollex
