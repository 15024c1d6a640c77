/*
 * Runs one answering session of a Pollex, one page at a time. loadQuestions fills Questions,
 * GridSubQuestions and QuestionChoices. DisplayQuestion moves CurrentQuestion and rebuilds either
 * the plain page of choice rows or the matrix. The Next, Prior and quick-button handlers check the
 * page, turn its ticks into QuestionAnswers, rewrite the thread's answers file and step
 * ActiveQuestionIndex and the quick button's Tag together; storeAndSend then posts the run.
 * buildingPage_, pageEntries_ and runAnswered_ together track whether typed answers would be lost
 * on leaving.
 */
#include "shell/pollex/frm_pollex_answers.h"
#include "host/forms/screen_form_text.h"

#include "host/controls/skin/picture_source.h"
#include "host/controls/styled/pro_controls.h"
#include "rtl/conversions.h"
#include "rtl/exception.h"
#include "services/base_dialogs.h"
#include "services/lang_texts.h"
#include "shell/loading/theme_style.h"
#include "shell/tab_chain.h"
#include "shell/pollex/pollex_cloud.h"
#include "shell/window_placement.h"
#include "toolkit/controls/check_box.h"
#include "toolkit/controls/date_time_edit.h"
#include "toolkit/controls/edit.h"
#include "toolkit/controls/grid_panel_layout.h"
#include "toolkit/controls/image.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/layout.h"
#include "toolkit/controls/memo.h"
#include "toolkit/controls/scroll_box.h"
#include "toolkit/controls/shapes.h"
#include "toolkit/streaming/form_parts.h"

#include <QFontMetricsF>

#include <cmath>
#include <cstdio>

