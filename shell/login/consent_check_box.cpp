/*
 * Gives TConsentCheckBox a QCheckBox subclass that word-wraps its label in the room to the right
 * of the style's indicator. heightForWidth measures the wrapped text, paintEvent draws the
 * indicator and the wrapped text itself, and WrappedHeight passes the measurement on to the form
 * for sizing.
 */
#include "shell/login/consent_check_box.h"

#include <QCheckBox>
#include <algorithm>
#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>

namespace shell {

namespace {

// Draws the style's indicator, then the text wrapped in the room beside it.
class WrappedTextCheckBox final : public QCheckBox {
public:
    QRect textRect() const { return textRectFor(width()); }

    int heightForWidth(int width) const override
    {
        const QRect room = textRectFor(width);
        // The 100000-pixel height leaves boundingRect free to measure every wrapped line without
        // clipping.
        const QRect needed = fontMetrics().boundingRect(QRect(0, 0, room.width(), 100000),
                                                        Qt::TextWordWrap | Qt::AlignLeft, text());
        // A single short line is still as tall as the indicator.
        return std::max(indicatorSize().height(), needed.height());
    }
    bool hasHeightForWidth() const override { return true; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QStylePainter painter(this);
        QStyleOptionButton option;
        initStyleOption(&option);
        option.text.clear();
        // The indicator is centred vertically within the widget's current height.
        option.rect = QRect(QPoint(0, (height() - indicatorSize().height()) / 2), indicatorSize());
        painter.drawPrimitive(QStyle::PE_IndicatorCheckBox, option);
        if (hasFocus()) {
            QStyleOptionFocusRect focus;
            focus.initFrom(this);
            focus.rect = textRect();
            painter.drawPrimitive(QStyle::PE_FrameFocusRect, focus);
        }
        painter.setPen(palette().color(isEnabled() ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
        painter.drawText(textRect(), Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignVCenter, text());
    }
    // A press anywhere inside the widget, the text included, counts as a hit.
    bool hitButton(const QPoint &pos) const override { return rect().contains(pos); }

private:
    QSize indicatorSize() const
    {
        return {style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this),
                style()->pixelMetric(QStyle::PM_IndicatorHeight, nullptr, this)};
    }
    QRect textRectFor(int width) const
    {
        const int left = indicatorSize().width() + style()->pixelMetric(QStyle::PM_CheckBoxLabelSpacing, nullptr, this);
        // max(1, …) keeps the text width positive when the box is narrower than the indicator plus
        // its spacing.
        return QRect(left, 0, std::max(1, width - left), height());
    }
};

} // namespace

TConsentCheckBox::TConsentCheckBox(toolkit::TComponent *AOwner) : TCheckBox(AOwner) {}

int TConsentCheckBox::WrappedHeight(float width) const
{
    // The static_cast relies on button() having been made by createButton below. Without a button
    // the height is 0.
    const auto *box = static_cast<const WrappedTextCheckBox *>(button());
    return box ? box->heightForWidth(int(width)) : 0;
}

QAbstractButton *TConsentCheckBox::createButton() { return new WrappedTextCheckBox; }

} // namespace shell
