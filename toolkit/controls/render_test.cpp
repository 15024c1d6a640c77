// A form as the user sees it, in the light and the dark style. Set
// MORVANE_RENDER_DIR to keep the pictures for a look.

#include "toolkit/controls/button.h"
#include "toolkit/controls/check_box.h"
#include "toolkit/controls/edit.h"
#include "toolkit/controls/label.h"
#include "toolkit/controls/layout.h"
#include "toolkit/controls/memo.h"
#include "toolkit/controls/panel.h"
#include "toolkit/controls/range_controls.h"
#include "toolkit/controls/shapes.h"
#include "toolkit/controls/style_book.h"
#include "toolkit/forms/form.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QImage>

namespace toolkit {
namespace {

// Width and height are the sizes alignment keeps: a Top or Bottom band keeps its height, a Right
// one its width, and the margins of 6 and 4 separate the controls.
template <class T>
T *add(TFmxObject &parent, TAlignLayout align, float w, float h)
{
    // The parent's owner is used when there is one, otherwise the parent itself, so each control
    // belongs to the form, even when it sits in the bar, the button row or the side panel.
    auto *control = new T(parent.Owner() ? parent.Owner() : &parent);
    control->SetBounds(0, 1000, w, h);
    control->SetParent(&parent);
    control->SetAlign(align);
    control->Margins()->SetRect({6, 4, 6, 4});
    return control;
}

// Pictures are saved only when MORVANE_RENDER_DIR is set and not empty; otherwise the image is
// only checked.
void keep(const QImage &image, const QString &name)
{
    const QByteArray dir = qgetenv("MORVANE_RENDER_DIR");
    if (!dir.isEmpty())
        image.save(QDir(QString::fromLocal8Bit(dir)).filePath(name));
}

// Runs once for each theme listed below.
class Render : public ::testing::TestWithParam<TStyleTheme> {};

TEST_P(Render, ASmallFormAlignedByItsControls)
{
    TForm form;
    form.SetCaption(QStringLiteral("Orders"));
    form.SetClientWidth(360);
    form.SetClientHeight(300);
    auto *book = new TStyleBook(&form);
    book->SetTheme(GetParam());
    form.SetStyleBook(book);

    auto *bar = add<TRectangle>(form, TAlignLayout::Top, 10, 36);
    // No margins, so the bar spans the full width from the very top, at 0, 0, 360, 36.
    bar->Margins()->SetRect({});
    bar->Fill()->SetColor(0xFF2D6CB5);
    bar->Stroke()->SetKind(TBrushKind::None);
    auto *title = add<TLabel>(*bar, TAlignLayout::Client, 10, 10);
    title->SetText(QStringLiteral("New order"));
    title->SetStyledSettings({});
    title->SetFontColor(claWhite);
    title->Font()->SetSize(16);
    title->Font()->SetStyle(fsBold);

    auto *buttons = add<TLayout>(form, TAlignLayout::Bottom, 10, 34);
    auto *ok = add<TButton>(*buttons, TAlignLayout::Right, 90, 26);
    ok->SetText(QStringLiteral("Save"));
    auto *cancel = add<TButton>(*buttons, TAlignLayout::Right, 90, 26);
    cancel->SetText(QStringLiteral("Cancel"));
    // Sets Cancel's X to 0 before layout; the expectations below show it ending left of Save, at
    // 150 to 240.
    cancel->Position()->SetX(0);

    auto *name = add<TEdit>(form, TAlignLayout::Top, 10, 24);
    name->SetTextPrompt(QStringLiteral("Customer"));
    auto *notes = add<TMemo>(form, TAlignLayout::Client, 10, 10);
    notes->Lines()->Add(QStringLiteral("Deliver before noon."));
    notes->Lines()->Add(QStringLiteral("Ring twice."));

    auto *side = add<TPanel>(form, TAlignLayout::Right, 130, 10);
    auto *urgent = add<TCheckBox>(*side, TAlignLayout::Top, 10, 22);
    urgent->SetText(QStringLiteral("Urgent"));
    urgent->SetIsChecked(true);
    auto *paid = add<TSwitch>(*side, TAlignLayout::Top, 60, 24);
    paid->SetIsChecked(true);
    auto *amount = add<TTrackBar>(*side, TAlignLayout::Top, 10, 22);
    amount->SetValue(6);
    auto *progress = add<TProgressBar>(*side, TAlignLayout::Top, 10, 16);
    progress->SetValue(40);
    auto *dot = add<TCircle>(*side, TAlignLayout::Center, 40, 40);
    dot->Fill()->SetColor(0xFFE5A50A);

    form.Show();
    // Captures the whole shown window, so the pixels below come from the real painting in the
    // chosen style.
    const QImage image = form.window()->grab().toImage();
    keep(image, GetParam() == TStyleTheme::Dark ? QStringLiteral("form_dark.png") : QStringLiteral("form_light.png"));

    // The bar spans the top, the buttons sit at the bottom right, the edit
    // under the bar, the side panel on the right below the edit (top bands
    // go before right ones), the memo fills the rest.
    EXPECT_EQ(bar->BoundsRect(), TRectF(0, 0, 360, 36));
    // A point inside the bar shows its opaque fill colour.
    EXPECT_EQ(image.pixelColor(5, 5), QColor(0x2D, 0x6C, 0xB5));
    // The 34-high row sits 4 above the form's bottom edge at 300, so it runs from 262 to 296.
    EXPECT_EQ(buttons->BoundsRect(), TRectF(6, 262, 354, 296));
    EXPECT_EQ(ok->BoundsRect(), TRectF(252, 4, 342, 30));
    // Save takes 252 to 342; with two margins of 6 between them, Cancel ends at 240 and starts at
    // 150.
    EXPECT_EQ(cancel->BoundsRect(), TRectF(150, 4, 240, 30));
    EXPECT_EQ(name->BoundsRect(), TRectF(6, 40, 354, 64));
    // The side panel starts at 354 - 130 = 224, and runs from 72 (under the edit's bottom at 64
    // plus two margins of 4) to 254 (above the button row at 262 minus 8).
    EXPECT_EQ(side->BoundsRect(), TRectF(224, 72, 354, 254));
    // The memo fills what is left: from x 6 up to 224 - 12 = 212, beside the panel.
    EXPECT_EQ(notes->BoundsRect(), TRectF(6, 72, 212, 254));
    // x = 358 falls in the form's right margin, past the panel's edge at 354, so this pixel shows
    // the theme's form background.
    const QColor background = image.pixelColor(358, 150);
    EXPECT_EQ(background, GetParam() == TStyleTheme::Dark ? QColor(0x2b, 0x2b, 0x2b) : QColor(Qt::white));
    const QPointF dotCenter = dot->AbsoluteRect().toQRectF().center();
    EXPECT_EQ(image.pixelColor(dotCenter.toPoint()), QColor(0xE5, 0xA5, 0x0A));
}

// Runs the test once with the light style and once with the dark one.
INSTANTIATE_TEST_SUITE_P(Themes, Render, ::testing::Values(TStyleTheme::Light, TStyleTheme::Dark));

} // namespace
} // namespace toolkit