namespace shell {

namespace {

using services::PickLangText;

// Choice controls carry "CHOICE;ANSWER" in their TagString: "A;B" gives "A" here and "B" below;
// with no semicolon this returns the whole text and afterSemicolon returns an empty string.
QString beforeSemicolon(const QString &text) { return text.section(u';', 0, 0); }
QString afterSemicolon(const QString &text) { return text.section(u';', 1); }

// A row whose check box is already gone counts as unticked, so a torn-down page never throws here.
bool isChecked(const QPointer<toolkit::TCheckBox> &box) { return box && box->IsChecked(); }

} // namespace

// The form text must be read before findParts, which looks its controls up by name; the two meta
// objects let the reader create those two control classes.
TFrmPollexAnswers::TFrmPollexAnswers(toolkit::TComponent *AOwner) : TForm(AOwner)
{
    host::ReadScreenFormText(this, QStringLiteral(":/shell/pollex/frm_pollex_answers.form"),
                             {&host::controls::TMvProButton::staticMetaObject,
                              &toolkit::TGridPanelLayout::staticMetaObject});
    findParts();
    themeColor_ = kDefaultThemeColor;
    // The top bar, the question with its type and path, two choice rows and
    // the back and next buttons; the matrix scrolls.
    KeepMinimumClientSize(*this, kPollexFormMinimum);
    // Creation.
    BtnStartPollex->SetCaption(PickLangText(QStringLiteral("Start|Başla")));
    // A limit of -1 hides the "count / limit" text, which ShowLayout writes only for limits of 1
    // and above.
    pollexLimit = -1;
    pollexRecordCount = 0;
    pollexLock = false;
    stopGoBack = false;
}

TFrmPollexAnswers::~TFrmPollexAnswers() = default;

// Each name must match a control in the form text; the pointers stay valid for the form's life,
// since only the choice rows and matrix cells are rebuilt.
void TFrmPollexAnswers::findParts()
{
    using host::controls::TMvProButton;
    using toolkit::FormPart;
    LytTopBar = FormPart<toolkit::TLayout>(this, QStringLiteral("LytTopBar"));
    BtnGoBack = FormPart<TMvProButton>(this, QStringLiteral("BtnGoBack"));
    BtnStartPollex = FormPart<TMvProButton>(this, QStringLiteral("BtnStartPollex"));
    LblRecordCount = FormPart<toolkit::TLabel>(this, QStringLiteral("LblRecordCount"));
    LytStartSurvey = FormPart<toolkit::TLayout>(this, QStringLiteral("LytStartSurvey"));
    LblSurveyName = FormPart<toolkit::TLabel>(this, QStringLiteral("LblSurveyName"));
    LblSurveyLimit = FormPart<toolkit::TLabel>(this, QStringLiteral("LblSurveyLimit"));
    BtnStartSurvey = FormPart<TMvProButton>(this, QStringLiteral("BtnStartSurvey"));
    LytSurveyBody = FormPart<toolkit::TLayout>(this, QStringLiteral("LytSurveyBody"));
    LblQuestion_Type = FormPart<toolkit::TLabel>(this, QStringLiteral("LblQuestion_Type"));
    PnlBrowse = FormPart<toolkit::TRectangle>(this, QStringLiteral("PnlBrowse"));
    LblBrowse = FormPart<toolkit::TLabel>(this, QStringLiteral("LblBrowse"));
    PnlQuestionDescription = FormPart<toolkit::TRectangle>(this, QStringLiteral("PnlQuestionDescription"));
    Question_Description = FormPart<toolkit::TLabel>(this, QStringLiteral("Question_Description"));
    SyntaxMemo = FormPart<toolkit::TMemo>(this, QStringLiteral("SyntaxMemo"));
    RecQuestion_Image = FormPart<toolkit::TImage>(this, QStringLiteral("RecQuestion_Image"));
    PnlQuestion = FormPart<toolkit::TLayout>(this, QStringLiteral("PnlQuestion"));
    VertSCThreadFields = FormPart<toolkit::TVertScrollBox>(this, QStringLiteral("VertSCThreadFields"));
    BtnPrior = FormPart<TMvProButton>(this, QStringLiteral("BtnPrior"));
    BtnNext = FormPart<TMvProButton>(this, QStringLiteral("BtnNext"));
    LytGridBody = FormPart<toolkit::TLayout>(this, QStringLiteral("LytGridBody"));
    GridPanelSurvey = FormPart<toolkit::TGridPanelLayout>(this, QStringLiteral("GridPanelSurvey"));
    BtnGridPrior = FormPart<TMvProButton>(this, QStringLiteral("BtnGridPrior"));
    BtnGridNext = FormPart<TMvProButton>(this, QStringLiteral("BtnGridNext"));
    LytFinishSurvey = FormPart<toolkit::TLayout>(this, QStringLiteral("LytFinishSurvey"));
    LblEndOfSurvey = FormPart<toolkit::TLabel>(this, QStringLiteral("LblEndOfSurvey"));
    BtnSendSurvey = FormPart<TMvProButton>(this, QStringLiteral("BtnSendSurvey"));
    BtnPrevious = FormPart<TMvProButton>(this, QStringLiteral("BtnPrevious"));
}

// Key 27 is Escape. OfferDialogKey gets it first so an open overlay closes before the form goes
// back; Key is then zeroed so no other handler acts on it.
void TFrmPollexAnswers::FormKeyDown(QObject *, quint16 &Key, QChar &, toolkit::TShiftState)
{
    if (Key != 27 || !Visible())
        return;
    if (!OfferDialogKey(Key))
        BtnGoBackClick();
    Key = 0;
}

void TFrmPollexAnswers::FormCloseQuery(QObject *, bool &CanClose) { CanClose = mayLeaveAnswers(); }

// While a page is being built its controls change by code, not by the user, so nothing is counted
// then; once set, runAnswered_ stays true until mayLeaveAnswers clears it.
void TFrmPollexAnswers::notePageAnswers()
{
    if (!buildingPage_ && pageEntries_.Changed(*this))
        runAnswered_ = true;
}

// Takes the snapshot that later Changed calls compare against.
void TFrmPollexAnswers::rememberPage()
{
    if (!buildingPage_)
        pageEntries_.Remember(*this);
}

// After a send nothing counts as unsent. Otherwise either an earlier page of the run was changed,
// or the current page differs from its snapshot.
bool TFrmPollexAnswers::HoldsTypedEntries() const
{
    return !answersSent_ && (runAnswered_ || (!buildingPage_ && pageEntries_.Changed(*this)));
}

// When the user agrees to discard, the flag is cleared and the page re-snapshotted, so a second
// leave right after does not ask again.
bool TFrmPollexAnswers::mayLeaveAnswers()
{
    if (!Visible() || !HoldsTypedEntries())
        return true;
    if (!MayDiscardTypedEntries())
        return false;
    runAnswered_ = false;
    rememberPage();
    return true;
}

// ---- opening --------------------------------------------------------------------------------------------

void TFrmPollexAnswers::SetFormTheme()
{
    // apply is used on the style LoadThemeStyle returns and is also handed to LoadThemeStyle
    // itself.
    const auto apply = [this](TMvThemeStyle &theme) {
        themeColor_ = theme.mvThemeMainColor;
        // Without a theme bitmap the form keeps its own fill; the colours below still change.
        if (!theme.mvThemeBitmap.isNull()) {
            Fill()->Bitmap()->Bitmap()->setImage(theme.mvThemeBitmap);
            Fill()->Bitmap()->SetWrapMode(toolkit::TWrapMode::TileStretch);
            Fill()->SetKind(toolkit::TBrushKind::Bitmap);
        }
        // The five filled buttons take the theme colour; Next and grid Next only recolour their
        // caption text.
        for (auto *b : {BtnStartSurvey, BtnPrior, BtnGridPrior, BtnPrevious, BtnSendSurvey})
            SetThemeButtonColour(*b, theme.mvThemeMainColor);
        for (auto *b : {BtnNext, BtnGridNext})
            b->SelfOwnMaterial()->DrawCaptionParam()->SetFontColor(theme.mvThemeMainColor);
    };
    try {
        apply(LoadThemeStyle(mvSurvey, this, apply));
    } catch (const rtl::Exception &error) {
        // A malformed colour in the project's parameters: the form keeps its
        // own look.
        std::fprintf(stderr, "morvane: the survey theme is not used: %s\n", qPrintable(error.message()));
    }
}

// Wraps the text at the client width less 32, but never narrower than 100, inside a box tall
// enough never to clip. A 400-wide client gives 368; text that wraps to three 16-pixel lines gives
// a label 48 high and a panel 58 high.
void TFrmPollexAnswers::SetBrowseText(const QString &text)
{
    LblBrowse->SetText(text);
    const QFontMetricsF metrics(LblBrowse->effectiveFont());
    const double width = std::max(100.0, double(ClientWidth()) - 32);
    const QRectF textRect = metrics.boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap, text);
    LblBrowse->SetHeight(float(std::ceil(textRect.height())));
    PnlBrowse->SetHeight(LblBrowse->Height() + 10);
}

