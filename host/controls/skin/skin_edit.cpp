#include "host/controls/skin/skin_edit.h"

#include "host/controls/skin/char_filter.h"
#include "toolkit/controls/calendar_date_edit.h"
#include "toolkit/controls/style_book.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPointer>

#include <cmath>

namespace host::controls {

// ---- edit -------------------------------------------------------------------------------------

TSkinFMXEdit::TSkinFMXEdit(toolkit::TComponent *AOwner)
    : TEdit(AOwner), material_(std::make_unique<TSkinMaterial>(this, [this] { applySkin(); }))
{
}

TSkinFMXEdit::~TSkinFMXEdit() = default;

QWidget *TSkinFMXEdit::createView()
{
    QWidget *view = TEdit::createView();
    auto *edit = static_cast<QLineEdit *>(view);
    edit->setStyleSheet(toolkit::SheetUnderFormStyleBook(*this, SkinStyleSheet("QLineEdit", *material_)));
    ApplyCharFilter(edit, filterChar_);
    return view;
}

// The form's style book has the last word over the material, so the sheet
// is made again when the book changes or the edit lands on another form.
void TSkinFMXEdit::applySkin()
{
    if (QLineEdit *edit = lineEdit())
        edit->setStyleSheet(toolkit::SheetUnderFormStyleBook(*this, SkinStyleSheet("QLineEdit", *material_)));
}

void TSkinFMXEdit::StyleThemeChanged()
{
    TEdit::StyleThemeChanged();
    applySkin();
}

void TSkinFMXEdit::ParentChanged()
{
    TEdit::ParentChanged();
    applySkin();
}

void TSkinFMXEdit::SetFilterChar(const QString &value)
{
    filterChar_ = value;
    ApplyCharFilter(lineEdit(), value);
}

QString QtDateDisplayFormat(const rtl::FormatSettings &settings)
{
    QString format;
    for (const QChar c : settings.shortDateFormat) {
        if (c == u'm' || c == u'M')
            format += u'M';
        else if (c == u'd' || c == u'D')
            format += u'd';
        else if (c == u'y' || c == u'Y')
            format += u'y';
        else if (c == u'/')
            format += settings.dateSeparator;
        else if (c.isLetter())
            format += QStringLiteral("'") + c + QStringLiteral("'");
        else
            format += c;
    }
    return format;
}

// ---- date edit --------------------------------------------------------------------------------

namespace {

// A day before the earliest one the calendar offers (a record's date left
// empty comes as 1 January of year 1) shows as no day at all: the calendar
// would show its earliest day instead, a date the edit does not hold.
void showSkinDateDay(QDateEdit &view, rtl::DateTime day)
{
    const QDate date = rtl::QDateTimeFromDateTime(day).date();
    view.setDate(date.isValid() && date > view.minimumDate() ? date : view.minimumDate());
}

} // namespace

TSkinFMXDateEdit::TSkinFMXDateEdit(toolkit::TComponent *AOwner)
    : TPresentedControl(AOwner), TTextLook(this, [this] { applySkin(); }),
      material_(std::make_unique<TSkinMaterial>(this, [this] { applySkin(); })), date_(std::floor(rtl::Date()))
{
    SetBounds(0, 0, 120, 32);
    SetCanFocus(true);
}

TSkinFMXDateEdit::~TSkinFMXDateEdit() = default;

QDateEdit *TSkinFMXDateEdit::dateEdit() const { return static_cast<QDateEdit *>(existingView()); }

QWidget *TSkinFMXDateEdit::createView()
{
    auto *view = new toolkit::TCalendarDateEdit;
    view->setCalendarPopup(true);
    view->setDisplayFormat(QtDateDisplayFormat());
    view->setSpecialValueText(QStringLiteral(" "));  // the earliest day: no day
    showSkinDateDay(*view, date_);
    QObject::connect(view, &QDateEdit::dateChanged, this, [this, view](QDate picked) {
        if (picked == view->minimumDate())
            return;
        // The view that reports the change outlives a handler that frees
        // the control.
        toolkit::DispatchGuarded([&] { SetDate(rtl::DateTimeFromQDateTime(picked.startOfDay())); });
    });
    view->setStyleSheet(toolkit::SheetUnderFormStyleBook(*this, SkinStyleSheet("QDateEdit", *material_)));
    return view;
}

void TSkinFMXDateEdit::SetDate(rtl::DateTime value)
{
    value = std::floor(value);
    if (value == date_)
        return;
    date_ = value;
    if (QDateEdit *view = dateEdit()) {
        const QSignalBlocker quiet(view);
        showSkinDateDay(*view, date_);
    }
    (void)OnChange.fire(this);
}

void TSkinFMXDateEdit::applySkin()
{
    if (QDateEdit *view = dateEdit()) {
        view->setStyleSheet(toolkit::SheetUnderFormStyleBook(*this, SkinStyleSheet("QDateEdit", *material_)));
        view->setAlignment(toolkit::ToQtAlignment(TextAlign(), VertTextAlign()));
    }
}

void TSkinFMXDateEdit::ParentChanged()
{
    TPresentedControl::ParentChanged();
    applySkin();
}

} // namespace host::controls
