#pragma once
// TFrmPollexAnswers: a member answers a Pollex (a survey or an exam) one
// question, or one matrix of questions, at a time. The run's answers are
// kept in memory and, after every page, in the answers file of the thread;
// earlier answers of the thread come from the cloud and show ticked; the
// send posts the run in a pool task and marks the thread completed.
//
// The quick button's Tag is the run's state: -1 not started, 1 and above
// the current question, -2 at the last question, -3 sent.

#include "shell/pollex/pollex_model.h"
#include "shell/typed_entries.h"
#include "toolkit/forms/form.h"

#include <QPointer>
#include <QSize>

#include <functional>
#include <map>
#include <memory>

namespace host {
class TFrameMorvaneSuccessful;
class TFrameMorvaneFailed;
namespace controls {
class TMvProButton;
}
} // namespace host

namespace toolkit {
class TCheckBox;
class TControl;
class TGridPanelLayout;
class TImage;
class TLabel;
class TLayout;
class TMemo;
class TRectangle;
class TVertScrollBox;
} // namespace toolkit

namespace shell {

inline constexpr QSize kPollexFormMinimum{360, 420};

class TFrmPollexAnswers final : public toolkit::TForm {
    Q_OBJECT
    Q_CLASSINFO("ScriptName", "TFrmPollexAnswers")

public:
    explicit TFrmPollexAnswers(toolkit::TComponent *AOwner);
    ~TFrmPollexAnswers() override;

    enum TLayoutKind { lkStart = 0, lkBody = 1, lkFinish = 2, lkMatrix = 3 };

    // ---- parts: the fixed frame is the form text frm_pollex_answers.form
    // beside this file, its parts found by name once it is read; the choice
    // rows and the matrix cells are made from the survey's data.
    toolkit::TLayout *LytTopBar = nullptr;
    host::controls::TMvProButton *BtnGoBack = nullptr;
    host::controls::TMvProButton *BtnStartPollex = nullptr;
    toolkit::TLabel *LblRecordCount = nullptr;
    toolkit::TLayout *LytStartSurvey = nullptr;
    toolkit::TLabel *LblSurveyName = nullptr;
    toolkit::TLabel *LblSurveyLimit = nullptr;
    host::controls::TMvProButton *BtnStartSurvey = nullptr;
    toolkit::TLayout *LytSurveyBody = nullptr;
    toolkit::TLabel *LblQuestion_Type = nullptr;
    toolkit::TRectangle *PnlBrowse = nullptr;
    toolkit::TLabel *LblBrowse = nullptr;
    toolkit::TRectangle *PnlQuestionDescription = nullptr;
    toolkit::TLabel *Question_Description = nullptr;
    toolkit::TMemo *SyntaxMemo = nullptr;
    toolkit::TImage *RecQuestion_Image = nullptr;
    toolkit::TLayout *PnlQuestion = nullptr;
    toolkit::TVertScrollBox *VertSCThreadFields = nullptr;
    host::controls::TMvProButton *BtnPrior = nullptr;
    host::controls::TMvProButton *BtnNext = nullptr;
    toolkit::TLayout *LytGridBody = nullptr;
    toolkit::TGridPanelLayout *GridPanelSurvey = nullptr;
    host::controls::TMvProButton *BtnGridPrior = nullptr;
    host::controls::TMvProButton *BtnGridNext = nullptr;
    toolkit::TLayout *LytFinishSurvey = nullptr;
    toolkit::TLabel *LblEndOfSurvey = nullptr;
    host::controls::TMvProButton *BtnSendSurvey = nullptr;
    host::controls::TMvProButton *BtnPrevious = nullptr;
    QPointer<host::TFrameMorvaneSuccessful> PollexAnswerSuccessScreen;
    QPointer<host::TFrameMorvaneFailed> PollexAnswerFailedScreen;

    // ---- state
    int pollexLimit = -1;
    int pollexRecordCount = 0;
    bool pollexLock = false;
    bool stopGoBack = false;
    int TotalQuestionCount = 0;
    int SurveyGridCount = 0;
    int ActiveQuestionIndex = 0;
    QString BackFormSelectedFilter;
    QString BackFormGUIDFiledValue;
    QPointer<toolkit::TForm> BackForm;
    QString OnCompletedScript;
    QString OnCompleteErrorScript;
    QString OnHideScript;
    // Presses the calling list's refresh after a successful post.
    std::function<void()> RefreshBackForm;