// Only the run's answers are dropped; SavedAnswers from the cloud stay.
void TFrmPollexAnswers::NewAnswersDataset() { QuestionAnswers.clear(); }

// notePageAnswers runs first, while the page being left is still built, so its changes are counted
// before it is hidden.
void TFrmPollexAnswers::ShowLayout(TLayoutKind kind)
{
    notePageAnswers();
    for (auto *layout : {LytStartSurvey, LytSurveyBody, LytFinishSurvey, LytGridBody})
        layout->SetVisible(false);
    shown_ = kind;
    switch (kind) {
    case lkStart:
        LytStartSurvey->SetVisible(true);
        break;
    case lkBody:
        LytSurveyBody->SetVisible(true);
        break;
    case lkFinish:
        LytFinishSurvey->SetVisible(true);
        break;
    case lkMatrix:
        LytGridBody->SetVisible(true);
        break;
    }
    setCaptions();
    if (kind == lkStart) {
        LblSurveyName->SetText(PollexName);
        // With 3 records and a limit of 10 this shows "3 / 10".
        LblSurveyLimit->SetText(pollexLimit >= 1
                                    ? QString::number(pollexRecordCount) + QStringLiteral(" / ") +
                                          QString::number(pollexLimit)
                                    : QString());
    }
    // Focus and the snapshot come last, after the page and its captions are final.
    keyboardToPage();
    rememberPage();
}

// Plain and matrix pages get no button here, so focus goes to their first field.
void TFrmPollexAnswers::keyboardToPage()
{
    ChainTabsInReadingOrder(*this);
    // A page without fields offers its own button first: Start or Send.
    toolkit::TControl *pageButton = shown_ == lkStart    ? static_cast<toolkit::TControl *>(BtnStartSurvey)
                                    : shown_ == lkFinish ? static_cast<toolkit::TControl *>(BtnSendSurvey)
                                                         : nullptr;
    FocusFirstField(*this, pageButton);
}

