#include "host/drawing/style_form.h"

#include "host/forms/named_part.h"
#include "toolkit/controls/style_book.h"

namespace host {

namespace {

// Where the form is made for phones it keeps their width.
constexpr int kStyleFormWidth = 355;

} // namespace

TmvStyleForm::TmvStyleForm(toolkit::TComponent *AOwner) : TFrmMorvaneBasisForm(AOwner)
{
    DarkSB = NamedPart<toolkit::TStyleBook>(this, "DarkSB");
    DarkSB->SetTheme(toolkit::TStyleTheme::Dark);
    LightSB = NamedPart<toolkit::TStyleBook>(this, "LightSB");
    LightSB->SetTheme(toolkit::TStyleTheme::Light);
    SetStyleBook(DarkSB);
    SetWidth(kStyleFormWidth);
}

void TmvStyleForm::mvSetStyle(toolkit::TStyleBook *aStyleBook) { SetStyleBook(aStyleBook); }

} // namespace host
