/*
 * Keeps a number with its bounds and format in TNumberValue and shows it as an edit's text. Typed
 * text is read back only when editing finishes or when a spin button is pressed. fit rounds and
 * clamps a value, text formats it, and parse reads either decimal mark. TCustomEditBox replaces
 * the base edit's editingFinished handling so that the typed text becomes Value before
 * editingFinished runs. TSpinBox adds minus and plus actions that step from the value just taken.
 */
#include "toolkit/controls/number_box.h"

#include "rtl/conversions.h"

#include <QAction>
#include <QLineEdit>
#include <QPointer>
#include <QPainter>
#include <QPixmap>

#include <cmath>

namespace toolkit {

// ---- TNumberValue ------------------------------------------------------------------------------------

double TNumberValue::fit(double candidate) const
{
    // Integer boxes round before clamping, halves away from zero, so 2.5 becomes 3.
    if (!isFloat)
        candidate = std::round(candidate);
    // Min and Max may come in either order: with min 10 and max 0, values are clamped into 0..10.
    return std::clamp(candidate, std::min(min, max), std::max(min, max));
}

QString TNumberValue::text() const
{
    if (!isFloat)
        return QString::number(qint64(std::llround(value)));
    // Float values are shown with exactly decimalDigits decimals.
    return rtl::FloatToStrF(value, rtl::FloatFormat::Fixed, 15, decimalDigits);
}

bool TNumberValue::parse(const QString &text, double &number)
{
    QString plain = text.trimmed();
    if (plain.isEmpty())
        return false;
    const QChar mark = rtl::defaultFormatSettings().decimalSeparator;
    const QChar other = mark == u'.' ? QChar(u',') : QChar(u'.');
    // The other mark counts as a decimal mark only where the settings' one
    // is absent (no thousands separators in a number box).
    if (!plain.contains(mark))
        plain.replace(other, mark);
    // Infinity and NaN are refused, so they never become Value.
    return rtl::TryStrToFloat(plain, number) && std::isfinite(number);
}

// ---- TCustomEditBox ---------------------------------------------------------------------------------

TCustomEditBox::TCustomEditBox(TComponent *owner) : TCustomEdit(owner)
{
    SetKeyboardType(TVirtualKeyboardType::NumberPad);
    // The box shows the starting value 0 from the moment it is made.
    showValue();
}

QWidget *TCustomEditBox::createView()
{
    auto *view = static_cast<QLineEdit *>(TCustomEdit::createView());
    // The typed text is taken before OnChange reports the end of editing.
    disconnect(view, &QLineEdit::editingFinished, this, nullptr);
    connect(view, &QLineEdit::editingFinished, this, [this] {
        // Showing the value can run text handlers that destroy the control, so the pointer is
        // checked before editingFinished is called.
        const QPointer<TCustomEditBox> alive(this);
        DispatchGuarded([this, &alive] {
            // Showing the value taken fires the text's events.
            takeTypedText();
            if (alive)
                editingFinished();
        });
    });
    return view;
}

void TCustomEditBox::takeTypedText()
{
    double typed = 0;
    // Text that does not parse leaves Value as it was, and showValue puts that value back in the
    // box.
    if (TNumberValue::parse(Text(), typed))
        number_.value = number_.fit(typed);
    showValue();
}

void TCustomEditBox::showValue() { SetText(number_.text()); }

void TCustomEditBox::SetValue(double value)
{
    number_.value = number_.fit(value);
    showValue();
}

void TCustomEditBox::SetMin(double value)
{
    number_.min = value;
    // Changing a bound re-fits the current value: with value 50, SetMin(60) makes it 60.
    SetValue(number_.value);
}

void TCustomEditBox::SetMax(double value)
{
    number_.max = value;
    SetValue(number_.value);
}

void TCustomEditBox::SetValueType(TNumValueType value)
{
    number_.isFloat = value == TNumValueType::Float;
    SetKeyboardType(number_.isFloat ? TVirtualKeyboardType::DecimalNumberPad : TVirtualKeyboardType::NumberPad);
    // Switching to Integer rounds the current value, so 2.6 becomes 3.
    SetValue(number_.value);
}

void TCustomEditBox::SetDecimalDigits(int value)
{
    // The number of decimals is kept within 0..15, the precision given to FloatToStrF.
    number_.decimalDigits = std::clamp(value, 0, 15);
    showValue();
}

TNumberBox::TNumberBox(TComponent *AOwner) : TCustomEditBox(AOwner) {}

// ---- TSpinBox ------------------------------------------------------------------------------------------

TSpinBox::TSpinBox(TComponent *AOwner) : TCustomEditBox(AOwner) {}

void TSpinBox::Step(bool up)
{
    // The step starts from the shown text. Example: typed "7" with increment 1 gives 8 going up,
    // and SetValue keeps the result within the bounds.
    takeTypedText();
    SetValue(Value() + (up ? increment_ : -increment_));
}

QWidget *TSpinBox::createView()
{
    auto *view = static_cast<QLineEdit *>(TCustomEditBox::createView());
    auto icon = [](bool plus) {
        QPixmap pixmap(16, 16);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        QPen pen(QColor(0x60, 0x60, 0x60));
        pen.setWidthF(2);
        painter.setPen(pen);
        painter.drawLine(QPointF(3, 8), QPointF(13, 8));
        // Both icons share the horizontal stroke; the plus icon adds the vertical one.
        if (plus)
            painter.drawLine(QPointF(8, 3), QPointF(8, 13));
        return QIcon(pixmap);
    };
    QAction *down = view->addAction(icon(false), QLineEdit::TrailingPosition);
    QAction *up = view->addAction(icon(true), QLineEdit::TrailingPosition);
    connect(down, &QAction::triggered, this, [this] { DispatchGuarded([this] { Step(false); }); });
    connect(up, &QAction::triggered, this, [this] { DispatchGuarded([this] { Step(true); }); });
    return view;
}

} // namespace toolkit
