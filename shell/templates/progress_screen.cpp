#include "shell/templates/progress_screen.h"

#include "host/controls/styled/pro_controls.h"
#include "host/forms/named_part.h"
#include "toolkit/controls/shapes.h"

#include <QPainter>

namespace shell::templates {

namespace {

// The animation picture: a ring of dots fading round, drawn once.
QImage spinnerImage()
{
    QImage image(220, 220, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.translate(110, 110);
    constexpr int kDots = 12;
    for (int i = 0; i < kDots; ++i) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(255, 255, 255, 40 + i * 215 / kDots));
        painter.drawEllipse(QPointF(0, -70), 9, 9);
        painter.rotate(360.0 / kDots);
    }
    return image;
}

} // namespace

TFrmProgressScreen::TFrmProgressScreen(toolkit::TComponent *AOwner) : TLayout(AOwner)
{
    SetBounds(0, 0, 598, 668);
    RecBody = host::NamedPart<toolkit::TRectangle>(this, this, "RecBody");
    RecBody->SetAlign(toolkit::TAlignLayout::Contents);
    RecBody->Fill()->SetColor(0xFF000000);
    RecBody->Stroke()->SetKind(toolkit::TBrushKind::None);
    RecBody->SetOpacity(0.9f);

    LytCenter = host::NamedPart<toolkit::TLayout>(this, this, "LytCenter");
    LytCenter->SetBounds(0, 0, 220, 220);
    LytCenter->SetAlign(toolkit::TAlignLayout::Center);
    LblProgressMessage = host::NamedPart<host::controls::TMvProLabel>(this, LytCenter, "LblProgressMessage");
    LblProgressMessage->SetBounds(0, 0, 164, 60);
    RecImg = host::NamedPart<toolkit::TRectangle>(this, LytCenter, "RecImg");
    RecImg->SetBounds(0, 0, 220, 220);
    RecImg->SetAlign(toolkit::TAlignLayout::Client);
    RecImg->Stroke()->SetKind(toolkit::TBrushKind::None);
    RecImg->Fill()->SetKind(toolkit::TBrushKind::Bitmap);
    RecImg->Fill()->Bitmap()->SetWrapMode(toolkit::TWrapMode::TileStretch);
    RecImg->Fill()->Bitmap()->Bitmap()->setImage(spinnerImage());
}

void ShowProgressScreen(QPointer<TFrmProgressScreen> &screen, toolkit::TFmxObject &form)
{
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
    if (!screen)
        return;
    screen->SendToBack();
    screen->SetVisible(false);
}

} // namespace shell::templates
