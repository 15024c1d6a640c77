#pragma once
// TmvStyleForm: a script form that carries two style books, a dark one (the
// form's style at creation) and a light one, and switches between them with
// mvSetStyle. It is the base of the drawing form.

#include "host/forms/basis/basis_form.h"
#include "toolkit/controls/style_book.h"

#include <QPointer>

namespace host {

class TmvStyleForm : public TFrmMorvaneBasisForm {
    Q_OBJECT
    Q_PROPERTY(toolkit::TStyleBook *DarkSB READ darkStyleBook)
    Q_PROPERTY(toolkit::TStyleBook *LightSB READ lightStyleBook)

public:
    Q_INVOKABLE explicit TmvStyleForm(toolkit::TComponent *AOwner = nullptr);

    // The form's style book becomes aStyleBook (nil: the plain look).
    Q_INVOKABLE void mvSetStyle(toolkit::TStyleBook *aStyleBook);

    // Scripts may free them: nil once gone.
    QPointer<toolkit::TStyleBook> DarkSB;
    QPointer<toolkit::TStyleBook> LightSB;

private:
    toolkit::TStyleBook *darkStyleBook() const { return DarkSB; }
    toolkit::TStyleBook *lightStyleBook() const { return LightSB; }
};

} // namespace host
