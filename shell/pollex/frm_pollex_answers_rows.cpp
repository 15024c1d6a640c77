// The answering form's plain page: one row per choice of the shown
// question, its tick control, and the entry field its choice type asks for.

#include "shell/pollex/frm_pollex_answers.h"

#include "host/controls/skin/skin_edit.h"
#include "host/controls/skin/skin_material.h"
#include "host/forms/named_part.h"
#include "rtl/conversions.h"
#include "services/lang_texts.h"
#include "toolkit/controls/check_box.h"
#include "toolkit/controls/date_time_edit.h"
#include "toolkit/controls/edit.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/layout.h"
#include "toolkit/controls/memo.h"
#include "toolkit/controls/scroll_box.h"
#include "toolkit/controls/style_book.h"

#include <QColor>

namespace shell {

namespace {

// Each hint holds an English and a Turkish text split by '|'; PickLangText gives the one for the
// UI language, which for English still carries the space before the bar.
const QString kChoiceTypeSomething = QStringLiteral("You can type something | Bir şey yazabilirsiniz");
const QString kChoiceTypeNumber = QStringLiteral("You can type number | Sayı yazabilirsiniz");
const QString kChoiceTypeDecimal = QStringLiteral("You can type decimal number | Ondalıklı sayı yazabilirsiniz");

} // namespace

// choiceRowCounter_ names the row's parts and sets its top-aligned place. A memo choice (type 1)
// gets a 100-high row and any other choice gets 70. The layout is kept in choiceLayouts_ even when
// the question type shows no choices.
void TFrmPollexAnswers::addChoiceRow(const pollex::TPollexChoice &choice, int questionType, bool goingBack)
{
    ++choiceRowCounter_;
    const QString n = QString::number(choiceRowCounter_);
    auto *row = host::NamedPart<toolkit::TLayout>(this, VertSCThreadFields, QStringLiteral("LytChoice_") + n);
    row->SetAlign(toolkit::TAlignLayout::Top);
    row->Position()->SetY(float(choiceRowCounter_) * 200);
    row->SetHeight(choice.Choice_Type == 1 ? 100 : 70);
    choiceLayouts_.emplace_back(row);
    // Other question types show no choices: the row stays empty.
    if (questionType < 0 || questionType > 2)
        return;
    TChoiceRow entry;
    entry.choiceType = choice.Choice_Type;
    entry.choiceID = choice.Choice_ID;
    toolkit::TCheckBox *control = makeChoiceControl(*row, n, choice, questionType);
    entry.control = control;

    // The answer is looked up under the GUID of the shown question, which Question_Description
    // carries in its TagString.
    const pollex::TPollexAnswer *answer = findAnswer(Question_Description->TagString(), choice.Choice_GUID,
                                                     !goingBack);
    // rowIndex is the position this entry will take once it is pushed below, so the entry's change
    // handler finds its own row in choiceRows_.
    entry.entry = makeEntryField(*row, n, choice, answer, int(choiceRows_.size()));
    if (entry.entry)
        entry.entry->SetAlign(toolkit::TAlignLayout::Client);
    choiceRows_.push_back(entry);

    // With an earlier answer, the tag string gains that answer's GUID after the ';', for example
    // "Q1C2;AN1", and the control starts ticked.
    if (answer) {
        control->SetTagString(choice.Choice_GUID + u';' + answer->Answer_GUID);
        control->SetIsChecked(true);
        if (questionType != 0)
            CommonCheckBoxClick();
    }
}

// Question type 0 gets a radio button. Other types get a check box that is visible only for type
// 1: a fill-in question (type 2) keeps its box hidden and ticks it from the entry. Check-box
// clicks go to CommonCheckBoxClick. The caption is the choice name with ')' followed by a space
// and the text, as in "a) Friends"; a choice with no name begins with the space.
toolkit::TCheckBox *TFrmPollexAnswers::makeChoiceControl(toolkit::TLayout &row, const QString &n,
                                                         const pollex::TPollexChoice &choice, int questionType)
{
    toolkit::TCheckBox *control = nullptr;
    const QString controlName = QStringLiteral("SelectionChoice_") + n;
    if (questionType == 0) {
        control = host::NamedPart<toolkit::TRadioButton>(this, &row, controlName);
    } else {
        control = host::NamedPart<toolkit::TCheckBox>(this, &row, controlName);
        control->SetVisible(questionType == 1);
        control->SetCursor(toolkit::crHandPoint);
        control->OnClick = toolkit::MethodHandler<toolkit::TNotifyEvent>(
            this, &TFrmPollexAnswers::CommonCheckBoxClick, "CommonCheckBoxClick");
    }
    control->SetAlign(toolkit::TAlignLayout::Top);
    control->SetHeight(35);
    control->SetWordWrap(true);
    QString caption;
    if (!choice.Choice_Name.isEmpty())
        caption = choice.Choice_Name + u')';
    caption += u' ' + pollex::PreparedText(choice.Choice_Description, true);
    control->SetText(caption);
    control->SetTagString(choice.Choice_GUID + u';');
    control->SetTag(choice.Choice_Type);
    return control;
}

// Choice types map to entries: 1 to a memo, 2 to 4 to a one-line edit, 5 to a date. Any other type
// gets no entry, and the row has only its tick control.
toolkit::TControl *TFrmPollexAnswers::makeEntryField(toolkit::TLayout &row, const QString &n,
                                                     const pollex::TPollexChoice &choice,
                                                     const pollex::TPollexAnswer *answer, int rowIndex)
{
    switch (choice.Choice_Type) {
    case 1:
        return makeMemoEntry(row, n, answer, rowIndex);
    case 2:
    case 3:
    case 4:
        return makeEditEntry(row, n, choice.Choice_Type, answer, rowIndex);
    case 5:
        return makeDateEntry(row, n, answer, rowIndex);
    default:
        return nullptr;
    }
}

// The border colour is themeColor_ read as ARGB; name() writes it as #rrggbb, so a theme of
// #123456 frames the memo in that colour. The stylesheet goes through SheetUnderFormStyleBook, so
// a style book set on the form still wins over the white background.
toolkit::TControl *TFrmPollexAnswers::makeMemoEntry(toolkit::TLayout &row, const QString &n,
                                                    const pollex::TPollexAnswer *answer, int rowIndex)
{
    auto *memo = host::NamedPart<toolkit::TMemo>(this, &row, QStringLiteral("MemoChoice_") + n);
    memo->SetWordWrap(true);
    // Framed in the theme's colour as the edits are: width 1, filled;
    // a style book the form was given has the last word.
    memo->view()->setStyleSheet(toolkit::SheetUnderFormStyleBook(
        *memo, QStringLiteral("QPlainTextEdit { border: 1px solid %1; background-color: white; }")
                   .arg(QColor::fromRgba(themeColor_).name())));
    memo->SetHint(services::PickLangText(kChoiceTypeSomething));
    if (answer)
        memo->SetText(answer->Answer_Value_Text);
    // Every tracked change reports this row's index to entryChanged.
    memo->OnChangeTracking = toolkit::TNotifyEvent([this, rowIndex](QObject *) { entryChanged(rowIndex); });
    return memo;
}

// Type 2 takes any text, type 3 whole numbers and type 4 decimals. Only type 3 filters its keys,
// to digits and '-'. A type-4 edit can therefore hold text such as "tall", which is refused later
// when the answer is stored.
toolkit::TControl *TFrmPollexAnswers::makeEditEntry(toolkit::TLayout &row, const QString &n, int choiceType,
                                                    const pollex::TPollexAnswer *answer, int rowIndex)
{
    auto *edit = host::NamedPart<host::controls::TSkinFMXEdit>(this, &row, QStringLiteral("EdtChoice_") + n);
    host::controls::TSkinRectParam *frame = edit->SelfOwnMaterial()->BackColor();
    edit->SelfOwnMaterial()->SetIsTransparent(false);
    frame->SetIsFill(true);
    frame->SetBorderColor(themeColor_);
    frame->SetBorderWidth(1);
    const QString prompt = choiceType == 2   ? kChoiceTypeSomething
                           : choiceType == 3 ? kChoiceTypeNumber
                                             : kChoiceTypeDecimal;
    edit->SetTextPrompt(services::PickLangText(prompt));
    if (choiceType == 3) {
        edit->SetKeyboardType(toolkit::TVirtualKeyboardType::NumberPad);
        edit->SetFilterChar(QStringLiteral("-0123456789"));
    } else if (choiceType == 4) {
        edit->SetKeyboardType(toolkit::TVirtualKeyboardType::NumbersAndPunctuation);
    }
    // An earlier answer is shown from the field that matches the type: Answer_Value_Str,
    // Answer_Value_Integer (already text), or the float written by FloatToStr.
    if (answer)
        edit->SetText(choiceType == 2   ? answer->Answer_Value_Str
                      : choiceType == 3 ? answer->Answer_Value_Integer
                                        : rtl::FloatToStr(answer->Answer_Value_Float));
    edit->OnChangeTracking = toolkit::TNotifyEvent([this, rowIndex](QObject *) { entryChanged(rowIndex); });
    return edit;
}

// The date starts empty. An earlier answer sets it from the first ten characters read as
// yyyy-MM-dd, so any time part is ignored, and a value that does not parse leaves the date empty.
// This entry reports through OnChange rather than OnChangeTracking.
toolkit::TControl *TFrmPollexAnswers::makeDateEntry(toolkit::TLayout &row, const QString &n,
                                                    const pollex::TPollexAnswer *answer, int rowIndex)
{
    auto *date = host::NamedPart<toolkit::TDateEdit>(this, &row, QStringLiteral("DateEdit_") + n);
    date->SetIsEmpty(true);
    if (answer) {
        const QDate value = QDate::fromString(answer->Answer_Value_Date.left(10), QStringLiteral("yyyy-MM-dd"));
        if (value.isValid())
            date->SetDate(value);
    }
    date->OnChange = toolkit::TNotifyEvent([this, rowIndex](QObject *) { entryChanged(rowIndex); });
    return date;
}

// Only an index past the end is guarded; indexes come from addChoiceRow and are never negative.
// The tick follows the entry both ways: blanks such as "  " or an emptied memo untick the choice,
// and any non-blank text or a set date ticks it.
void TFrmPollexAnswers::entryChanged(int rowIndex)
{
    if (rowIndex >= int(choiceRows_.size()))
        return;
    const TChoiceRow &row = choiceRows_[rowIndex];
    if (!row.control || !row.entry)
        return;
    // A memo ticks its choice on every kind of question, so a typed answer
    // is never left beside an unticked box. On a fill-in question, whose
    // boxes are hidden, any entry that holds something ticks its choice, so
    // every kind of fill-in answer is stored.
    auto *memo = qobject_cast<toolkit::TMemo *>(row.entry.data());
    if (!memo && LblQuestion_Type->Tag() != 2)
        return;
    bool filled = false;
    if (memo)
        filled = !memo->Text().trimmed().isEmpty();
    else if (auto *edit = qobject_cast<toolkit::TEdit *>(row.entry.data()))
        filled = !edit->Text().trimmed().isEmpty();
    else if (auto *date = qobject_cast<toolkit::TDateEdit *>(row.entry.data()))
        filled = !date->IsEmpty();
    row.control->SetIsChecked(filled);
}

// This is the OnClick of every check box made by makeChoiceControl, and addChoiceRow also calls it
// after ticking an earlier answer. It does nothing unless the page's type tag is 0, and radio rows
// are left to their group.
void TFrmPollexAnswers::CommonCheckBoxClick()
{
    if (LblQuestion_Type->Tag() != 0)
        return;
    // Type 0 shows radio buttons, which exclude each other already; check
    // boxes of such a page are kept single the same way.
    for (const TChoiceRow &row : choiceRows_)
        if (row.control && !qobject_cast<toolkit::TRadioButton *>(row.control.data()))
            row.control->SetIsChecked(false);
}

} // namespace shell