// Each text holds its alternatives separated by '|', and PickLangText picks the one shown. The
// texts are set again on every page change.
void TFrmPollexAnswers::setCaptions()
{
    const QString back = PickLangText(QStringLiteral("< Back|< Geri"));
    const QString next = PickLangText(QStringLiteral("Next >|Sonraki >"));
    BtnStartSurvey->SetCaption(PickLangText(QStringLiteral("Start|Başla")));
    LblEndOfSurvey->SetText(PickLangText(QStringLiteral("Completed | Tamamlandı")));
    BtnPrevious->SetCaption(back);
    BtnPrior->SetCaption(back);
    BtnGridPrior->SetCaption(back);
    BtnSendSurvey->SetCaption(PickLangText(QStringLiteral("Send|Gönder")));
    BtnNext->SetCaption(next);
    BtnGridNext->SetCaption(next);
}

// Tag -2 makes the next quick-button press send the run instead of advancing.
void TFrmPollexAnswers::markLastQuestion()
{
    BtnStartPollex->SetCaption(PickLangText(QStringLiteral("End|Son")));
    BtnStartPollex->SetTag(-2);
}

// Question 3 of 12 shows "3/12".
void TFrmPollexAnswers::setCounter()
{
    LblRecordCount->SetText(QString::number(ActiveQuestionIndex) + u'/' + QString::number(TotalQuestionCount));
}

// ---- starting -------------------------------------------------------------------------------------------

bool TFrmPollexAnswers::loadQuestions()
{
    // The same Pollex is read twice: plain questions (false) and matrix sub-questions (true).
    // SurveyGridCount counts the matrix questions among the plain list.
    Questions = pollex::LoadQuestions(PollexGUID, false);
    GridSubQuestions = pollex::LoadQuestions(PollexGUID, true);
    QuestionChoices = pollex::LoadChoices(PollexGUID);
    SurveyGridCount = 0;
    for (const auto &q : Questions)
        if (q.isMatrix())
            ++SurveyGridCount;
    // The lists are replaced before these checks, so a failed load leaves them as loaded, possibly
    // empty.
    if (Questions.empty()) {
        services::BtMes(PickLangText(QStringLiteral("No ready questions found|Hiç hazır soru bulunamadı")));
        return false;
    }
    if (QuestionChoices.empty()) {
        services::BtMes(PickLangText(QStringLiteral("No survey choices found|Anket seçeneği bulunamadı")));
        return false;
    }
    return true;
}

// The count is zeroed before loading, so a failed load leaves the counter at zero.
void TFrmPollexAnswers::BtnStartSurveyClick(QObject *)
{
    TotalQuestionCount = 0;
    LblRecordCount->SetVisible(true);
    if (!loadQuestions())
        return;
    // The total also counts the matrix sub-questions, so it can differ from Questions.size().
    TotalQuestionCount = pollex::TotalQuestionCount(int(Questions.size()), int(GridSubQuestions.size()),
                                                    SurveyGridCount);
    BtnStartPollex->SetTag(1);
    ActiveQuestionIndex = 1;
    setCounter();
    DisplayQuestion(QStringLiteral("FIRST"));
    // With a single question the first page is also the last, so the quick button offers End at
    // once.
    if (Questions.size() < 2) {
        markLastQuestion();
    } else {
        BtnStartPollex->SetCaption(PickLangText(QStringLiteral("Next|Sonraki")));
    }
}

// ---- showing a question ---------------------------------------------------------------------------------

const pollex::TPollexQuestion *TFrmPollexAnswers::current() const
{
    // Null before the first question (-1) and for any index outside the list.
    return CurrentQuestion >= 0 && CurrentQuestion < int(Questions.size()) ? &Questions[CurrentQuestion] : nullptr;
}

// Keeps QuestionChoices' order and matches GUIDs case-insensitively. The pointers are valid only
// until QuestionChoices is loaded again.
std::vector<const pollex::TPollexChoice *> TFrmPollexAnswers::choicesOf(const QString &questionGUID) const
{
    std::vector<const pollex::TPollexChoice *> found;
    for (const auto &c : QuestionChoices)
        if (c.Choice_Question_GUID.compare(questionGUID, Qt::CaseInsensitive) == 0)
            found.push_back(&c);
    return found;
}

// The run's own answers win over saved ones; rows marked deleted ("1") are skipped, and the first
// match is returned.
const pollex::TPollexAnswer *TFrmPollexAnswers::findAnswer(const QString &questionGUID, const QString &choiceGUID,
                                                           bool withSaved) const
{
    const auto search = [&](const pollex::TPollexAnswers &answers) -> const pollex::TPollexAnswer * {
        for (const auto &a : answers)
            if (a.Rec_Deleted != QLatin1String("1") &&
                a.Answer_Question_GUID.compare(questionGUID, Qt::CaseInsensitive) == 0 &&
                a.Answer_Choice_GUID.compare(choiceGUID, Qt::CaseInsensitive) == 0)
                return &a;
        return nullptr;
    };
    if (const auto *a = search(QuestionAnswers))
        return a;
    return withSaved ? search(SavedAnswers) : nullptr;
}

