#pragma once
// TStyleBook: the look of a form. A Qt style sheet for the widgets users
// know, plus our own defaults for what we paint (the form's background, a
// panel's face, text colour). Light and dark defaults exist; a StyleSheet of
// its own replaces the default sheet of the theme.

#include "toolkit/fmx_object.h"
#include "toolkit/graphics/alpha_color.h"

namespace toolkit {

class TStyleBook : public TFmxObject {
    Q_OBJECT
    Q_PROPERTY(toolkit::TStyleTheme Theme READ Theme WRITE SetTheme)
    Q_PROPERTY(QString StyleSheet READ StyleSheet WRITE SetStyleSheet)

public:
    Q_INVOKABLE explicit TStyleBook(toolkit::TComponent *AOwner = nullptr);

    TStyleTheme Theme() const { return theme_; }
    void SetTheme(TStyleTheme value);
    QString StyleSheet() const { return styleSheet_; }
    void SetStyleSheet(const QString &value);

    // The sheet the form's widgets get: the own one, else the theme's.
    QString effectiveStyleSheet() const;
    TAlphaColor backgroundColor() const;
    TAlphaColor panelColor() const;
    TAlphaColor textColor() const;

    // The maker's own colour: the main colour of every screen a project
    // gives no theme of its own.
    static constexpr TAlphaColor BrandColor = 0xFF3CB187u;

    // The defaults when a form has no style book.
    static TAlphaColor defaultBackgroundColor(TStyleTheme theme);
    static TAlphaColor defaultPanelColor(TStyleTheme theme);
    static TAlphaColor defaultTextColor(TStyleTheme theme);
    static QString defaultStyleSheet(TStyleTheme theme);

signals:
    // The look changed: forms that use the book apply it again.
    void styleChanged();

private:

    TStyleTheme theme_ = TStyleTheme::Light;
    QString styleSheet_;
};

// A widget's own style sheet beats its window's, so a control that gives its
// view a sheet of its own would shut out its form's style book. Such a
// control sets this instead: its own rules, then the sheet its form's book
// was given, which therefore has the last word. The theme's default sheet
// is not laid over: it is the book's fallback, not something said about
// the control.
QString SheetUnderFormStyleBook(const TFmxObject &control, const QString &ownSheet);

} // namespace toolkit
