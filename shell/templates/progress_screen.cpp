/*
 * Builds the dimming progress frame from its form text and shows or hides it over a form. The
 * constructor reads the text first and only then looks up its four named parts, which must already
 * exist by then. ShowProgressScreen swaps whatever screen the caller's variable holds for a fresh
 * one on top. HideProgressScreen only hides it and leaves it allocated, so a later show on the
 * same variable must free it.
 */
#include "shell/templates/progress_screen.h"

#include "host/controls/styled/pro_controls.h"
#include "host/forms/screen_form_text.h"
#include "toolkit/controls/shapes.h"
#include "toolkit/streaming/form_parts.h"

namespace shell::templates {

TFrmProgressScreen::TFrmProgressScreen(toolkit::TComponent *AOwner) : TLayout(AOwner)
{
    host::ReadScreenFormText(this, QStringLiteral(":/shell/templates/progress_screen.form"),
                             {&host::controls::TMvProLabel::staticMetaObject});
    using toolkit::FormPart;
    RecBody = FormPart<toolkit::TRectangle>(this, QStringLiteral("RecBody"));
    LytCenter = FormPart<toolkit::TLayout>(this, QStringLiteral("LytCenter"));
    LblProgressMessage = FormPart<host::controls::TMvProLabel>(this, QStringLiteral("LblProgressMessage"));
    RecImg = FormPart<toolkit::TRectangle>(this, QStringLiteral("RecImg"));
}

void ShowProgressScreen(QPointer<TFrmProgressScreen> &screen, toolkit::TFmxObject &form)
{
    // Freeing the earlier screen first means showing twice on one variable leaves one screen, not
    // a hidden one piled under the new.
    if (screen)
        screen->Free();
    auto *created = new TFrmProgressScreen(&form);  // owned by the form
    created->SetParent(&form);
    created->SetAlign(toolkit::TAlignLayout::Contents);
    created->SetVisible(true);
    created->BringToFront();
    screen = created;
}

void HideProgressScreen(const QPointer<TFrmProgressScreen> &screen)
{
    // The QPointer reads null once the screen is gone, for instance freed together with its owning
    // form.
    if (!screen)
        return;
    screen->SendToBack();
    screen->SetVisible(false);
}

} // namespace shell::templates