void TFrmPollexAnswers::DisplayQuestion(const QString &WhichQ)
{
    // Whichever way the page ends up (plain, matrix, none), Tab and the
    // keyboard follow its new controls.
    notePageAnswers();
    // Its destructor runs on every way out below: the early return, the matrix branch and the
    // plain end. So the page is always left with buildingPage_ false, focus set and a fresh
    // snapshot.
    struct KeyboardToPage {
        TFrmPollexAnswers *form;
        ~KeyboardToPage()
        {
            form->buildingPage_ = false;
            form->keyboardToPage();
            form->rememberPage();
        }
    } keyboardToPage{this};
    // Set before ShowLayout, so ShowLayout's own note and snapshot are skipped; the guard above
    // takes the snapshot once the rows exist.
    buildingPage_ = true;
    ShowLayout(lkBody);
    // The old rows are deleted before the new question is chosen; a row already gone gives a null
    // pointer, and deleting null does nothing.
    for (const auto &layout : choiceLayouts_)
        delete layout.data();
    choiceLayouts_.clear();
    choiceRows_.clear();
    choiceRowCounter_ = -1;

    // Case-insensitive; any other word leaves CurrentQuestion where it was. With 5 questions at
    // index 4, NEXT stays at 4; with none, last is -1 and current() returns null.
    const QString which = WhichQ.toUpper();
    const int last = int(Questions.size()) - 1;
    if (which == QLatin1String("FIRST"))
        CurrentQuestion = 0;
    else if (which == QLatin1String("NEXT"))
        CurrentQuestion = std::min(CurrentQuestion + 1, last);
    else if (which == QLatin1String("PRIOR"))
        CurrentQuestion = std::max(CurrentQuestion - 1, 0);
    else if (which == QLatin1String("LAST"))
        CurrentQuestion = last;
    const pollex::TPollexQuestion *q = current();
    if (!q)
        return;
    // Only PRIOR counts as going back; the row and matrix builders receive it.
    const bool goingBack = which == QLatin1String("PRIOR");
    if (q->isMatrix()) {
        displayMatrix(*q, goingBack);
        return;
    }

    const QString description = pollex::PreparedText(q->Question_Description, true);
    Question_Description->SetText(description);
    SyntaxMemo->SetText(description);
    Question_Description->SetTagString(q->Question_GUID);
    const QFontMetricsF metrics(Question_Description->effectiveFont());
    // Sizes the panel from the wrapped text plus one extra line and 20. Three 17-pixel lines give
    // 51 + 17 + 20 = 88, and a syntax style adds 80 for the memo.
    const double width = std::max(100.0, double(ClientWidth()) - 30) - 10;
    const QRectF textRect = metrics.boundingRect(QRectF(0, 0, width, 1e6), Qt::TextWordWrap, description);
    double height = std::round(textRect.height() + metrics.height()) + 20;
    if (q->Question_SyntaxStyleID > 0)
        height += 80;
    PnlQuestionDescription->SetHeight(float(height));

    // Hidden first so the previous question's picture never stays up. Only an image value longer
    // than 10 characters is tried.
    RecQuestion_Image->SetVisible(false);
    if (q->Question_Image.length() > 10) {
        try {
            if (host::controls::LoadLibraryPicture(host::controls::ImageCachePath(), q->Question_Image,
                                                   *RecQuestion_Image->Bitmap()))
                RecQuestion_Image->SetVisible(true);
        } catch (const rtl::Exception &) {
            // A picture that cannot be had leaves the question without one.
        }
    }

    // The label's Tag holds the question type as well as its caption.
    LblQuestion_Type->SetTag(q->Question_Type);
    LblQuestion_Type->SetText(pollex::QuestionTypeCaption(q->Question_Type, q->Question_Required));

    for (const pollex::TPollexChoice *choice : choicesOf(q->Question_GUID))
        addChoiceRow(*choice, q->Question_Type, goingBack);
}

// ---- checking and storing -------------------------------------------------------------------------------

