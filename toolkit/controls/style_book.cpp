/*
 * Stores a style book's theme and optional own style sheet, and answers the sheet and colours a
 * form should use. Each setter stores only a changed value and then emits styleChanged, so forms
 * using the book re-apply it. The colour getters ignore the own sheet and depend only on the
 * theme, through the static defaults that also serve forms without a book. SheetUnderFormStyleBook
 * lets a control keep its own sheet and still take its form's book.
 */
#include "toolkit/controls/style_book.h"

#include "toolkit/forms/form.h"

namespace toolkit {

TStyleBook::TStyleBook(TComponent *AOwner) : TFmxObject(AOwner) {}

void TStyleBook::SetTheme(TStyleTheme value)
{
    // Setting the current theme again emits nothing, so forms are not restyled for no change.
    if (value == theme_)
        return;
    theme_ = value;
    styleChanged();
}

void TStyleBook::SetStyleSheet(const QString &value)
{
    if (value == styleSheet_)
        return;
    styleSheet_ = value;
    styleChanged();
}

QString TStyleBook::effectiveStyleSheet() const
{
    // An empty own sheet falls back to the theme's default, and the Light default is itself empty,
    // so a light book with no sheet yields an empty string.
    return styleSheet_.isEmpty() ? defaultStyleSheet(theme_) : styleSheet_;
}

TAlphaColor TStyleBook::backgroundColor() const { return defaultBackgroundColor(theme_); }
TAlphaColor TStyleBook::panelColor() const { return defaultPanelColor(theme_); }
TAlphaColor TStyleBook::textColor() const { return defaultTextColor(theme_); }

TAlphaColor TStyleBook::defaultBackgroundColor(TStyleTheme theme)
{
    return theme == TStyleTheme::Dark ? 0xFF2B2B2Bu : 0xFFFFFFFFu;
}

TAlphaColor TStyleBook::defaultPanelColor(TStyleTheme theme)
{
    return theme == TStyleTheme::Dark ? 0xFF3C3F41u : 0xFFF0F0F0u;
}

TAlphaColor TStyleBook::defaultTextColor(TStyleTheme theme)
{
    return theme == TStyleTheme::Dark ? 0xFFE8E8E8u : 0xFF000000u;
}

QString TStyleBook::defaultStyleSheet(TStyleTheme theme)
{
    // Light gets no sheet and widgets keep the platform look; every other theme value gets the
    // sheet below.
    if (theme == TStyleTheme::Light)
        return QString();
    return QStringLiteral(
        "QPushButton, QToolButton { background: #4a4d50; color: #e8e8e8; border: 1px solid #5e6164;"
        " border-radius: 3px; padding: 2px 8px; }"
        "QPushButton:pressed, QToolButton:pressed, QToolButton:checked { background: #365880; }"
        "QLineEdit, QPlainTextEdit { background: #45494a; color: #e8e8e8; border: 1px solid #646464;"
        " selection-background-color: #365880; }"
        "QCheckBox, QRadioButton, QLabel { color: #e8e8e8; }"
        "QProgressBar { background: #45494a; color: #e8e8e8; border: 1px solid #646464; }"
        "QProgressBar::chunk { background: #4a88c7; }"
        "QScrollArea { background: transparent; }"
        "QScrollBar:vertical { background: #3c3f41; width: 10px; margin: 0; }"
        "QScrollBar:horizontal { background: #3c3f41; height: 10px; margin: 0; }"
        "QScrollBar::handle { background: #5e6164; border-radius: 4px; min-height: 20px; min-width: 20px; }"
        "QScrollBar::add-line, QScrollBar::sub-line { width: 0; height: 0; }"
        "QScrollBar::add-page, QScrollBar::sub-page { background: none; }");
}

QString SheetUnderFormStyleBook(const TFmxObject &control, const QString &ownSheet)
{
    const TCommonCustomForm *form = ParentFormOf(&control);
    const TStyleBook *book = form ? form->StyleBook() : nullptr;
    // The control's sheet is returned unchanged when it has no form, the form has no book, or the
    // book's own sheet is empty.
    if (!book || book->StyleSheet().isEmpty())
        return ownSheet;
    return ownSheet + u'\n' + book->StyleSheet();
}

} // namespace toolkit
