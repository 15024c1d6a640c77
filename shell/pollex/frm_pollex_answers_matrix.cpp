// The answering form's matrix page: a grid with the matrix question in its
// corner, the first row's choices across the top and one row of cells per
// sub-question.

#include "shell/pollex/frm_pollex_answers.h"

#include "host/controls/styled/pro_controls.h"
#include "host/forms/named_part.h"
#include "toolkit/controls/check_box.h"
#include "toolkit/controls/grid_panel_layout.h"
#include "toolkit/controls/label.h"

namespace shell {

namespace {

// Style and Size are first taken out of the control's styled settings, then the bold face and,
// when size is above zero, the point size are set on its own font. The default size of 0 leaves
// the font's size as it is; the corner label passes 14 and the other labels pass nothing.
void makeMatrixTextBold(toolkit::TTextControl *control, float size = 0)
{
    control->SetStyledSettings(control->StyledSettings() & ~toolkit::TStyledSettings(toolkit::TStyledSetting::Style) &
                               ~toolkit::TStyledSettings(toolkit::TStyledSetting::Size));
    control->Font()->SetStyle(toolkit::fsBold);
    if (size > 0)
        control->Font()->SetSize(size);
}

} // namespace

// Rows count from 0 in matrixRows_, columns from 1 as in the grid, whose column 0 holds the row
// labels: MatrixCell(1, 2) is cells[1] of the second row, the cell named "answer12". Anything out
// of range gives nullptr. Cells past the header's width are hidden but are still reached here,
// because each row keeps every cell it made.
toolkit::TCheckBox *TFrmPollexAnswers::MatrixCell(int row, int column) const
{
    if (row < 0 || row >= int(matrixRows_.size()) || column < 1 || column > int(matrixRows_[row].cells.size()))
        return nullptr;
    return matrixRows_[row].cells[column - 1];
}

// Index from 0, as in MatrixCell; an index outside matrixRows_ gives nullptr.
toolkit::TLabel *TFrmPollexAnswers::MatrixRowLabel(int row) const
{
    return row >= 0 && row < int(matrixRows_.size()) ? matrixRows_[row].label.data() : nullptr;
}

// The grid's rows are the sub-questions whose Question_Matrix_GUID matches the matrix
// case-insensitively, in GridSubQuestions order. The header takes the first row's choices, so the
// other rows line up under those captions by position.
void TFrmPollexAnswers::displayMatrix(const pollex::TPollexQuestion &matrix, bool goingBack)
{
    clearMatrix();
    GridPanelSurvey->Position()->SetX(10);
    GridPanelSurvey->Position()->SetY(10);
    ShowLayout(lkMatrix);
    GridPanelSurvey->SetTagString(matrix.Question_GUID);

    std::vector<const pollex::TPollexQuestion *> rows;
    for (const auto &sub : GridSubQuestions)
        if (sub.Question_Matrix_GUID.compare(matrix.Question_GUID, Qt::CaseInsensitive) == 0)
            rows.push_back(&sub);
    // The grid's Tag holds the row count and its TagString holds the matrix GUID.
    GridPanelSurvey->SetTag(qint64(rows.size()));
    const auto header = rows.empty() ? std::vector<const pollex::TPollexChoice *>{}
                                     : choicesOf(rows.front()->Question_GUID);
    setMatrixBands(pollex::MatrixGeometry(int(rows.size()), int(header.size())));

    // Each row added below raises ActiveQuestionIndex and BtnStartPollex's Tag by one. Going
    // forward takes 1 off first: entering at 2 with three rows drops to 1, and the rows are
    // numbered 2, 3, 4, ending at 4. Going back takes off the full row count, so the rows add it
    // back and both values end where they came in.
    const int step = goingBack ? int(rows.size()) : 1;
    ActiveQuestionIndex -= step;
    BtnStartPollex->SetTag(BtnStartPollex->Tag() - step);

    addMatrixHeader(matrix, header);
    for (int r = 1; r <= int(rows.size()); ++r)
        addMatrixRow(r, *rows[r - 1], matrix.Question_Type, int(header.size()), goingBack);
    GridPanelSurvey->UpdateControlsLayout();
    setCounter();
}

// Each control placed by this page is deleted through its guard, and one already freed gives a
// null pointer there. The grid's column, row and control collections are emptied only afterwards,
// so the next matrix starts from an empty grid.
void TFrmPollexAnswers::clearMatrix()
{
    for (const auto &control : matrixParts_)
        delete control.data();
    matrixParts_.clear();
    matrixRows_.clear();
    GridPanelSurvey->ColumnCollection()->Clear();
    GridPanelSurvey->RowCollection()->Clear();
    GridPanelSurvey->ControlCollection()->Clear();
}

// A geometry with no column shares leaves the grid untouched. Otherwise every band is added as a
// percent of the bounds set here; for three rows and four choices the grid is 520 by 400, with 5
// columns and 4 rows.
void TFrmPollexAnswers::setMatrixBands(const pollex::TMatrixGeometry &geometry)
{
    if (geometry.columnPercents.empty())
        return;
    GridPanelSurvey->SetBounds(10, 10, float(geometry.size.width()), float(geometry.size.height()));
    for (const auto &[bands, percents] : {std::pair{GridPanelSurvey->ColumnCollection(), &geometry.columnPercents},
                                          std::pair{GridPanelSurvey->RowCollection(), &geometry.rowPercents}})
        for (const double percent : *percents) {
            auto *band = static_cast<toolkit::TGridPanelLayoutItem *>(bands->Add());
            band->SetSizeStyle(toolkit::TGridPanelLayoutItem::Percent);
            band->SetValue(percent);
        }
}

// Every control placed here goes into matrixParts_, which is how clearMatrix frees it. If the grid
// already has an item for the control, that item is moved; only otherwise is a new item added.
void TFrmPollexAnswers::placeInMatrix(toolkit::TControl *control, int column, int row)
{
    matrixParts_.emplace_back(control);
    auto *item = GridPanelSurvey->ItemOf(control);
    if (!item) {
        item = static_cast<toolkit::TGridPanelControlItem *>(GridPanelSurvey->ControlCollection()->Add());
        item->SetControl(control);
    }
    item->SetColumn(column);
    item->SetRow(row);
}

// Labels are named parts of the form under the grid and fill their cell, wrapping long text.
toolkit::TLabel *TFrmPollexAnswers::addMatrixLabel(const QString &name)
{
    auto *label = host::NamedPart<toolkit::TLabel>(this, GridPanelSurvey, name);
    label->SetAlign(toolkit::TAlignLayout::Client);
    label->SetWordWrap(true);
    return label;
}

// The corner cell (0, 0) shows the matrix's description at size 14. Header captions take columns 1
// to n of row 0 and are named AnswerSelection1 upwards, so AnswerSelection3 is the third choice's
// caption.
void TFrmPollexAnswers::addMatrixHeader(const pollex::TPollexQuestion &matrix,
                                        const std::vector<const pollex::TPollexChoice *> &header)
{
    auto *description = addMatrixLabel(QStringLiteral("QuestionDesc"));
    makeMatrixTextBold(description, 14);
    description->SetVertTextAlign(toolkit::TTextAlign::Center);
    description->SetText(pollex::PreparedText(matrix.Question_Description, true));
    placeInMatrix(description, 0, 0);
    for (int n = 1; n <= int(header.size()); ++n) {
        auto *caption = addMatrixLabel(QStringLiteral("AnswerSelection") + QString::number(n));
        makeMatrixTextBold(caption);
        caption->SetTextAlign(toolkit::TTextAlign::Center);
        caption->SetVertTextAlign(toolkit::TTextAlign::Center);
        caption->SetText(pollex::PreparedText(header[n - 1]->Choice_Description, true));
        placeInMatrix(caption, n, 0);
    }
}

// r counts grid rows from 1, because row 0 is the header, while the label's name counts from 0:
// the first row is "Question0". Its text puts the counted question number in front, for example
// "2-) Row 1 (*)", where " (*)" marks a sub-question whose Question_Required is 1. The label's Tag
// repeats that flag.
void TFrmPollexAnswers::addMatrixRow(int r, const pollex::TPollexQuestion &sub, int questionType, int headerColumns,
                                     bool goingBack)
{
    ++ActiveQuestionIndex;
    BtnStartPollex->SetTag(BtnStartPollex->Tag() + 1);
    TMatrixRow matrixRow;
    matrixRow.questionGUID = sub.Question_GUID;
    matrixRow.required = sub.Question_Required;
    auto *rowLabel = addMatrixLabel(QStringLiteral("Question") + QString::number(r - 1));
    makeMatrixTextBold(rowLabel);
    rowLabel->SetVertTextAlign(toolkit::TTextAlign::Center);
    QString text = QString::number(ActiveQuestionIndex) + QStringLiteral("-) ") +
                   pollex::PreparedText(sub.Question_Description, true);
    if (sub.Question_Required == 1)
        text += QStringLiteral(" (*)");
    rowLabel->SetText(text);
    rowLabel->SetTag(sub.Question_Required);
    placeInMatrix(rowLabel, 0, r);
    matrixRow.label = rowLabel;
    int n = 0;
    for (const pollex::TPollexChoice *choice : choicesOf(sub.Question_GUID)) {
        ++n;
        toolkit::TCheckBox *cell = makeMatrixCell(r, n, questionType, *choice);
        if (findAnswer(sub.Question_GUID, choice->Choice_GUID, !goingBack))
            cell->SetIsChecked(true);
        // A row with more choices than the header has columns puts only the first headerColumns
        // cells on the grid.
        if (n <= headerColumns) {
            placeInMatrix(cell, n, r);
        } else {
            // More choices than the header shows: kept, out of sight.
            cell->SetVisible(false);
            matrixParts_.emplace_back(cell);
        }
        matrixRow.cells.emplace_back(cell);
        matrixRow.choiceGUIDs.push_back(choice->Choice_GUID);
    }
    // Rows are appended in grid order, so matrixRows_[r - 1] is grid row r.
    matrixRows_.push_back(std::move(matrixRow));
}

// The name joins r - 1 and n with no separator: row 2, choice 2 gives "answer12". Question type 3
// gives radio buttons grouped by row, with the row number written twice as the group name ("22"
// for row 2), which keeps each row exclusive apart from the others. Any other type gives
// independent check boxes. The tag string holds the choice GUID and a ';' with no answer GUID
// after it.
toolkit::TCheckBox *TFrmPollexAnswers::makeMatrixCell(int r, int n, int questionType,
                                                      const pollex::TPollexChoice &choice)
{
    const QString name = QStringLiteral("answer") + QString::number(r - 1) + QString::number(n);
    toolkit::TCheckBox *cell = nullptr;
    if (questionType == 3) {
        auto *radio = host::NamedPart<toolkit::TRadioButton>(this, GridPanelSurvey, name);
        // One group per row.
        radio->SetGroupName(QString::number(r) + QString::number(r));
        cell = radio;
    } else {
        cell = host::NamedPart<toolkit::TCheckBox>(this, GridPanelSurvey, name);
    }
    cell->SetWidth(30);
    cell->SetHeight(30);
    cell->Margins()->SetLeft(10);
    cell->SetTagString(choice.Choice_GUID + u';');
    cell->SetTag(choice.Choice_Type);
    return cell;
}

} // namespace shell