    // The thread and Pollex this run answers (from the selected records).
    QString PollexGUID;
    QString PollexName;
    QString ThreadGUID;
    QString ThreadCode;
    QString ThreadName;

    // ---- data
    std::vector<pollex::TPollexQuestion> Questions;
    std::vector<pollex::TPollexQuestion> GridSubQuestions;
    std::vector<pollex::TPollexChoice> QuestionChoices;
    pollex::TPollexAnswers SavedAnswers;
    bool SavedAnswersLoaded = false;
    pollex::TPollexAnswers QuestionAnswers;
    // The current question in Questions (-1 before the first).
    int CurrentQuestion = -1;

    // ---- steps (the seven published ones are open to hook scripts)
    void SetFormTheme();
    // Reads the Pollex record's limit and lock options.
    void SetupPollexOptions();
    void LoadSavedAnswers();
    Q_INVOKABLE void NewAnswersDataset();
    // The path of the calling list; the panel is 10 higher than the text.
    void SetBrowseText(const QString &text);
    void ShowLayout(TLayoutKind kind);
    TLayoutKind ShownLayout() const { return shown_; }
    // Tab follows the shown page's controls; the keyboard goes to its first
    // field (or its Start or Send button).
    void keyboardToPage();
    Q_INVOKABLE void DisplayQuestion(const QString &WhichQ);
    Q_INVOKABLE void CommonCheckBoxClick();
    // False (with a message) when an entry of a ticked choice cannot be
    // stored.
    Q_INVOKABLE bool InsertUpdateAnswer();
    Q_INVOKABLE void InsertUpdateAnswerGrid();
    Q_INVOKABLE void DoPollexPost(const QString &AnswJSonStr);
    Q_INVOKABLE void PostCurrentAnswerToCloud() {}

    // ---- handlers: the form text binds its events to these by name
    Q_INVOKABLE void BtnGoBackClick(QObject *Sender = nullptr);
    Q_INVOKABLE void BtnStartSurveyClick(QObject *Sender = nullptr);
    Q_INVOKABLE void BtnStartPollexClick(QObject *Sender = nullptr);
    Q_INVOKABLE void BtnNextClick(QObject *Sender = nullptr);
    Q_INVOKABLE void BtnPriorClick(QObject *Sender = nullptr);
    Q_INVOKABLE void BtnGridNextClick(QObject *Sender = nullptr);
    Q_INVOKABLE void BtnGridPriorClick(QObject *Sender = nullptr);
    Q_INVOKABLE void BtnSendSurveyClick(QObject *Sender = nullptr);
    Q_INVOKABLE void BtnPreviousClick(QObject *Sender = nullptr);
    Q_INVOKABLE void FormHide(QObject *Sender = nullptr);
    // Escape closes what lies over the page, else it goes back as the back
    // button does.
    Q_INVOKABLE void FormKeyDown(QObject *Sender, quint16 &Key, QChar &KeyChar, toolkit::TShiftState Shift);
    // The window's close, like the back button, asks before answers given
    // and not sent are lost.
    Q_INVOKABLE void FormCloseQuery(QObject *Sender, bool &CanClose);
    // Answers ticked or typed on this run's pages (not the ones restored
    // from the cloud) and not sent yet.
    bool HoldsTypedEntries() const;