bool TFrmPollexAnswers::checkPage()
{
    // With no current question the page passes. Required 1 needs any tick; required 2 needs the
    // ticked row whose choiceID is the right choice. Any other value passes.
    const pollex::TPollexQuestion *q = current();
    if (!q)
        return true;
    if (q->Question_Required == 1) {
        for (const TChoiceRow &row : choiceRows_)
            if (isChecked(row.control))
                return true;
        services::BtMes(PickLangText(
            QStringLiteral("This is question required to be answered.|Bu sorunun cevaplanması zorunludur")));
        return false;
    }
    if (q->Question_Required == 2) {
        for (const TChoiceRow &row : choiceRows_)
            if (isChecked(row.control) && row.choiceID == q->Question_RightChoice_ID)
                return true;
        services::BtMes(PickLangText(QStringLiteral(
            "This is question required to be Right answered.|Bu sorunun DOĞRU cevaplanması gerekiyor")));
        return false;
    }
    return true;
}

bool TFrmPollexAnswers::checkMatrix()
{
    // A matrix with no rows counts as incomplete and shows the message.
    bool complete = !matrixRows_.empty();
    for (const TMatrixRow &row : matrixRows_) {
        if (row.required == 0)
            continue;
        // Rows with required 0 are skipped; every other row needs at least one ticked cell.
        bool ticked = false;
        for (const auto &cell : row.cells)
            ticked = ticked || isChecked(cell);
        complete = complete && ticked;
    }
    if (!complete)
        services::BtMes(PickLangText(QStringLiteral("There are questions that need to be answered in this "
                                                    "table.|Tabloda cevaplanması zorunlu olan sorular "
                                                    "bulunmaktadır")));
    return complete;
}

void TFrmPollexAnswers::writeAnswersFile()
{
    // The path is read outside the try, so only the write's failure is caught.
    const QString filesPath = pollex::AppFilesPath();
    try {
        pollex::WriteAnswersFile(filesPath, ThreadGUID, QuestionAnswers);
    } catch (const rtl::Exception &error) {
        // The answers stay in the form and are still sent; the user learns
        // that the copy on disk is missing.
        services::BtMes(error.message());
    }
}

// A ticked row becomes one answer: its key and choice come from the TagString. Its value comes
// from the entry: text for type 1, the raw edit text for 2, checked whole or decimal numbers for 3
// and 4, or a date if one is set. Unticked rows give no answer.
bool TFrmPollexAnswers::InsertUpdateAnswer()
{
    const pollex::TPollexQuestion *q = current();
    if (!q || q->isMatrix())
        return true;
    std::vector<pollex::TPollexAnswer> added;
    for (const TChoiceRow &row : choiceRows_) {
        if (!isChecked(row.control))
            continue;
        pollex::TPollexAnswer answer;
        answer.Answer_GUID = afterSemicolon(row.control->TagString());
        answer.Answer_Question_GUID = q->Question_GUID;
        answer.Answer_Choice_GUID = beforeSemicolon(row.control->TagString());
        answer.Answer_Thread_GUID = ThreadGUID;
        // A memo counts only for type 1; other types fall through to the edit and date checks.
        if (auto *memo = qobject_cast<toolkit::TMemo *>(row.entry.data()); memo && row.choiceType == 1) {
            answer.Answer_Value_Text = memo->Text();
        } else if (auto *edit = qobject_cast<toolkit::TEdit *>(row.entry.data())) {
            const QString value = edit->Text().trimmed();
            if (row.choiceType == 2) {
                answer.Answer_Value_Str = edit->Text();
            } else if (row.choiceType == 3) {
                // An empty field passes: type 3 stores the empty text, and type 4 stores 0.
                int whole = 0;
                // Returning false here leaves QuestionAnswers untouched, so the question's earlier
                // answers survive a bad entry.
                if (!value.isEmpty() && !rtl::TryStrToInt(value, whole)) {
                    services::BtMes(QStringLiteral("'%1' is not a valid integer value").arg(value));
                    return false;
                }
                answer.Answer_Value_Integer = value;
            } else if (row.choiceType == 4) {
                double number = 0;
                if (!value.isEmpty() && !rtl::TryStrToFloat(value, number)) {
                    services::BtMes(QStringLiteral("'%1' is not a valid floating point value").arg(value));
                    return false;
                }
                answer.Answer_Value_Float = number;
            }
        } else if (auto *date = qobject_cast<toolkit::TDateEdit *>(row.entry.data()); date && !date->IsEmpty()) {
            answer.Answer_Value_Date = date->Date().toString(QStringLiteral("yyyy-MM-dd"));
        }
        added.push_back(answer);
    }
    // Every earlier answer to this question is replaced, so unticking a choice removes its answer.
    std::erase_if(QuestionAnswers, [q](const pollex::TPollexAnswer &a) {
        return a.Answer_Question_GUID.compare(q->Question_GUID, Qt::CaseInsensitive) == 0;
    });
    QuestionAnswers.insert(QuestionAnswers.end(), added.begin(), added.end());
    writeAnswersFile();
    return true;
}

