/*
 * Sizes a TMvLayout to the span of its children once an auto-resize direction has been chosen, and
 * builds TMvMenuFrame on top of it. The frame has a dimmed client-aligned blank, a side bar
 * holding a scroll box, and a float animation that slides the bar along Position.X. A fit is
 * triggered by child changes, child geometry, the layout's own resize and SetAutoResize. A fit
 * asked for during alignment is deferred to the event loop, and the fitting_ flag stops the fit's
 * own size change from recursing. Show and CloseMenuBar set the direction, recompute the slide
 * from the current widths and side, then enable and start the animation.
 */
#include "host/controls/wrappers/layout_wrappers.h"

#include "host/app/script_held_objects.h"

#include <QTimer>

namespace host::controls {

using toolkit::TAlignLayout;

QRectF ChildrenSpan(const toolkit::TControl &layout)
{
    // Starts null; the first counted child's bounds are taken as they are, and later ones are
    // united with them. If no child counts, the result is the padding alone: padding 5 all round
    // gives (-5,-5) sized 10x10.
    QRectF span;
    if (!layout.ClipChildren()) {
        for (toolkit::TFmxObject *child : layout.children()) {
            auto *control = qobject_cast<toolkit::TControl *>(child);
            // Client- and Contents-aligned children are sized from the layout itself, so they are
            // left out of the span.
            if (!control || !control->Visible() || control->Align() == TAlignLayout::Client
                || control->Align() == TAlignLayout::Contents)
                continue;
            const toolkit::TBounds &margins = *control->Margins();
            // Example: a child at (10,10) sized 50x20 with margins of 5 all round counts as (5,5)
            // sized 60x30.
            const QRectF bounds = control->BoundsRect().toQRectF().adjusted(-margins.Left(), -margins.Top(),
                                                                            margins.Right(), margins.Bottom());
            span = span.isNull() ? bounds : span.united(bounds);
        }
    }
    const toolkit::TBounds &padding = *layout.Padding();
    return span.adjusted(-padding.Left(), -padding.Top(), padding.Right(), padding.Bottom());
}

TMvLayout::TMvLayout(toolkit::TComponent *AOwner) : TLayout(AOwner) {}

void TMvLayout::SetAutoResize(TAutoResizeDirection value)
{
    direction_ = value;
    chosen_ = true;
    // Realigns first so the children sit at their aligned positions when the span is measured.
    Realign();
    fitToChildren();
}

void TMvLayout::ChildrenChanged()
{
    TLayout::ChildrenChanged();
    fitToChildren();
}

void TMvLayout::childGeometryChanged(toolkit::TControl *child)
{
    TLayout::childGeometryChanged(child);
    // During alignment the children move one by one, and measuring then would see a half-done
    // layout, so the fit is queued until afterwards.
    if (isAligning())
        fitLater();  // the alignment is not done yet
    else
        fitToChildren();
}

void TMvLayout::Resize()
{
    TLayout::Resize();
    fitToChildren();
}

void TMvLayout::fitLater()
{
    // Nothing is queued before a direction is chosen; fitQueued_ merges the many geometry changes
    // of one alignment into a single queued fit.
    if (!chosen_ || fitQueued_)
        return;
    fitQueued_ = true;
    // A zero-delay single shot runs on a later pass of the event loop, after the alignment.
    // Because it is tied to this object, it is dropped if the layout is destroyed first.
    QTimer::singleShot(0, this, [this] {
        fitQueued_ = false;
        fitToChildren();
    });
}

void TMvLayout::fitToChildren()
{
    // fitting_ blocks re-entry from the Resize that the size change below triggers.
    if (!chosen_ || fitting_ || isAligning() || IsDestroying())
        return;
    fitting_ = true;
    const QRectF span = ChildrenSpan(*this);
    const TAlignLayout align = Align();
    BeginUpdate();  // no alignment while the size changes
    // A horizontal fit sets only the width, and skips it when a top or bottom alignment already
    // fixes the width; a vertical fit sets only the height, and skips it for side alignments.
    if (direction_ == horizontal) {
        if (align != TAlignLayout::Top && align != TAlignLayout::Bottom && align != TAlignLayout::MostTop
            && align != TAlignLayout::MostBottom)
            SetWidth(float(span.width()));
    } else if (align != TAlignLayout::Left && align != TAlignLayout::Right && align != TAlignLayout::MostLeft
               && align != TAlignLayout::MostRight) {
        SetHeight(float(span.height()));
    }
    fitting_ = false;
    EndUpdate();
}

// ---- menu frame -------------------------------------------------------------------------------

TMvMenuFrame::TMvMenuFrame(toolkit::TComponent *AOwner) : TMvLayout(AOwner)
{
    // Black at 70% opacity over the whole frame; a click on it closes the menu.
    auto *blank = new TMvRecTangle(this);  // owned by the frame's owner list
    RecBlankSpace = blank;
    blank->SetParent(this);
    blank->SetAlign(TAlignLayout::Client);
    blank->Fill()->SetKind(toolkit::TBrushKind::Solid);
    blank->Fill()->SetColor(toolkit::claBlack);
    blank->Stroke()->SetKind(toolkit::TBrushKind::None);
    blank->SetOpacity(0.7f);
    blank->OnClick = toolkit::TNotifyEvent([this](QObject *) { CloseMenuBar(); }, this, QStringLiteral("CloseMenuBar"));

    auto *bar = new TMvRecTangle(this);
    MenuBar = bar;
    bar->SetParent(this);
    bar->SetAlign(TAlignLayout::Right);
    bar->SetWidth(170);
    bar->Fill()->SetKind(toolkit::TBrushKind::Solid);
    bar->Fill()->SetColor(0xFFF0FFFF);

    auto *box = new TMvVertScrollBox(this);
    VertScrollBox = box;
    box->SetParent(bar);
    box->SetAlign(TAlignLayout::Client);
    box->Margins()->SetRect({10, 10, 10, 10});

    auto *animation = new TFloatAnimation(this);
    menuAnimation = animation;
    animation->SetParent(bar);
    animation->PropertyName = QStringLiteral("Position.X");
    animation->Duration = 0.1f;
    // The run disables the animation when it ends. The frame hides only after a closing run, so
    // after Show it stays visible.
    animation->OnFinish = toolkit::TNotifyEvent(
        [this](QObject *) {
            if (menuAnimation)
                menuAnimation->Enabled = false;
            if (!opening_)
                SetVisible(false);
        },
        this, QStringLiteral("AnimationFinish"));
    // Sets the slide for the default state: right side, opening.
    prepareAnimation();
}

void TMvMenuFrame::prepareAnimation()
{
    if (!menuAnimation || !MenuBar)
        return;
    const float frame = Width();
    const float bar = MenuBar->Width();
    const bool right = position_ == mvRight;
    MenuBar->SetAlign(right ? TAlignLayout::Right : TAlignLayout::Left);
    float from = 0;
    float to = 0;
    if (opening_) {
        // Example: frame 400 wide, bar 170, right side. Opening slides from 600 (beyond the right
        // edge with 30 to spare) to 230, where the bar's right edge meets the frame's; on the left
        // side it slides from -200 to 0.
        from = right ? frame + bar + 30 : -(bar + 30);
        to = right ? frame - bar : 0;
    } else {
        from = right ? frame - bar : 0;
        to = right ? frame + bar + 30 : -(bar + 30);
    }
    menuAnimation->StartValue = from;
    menuAnimation->StopValue = to;
    startPosition_ = from;
}

void TMvMenuFrame::SetMenuPosition(TMvMenuPosition Value)
{
    position_ = Value;
    prepareAnimation();
}

void TMvMenuFrame::Show()
{
    // The frame is made visible before the slide starts, so the bar is seen moving in.
    SetVisible(true);
    opening_ = true;
    prepareAnimation();
    TFloatAnimation &animation = Needed(menuAnimation, "menuAnimation");
    // Re-enabled because the finish handler disables the animation, and Start does nothing while
    // it is disabled.
    animation.Enabled = true;
    animation.Start();
}

void TMvMenuFrame::CloseMenuBar()
{
    opening_ = false;
    prepareAnimation();
    TFloatAnimation &animation = Needed(menuAnimation, "menuAnimation");
    animation.Enabled = true;
    animation.Start();
}

void TMvMenuFrame::AddNewObjectToMenu(toolkit::TComponent *) {}

} // namespace host::controls
