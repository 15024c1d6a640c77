#pragma once
// What the answering form works on, apart from its screen: the Pollex's
// questions and choices as the cloud lists them, the answer rows of a run,
// the texts shown for them, the question count, the matrix geometry, and the
// answers file.

#include <QSizeF>
#include <QString>
#include <QStringList>

#include <vector>

namespace platform {
class DataSet;
}

namespace shell::pollex {

struct TPollexQuestion {
    QString Question_GUID;
    int Question_Type = 0;
    QString Question_Matrix_GUID;
    QString Question_Description;
    int Question_SyntaxStyleID = 0;
    QString Question_Image;
    int Question_Required = 0;
    int Question_RightChoice_ID = 0;

    // Types 3 and 4 without a matrix GUID are shown as a matrix whose rows
    // are the questions naming this one as their matrix.
    bool isMatrix() const
    {
        return Question_Matrix_GUID.isEmpty() && (Question_Type == 3 || Question_Type == 4);
    }
};

struct TPollexChoice {
    QString Choice_GUID;
    QString Choice_Question_GUID;
    QString Choice_Name;
    QString Choice_Description;
    int Choice_Type = 0;
    int Choice_ID = 0;
};

// One answer row, in the column order of the run's dataset and of the post.
struct TPollexAnswer {
    QString Rec_Deleted = QStringLiteral("0");
    QString Answer_GUID;
    QString Answer_Question_GUID;
    QString Answer_Choice_GUID;
    QString Answer_Thread_GUID;
    QString Answer_Value_Text;
    QString Answer_Value_Str;
    QString Answer_Value_Integer;
    double Answer_Value_Float = 0;
    QString Answer_Value_Date;
};
using TPollexAnswers = std::vector<TPollexAnswer>;

// Rows of cloud datasets, read by column name; a missing column reads as
// empty or 0.
std::vector<TPollexQuestion> QuestionsFromDataSet(platform::DataSet &dataSet);
std::vector<TPollexChoice> ChoicesFromDataSet(platform::DataSet &dataSet);
TPollexAnswers AnswersFromDataSet(platform::DataSet &dataSet);

// A number the cloud or a stored row holds, as a JSON number or a text with
// "." (or, when there is no ".", ",") as the decimal mark, whatever the
// user's locale; 0 when it is not a number.
double InvariantNumber(const QString &text);

// Question and choice texts as shown: for descriptions the escapes "\n",
// "\t", "\r" become a line feed, a blank and a carriage return; then the
// bilingual half is picked, a literal "||" surviving the pick.
QString PreparedText(const QString &stored, bool isDescription);

// The caption of LblQuestion_Type for a plain question (picked).
QString QuestionTypeCaption(int questionType, int required);

// Each matrix counts as its rows: the top-level questions, plus the rows
// less the matrices when rows exist.
int TotalQuestionCount(int questionCount, int subQuestionCount, int matrixCount);

// The matrix grid: its size and the shares (percent) of its columns and
// rows; the first column holds the row labels.
struct TMatrixGeometry {
    QSizeF size;
    std::vector<double> columnPercents;
    std::vector<double> rowPercents;
};
TMatrixGeometry MatrixGeometry(int rows, int columns);

// The run's rows as the indented JSON array that is posted and written to
// the answers file.
QString AnswersJSON(const TPollexAnswers &answers);

// The file name of a run: "Pollex_" + the thread GUID + ".answ", the GUID
// reduced to letters, digits, braces and "-" so that it stays a plain name
// inside the files folder.
QString AnswersFileName(const QString &threadGUID);
// Writes the run's JSON to the files folder (CR LF lines), replacing the
// file.
void WriteAnswersFile(const QString &filesPath, const QString &threadGUID, const TPollexAnswers &answers);

// Before a send: each saved answer whose GUID is not among the run's rows
// joins the run as a deletion (Rec_Deleted "1"). With `resetDate` its date
// becomes "2023-01-01" (the send button), else it stays (the quick button).
void AddUnansweredSavedAsDeleted(TPollexAnswers &run, const TPollexAnswers &saved, bool resetDate);

} // namespace shell::pollex