// Each sub-question's answers are replaced by one answer per ticked cell. choiceGUIDs runs
// parallel to cells, so index n names the cell's choice. Matrix answers carry no key and no value.
void TFrmPollexAnswers::InsertUpdateAnswerGrid()
{
    for (const TMatrixRow &row : matrixRows_) {
        std::erase_if(QuestionAnswers, [&row](const pollex::TPollexAnswer &a) {
            return a.Answer_Question_GUID.compare(row.questionGUID, Qt::CaseInsensitive) == 0;
        });
        for (std::size_t n = 0; n < row.cells.size(); ++n) {
            if (!isChecked(row.cells[n]))
                continue;
            pollex::TPollexAnswer answer;
            answer.Answer_Question_GUID = row.questionGUID;
            answer.Answer_Choice_GUID = row.choiceGUIDs[n];
            answer.Answer_Thread_GUID = ThreadGUID;
            QuestionAnswers.push_back(answer);
        }
    }
    writeAnswersFile();
}

// ---- moving ---------------------------------------------------------------------------------------------

void TFrmPollexAnswers::BtnNextClick(QObject *)
{
    if (!checkPage())
        return;
    // At or past the total the page is not stored here; CurrentQuestion stays on it, and
    // storeAndSend stores it before posting.
    if (ActiveQuestionIndex >= TotalQuestionCount) {
        ActiveQuestionIndex = TotalQuestionCount;
        setCounter();
        ShowLayout(lkFinish);
        return;
    }
    if (!InsertUpdateAnswer())
        return;
    if (CurrentQuestion + 1 >= int(Questions.size())) {
        // The counts promised more than the list holds: nothing is left to
        // show, so the run can only be sent.
        ShowLayout(lkFinish);
        return;
    }
    // The quick button's Tag and ActiveQuestionIndex move together, one per plain question.
    BtnStartPollex->SetTag(BtnStartPollex->Tag() + 1);
    ++ActiveQuestionIndex;
    setCounter();
    DisplayQuestion(QStringLiteral("NEXT"));
    // The last question is decided by the counter here; BtnStartPollexClick decides it by list
    // position.
    if (ActiveQuestionIndex >= TotalQuestionCount)
        markLastQuestion();
}

void TFrmPollexAnswers::BtnGridNextClick(QObject *)
{
    if (!checkMatrix())
        return;
    // Moves on only while the counter is below the total and a question follows; otherwise the
    // matrix is stored and the finish page shown.
    if (ActiveQuestionIndex < TotalQuestionCount && CurrentQuestion + 1 < int(Questions.size())) {
        InsertUpdateAnswerGrid();
        BtnStartPollex->SetTag(BtnStartPollex->Tag() + 1);
        ++ActiveQuestionIndex;
        setCounter();
        ShowLayout(lkBody);
        DisplayQuestion(QStringLiteral("NEXT"));
        if (ActiveQuestionIndex >= TotalQuestionCount)
            markLastQuestion();
        return;
    }
    InsertUpdateAnswerGrid();
    ActiveQuestionIndex = TotalQuestionCount;
    setCounter();
    ShowLayout(lkFinish);
}

// stopGoBack blocks every back move, including back to the start page.
void TFrmPollexAnswers::BtnPriorClick(QObject *)
{
    if (stopGoBack)
        return;
    if (ActiveQuestionIndex > 1 && CurrentQuestion > 0) {
        // The current page is stored before going back, so a bad entry keeps the user on it.
        if (!InsertUpdateAnswer())
            return;
        BtnStartPollex->SetTag(BtnStartPollex->Tag() - 1);
        --ActiveQuestionIndex;
        setCounter();
        DisplayQuestion(QStringLiteral("PRIOR"));
        return;
    }
    ShowLayout(lkStart);
}