    // A choice row of the plain page: its control and its entry field.
    struct TChoiceRow {
        QPointer<toolkit::TCheckBox> control;
        QPointer<toolkit::TControl> entry;
        int choiceType = 0;
        int choiceID = 0;
    };
    const std::vector<TChoiceRow> &ChoiceRows() const { return choiceRows_; }
    // The matrix cell of row r (0-based) and choice column n (1-based).
    toolkit::TCheckBox *MatrixCell(int row, int column) const;
    toolkit::TLabel *MatrixRowLabel(int row) const;
    int MatrixRowCount() const { return int(matrixRows_.size()); }

private:
    void findParts();
    void setCaptions();
    void setCounter();
    // The quick button at the last question: "End", Tag -2.
    void markLastQuestion();
    bool loadQuestions();
    const pollex::TPollexQuestion *current() const;
    std::vector<const pollex::TPollexChoice *> choicesOf(const QString &questionGUID) const;
    const pollex::TPollexAnswer *findAnswer(const QString &questionGUID, const QString &choiceGUID,
                                            bool withSaved) const;
    // The plain page's rows (frm_pollex_answers_rows.cpp).
    void addChoiceRow(const pollex::TPollexChoice &choice, int questionType, bool goingBack);
    toolkit::TCheckBox *makeChoiceControl(toolkit::TLayout &row, const QString &n,
                                          const pollex::TPollexChoice &choice, int questionType);
    // The field the choice's type asks for, showing the found answer.
    toolkit::TControl *makeEntryField(toolkit::TLayout &row, const QString &n, const pollex::TPollexChoice &choice,
                                      const pollex::TPollexAnswer *answer, int rowIndex);
    toolkit::TControl *makeMemoEntry(toolkit::TLayout &row, const QString &n, const pollex::TPollexAnswer *answer,
                                     int rowIndex);
    toolkit::TControl *makeEditEntry(toolkit::TLayout &row, const QString &n, int choiceType,
                                     const pollex::TPollexAnswer *answer, int rowIndex);
    toolkit::TControl *makeDateEntry(toolkit::TLayout &row, const QString &n, const pollex::TPollexAnswer *answer,
                                     int rowIndex);
    // The matrix page (frm_pollex_answers_matrix.cpp).
    void displayMatrix(const pollex::TPollexQuestion &matrix, bool goingBack);
    void clearMatrix();
    void setMatrixBands(const pollex::TMatrixGeometry &geometry);
    void placeInMatrix(toolkit::TControl *control, int column, int row);
    toolkit::TLabel *addMatrixLabel(const QString &name);
    void addMatrixHeader(const pollex::TPollexQuestion &matrix,
                         const std::vector<const pollex::TPollexChoice *> &header);
    // Row r (1-based) of sub-question `sub`, its cells under the header's
    // columns.
    void addMatrixRow(int r, const pollex::TPollexQuestion &sub, int questionType, int headerColumns,
                      bool goingBack);
    toolkit::TCheckBox *makeMatrixCell(int r, int n, int questionType, const pollex::TPollexChoice &choice);
    void entryChanged(int rowIndex);
    bool checkPage();
    bool checkMatrix();
    void writeAnswersFile();
    void storeAndSend(bool fromQuickButton);
    // Before a send: every answer of the run goes out under a key, and after
    // a failed send the saved answers are read again (frm_pollex_answers_cloud.cpp).
    void prepareAnswersForSending();
    void postSucceeded();
    void postFailed();
    void hideAfterPost();
    // A page is left: what the user changed on it belongs to the run.
    void notePageAnswers();
    // A page is shown as built: nothing changed on it yet.
    void rememberPage();
    // Whether the form may go: answers not sent are lost only when the user
    // says so.
    bool mayLeaveAnswers();

    TLayoutKind shown_ = lkStart;
    bool postInFlight_ = false;
    // A send failed: the cloud may hold part of what it sent.
    bool sendFailed_ = false;
    // The keys made for the run's new answers, by question and choice
    // ("QUESTION;CHOICE", upper case): an answer sent again keeps its key.
    std::map<QString, QString> answerKeys_;
    TTypedEntries pageEntries_;
    // A page is being built: its controls come and go.
    bool buildingPage_ = false;
    bool runAnswered_ = false;
    bool answersSent_ = false;
    // The theme's main colour: the border of the entry fields.
    quint32 themeColor_ = 0;
    int choiceRowCounter_ = -1;
    std::vector<TChoiceRow> choiceRows_;
    std::vector<QPointer<toolkit::TLayout>> choiceLayouts_;
    struct TMatrixRow {
        QString questionGUID;
        int required = 0;
        QPointer<toolkit::TLabel> label;
        std::vector<QPointer<toolkit::TCheckBox>> cells;
        std::vector<QString> choiceGUIDs;
    };
    std::vector<TMatrixRow> matrixRows_;
    std::vector<QPointer<toolkit::TControl>> matrixParts_;
};

} // namespace shell