void TFrmPollexAnswers::BtnGridPriorClick(QObject *)
{
    if (stopGoBack)
        return;
    if (CurrentQuestion > 0) {
        // The grid's Tag is subtracted from both counters, so index 7 with a grid Tag of 3 becomes
        // 4. The matrix is not checked before it is stored.
        const int rows = int(GridPanelSurvey->Tag());
        BtnStartPollex->SetTag(BtnStartPollex->Tag() - rows);
        ActiveQuestionIndex -= rows;
        InsertUpdateAnswerGrid();
        setCounter();
        DisplayQuestion(QStringLiteral("PRIOR"));
        return;
    }
    ShowLayout(lkStart);
}

// From the finish page back to the kind of page that fits the current question.
void TFrmPollexAnswers::BtnPreviousClick(QObject *)
{
    if (stopGoBack)
        return;
    const pollex::TPollexQuestion *q = current();
    ShowLayout(q && q->isMatrix() ? lkMatrix : lkBody);
}

void TFrmPollexAnswers::BtnStartPollexClick(QObject *)
{
    // Tag -1 loads and shows the first question without refreshing the counter. Tag 0 and above
    // stores the page and advances; -2 sends, and -3 (sent) does nothing.
    const qint64 tag = BtnStartPollex->Tag();
    if (tag == -1) {
        if (!loadQuestions())
            return;
        BtnStartPollex->SetTag(1);
        ActiveQuestionIndex = 1;
        DisplayQuestion(QStringLiteral("FIRST"));
        return;
    }
    if (tag >= 0) {
        const pollex::TPollexQuestion *q = current();
        if (q && q->isMatrix())
            InsertUpdateAnswerGrid();
        else if (!InsertUpdateAnswer())
            return;
        BtnStartPollex->SetTag(BtnStartPollex->Tag() + 1);
        ++ActiveQuestionIndex;
        // This label is built from the button's Tag, not ActiveQuestionIndex.
        LblRecordCount->SetText(QString::number(BtnStartPollex->Tag()) + u'/' + QString::number(TotalQuestionCount));
        DisplayQuestion(QStringLiteral("NEXT"));
        if (CurrentQuestion + 1 >= int(Questions.size()))
            markLastQuestion();
        return;
    }
    if (tag == -2)
        storeAndSend(true);
}

// ---- sending --------------------------------------------------------------------------------------------

void TFrmPollexAnswers::BtnSendSurveyClick(QObject *)
{
    // Refused only with a limit above 1, the count reached, and no saved answers. With limit 5,
    // count 5 and none saved, nothing is sent; with saved answers the send goes on.
    if (pollexLimit > 1 && pollexRecordCount >= pollexLimit && SavedAnswers.empty()) {
        services::BtMes(PickLangText(QStringLiteral("The limit has been reached. You cannot record any more.|"
                                                    "Sınıra ulaşıldı. Daha fazla kayıt yapamazsınız.")));
        return;
    }
    if (pollexLock) {
        services::BtMes(PickLangText(QStringLiteral("The record has been locked.|Kayıt kilitlendi.")));
        return;
    }
    storeAndSend(false);
}

void TFrmPollexAnswers::storeAndSend(bool fromQuickButton)
{
    // A second press while the run is on its way would post its new rows
    // twice.
    if (postInFlight_)
        return;
    const pollex::TPollexQuestion *q = current();
    // A bad entry on the current plain page stops the send before any state changes.
    if (q && !q->isMatrix() && !InsertUpdateAnswer())
        return;
    // Tag -3 and the disabled button stop the quick button from acting again.
    BtnStartPollex->SetTag(-3);
    BtnStartPollex->SetEnabled(false);
    prepareAnswersForSending();
    // The last argument is true for the send button and false for the quick button.
    pollex::AddUnansweredSavedAsDeleted(QuestionAnswers, SavedAnswers, !fromQuickButton);
    const QString json = pollex::AnswersJSON(QuestionAnswers);
    // Trimmed text of 10 characters or fewer is not posted, while the button stays disabled with
    // Tag -3.
    if (json.trimmed().length() > 10)
        DoPollexPost(json);
}

void TFrmPollexAnswers::BtnGoBackClick(QObject *)
{
    if (!mayLeaveAnswers())
        return;
    // The calling form is brought back only if it still exists.
    Hide();
    if (BackForm)
        BackForm->Activate();
}

// OnHideScript runs on every hide, whether by the back button or otherwise.
void TFrmPollexAnswers::FormHide(QObject *) { pollex::RunInActiveScripter(OnHideScript); }

} // namespace shell
