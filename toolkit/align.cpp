/*
 * Computes where a container's aligned children go, as a pure function from a TAlignInput to one
 * rectangle per child. AlignChildren starts from a copy of every child's bounds and a working
 * rectangle (the local rectangle minus padding). It then calls placeBands for the eight side
 * values in a fixed order; each call takes its children nearest-first from sideOrder and shrinks
 * the working rectangle in place. Finally each remaining visible child is placed in what is left,
 * with fitted handling the aspect-ratio cases. Sizes produced by subtraction pass through
 * nonNegative.
 */
#include "toolkit/align.h"

#include <algorithm>

namespace toolkit {

namespace {

double nonNegative(double value) { return std::max(0.0, value); }

// The origin still moves by the margins when the size clamps to 0. For example, a 30 wide
// rectangle with a left margin of 50 moves 50 right and becomes 0 wide.
QRectF deflated(const QRectF &rect, const TSideValues &sides)
{
    return QRectF(rect.left() + sides.Left, rect.top() + sides.Top,
                  nonNegative(rect.width() - sides.Left - sides.Right),
                  nonNegative(rect.height() - sides.Top - sides.Bottom));
}

// The children of one side, nearest the side first.
std::vector<std::size_t> sideOrder(const TAlignInput &input, TAlignLayout align)
{
    std::vector<std::size_t> order;
    for (std::size_t i = 0; i < input.Children.size(); ++i)
        if (input.Children[i].Visible && input.Children[i].Align == align)
            order.push_back(i);
    // A smaller key means nearer the side. Bottom and right negate their far edge, so a child
    // whose bottom is 100 (key -100) is stacked before one whose bottom is 5 (key -5).
    auto key = [&](std::size_t i) {
        const QRectF &b = input.Children[i].Bounds;
        switch (align) {
        case TAlignLayout::Top:
        case TAlignLayout::MostTop: return b.top();
        case TAlignLayout::Bottom:
        case TAlignLayout::MostBottom: return -b.bottom();
        case TAlignLayout::Left:
        case TAlignLayout::MostLeft: return b.left();
        default: return -b.right();
        }
    };
    // stable_sort keeps input order for equal keys, which gives the documented tie rule.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) { return key(a) < key(b); });
    return order;
}

// Cuts the bands of one side off `work`.
void placeBands(const TAlignInput &input, TAlignLayout align, QRectF &work, std::vector<QRectF> &out)
{
    for (std::size_t i : sideOrder(input, align)) {
        const TAlignChild &child = input.Children[i];
        const TSideValues &m = child.Margins;
        // across is the band's extent across the working rectangle: its width for top and bottom
        // bands, its height for left and right bands, less the child's margins on those sides.
        const double across =
            (align == TAlignLayout::Top || align == TAlignLayout::Bottom || align == TAlignLayout::MostTop
             || align == TAlignLayout::MostBottom)
                ? nonNegative(work.width() - m.Left - m.Right)
                : nonNegative(work.height() - m.Top - m.Bottom);
        switch (align) {
        case TAlignLayout::Top:
        case TAlignLayout::MostTop: {
            const double h = child.Bounds.height();
            out[i] = QRectF(work.left() + m.Left, work.top() + m.Top, across, h);
            // The working rectangle loses the band plus both margins. It may pass its bottom and
            // get a negative height; AlignChildren clamps that later.
            work.setTop(work.top() + m.Top + h + m.Bottom);
            break;
        }
        case TAlignLayout::Bottom:
        case TAlignLayout::MostBottom: {
            const double h = child.Bounds.height();
            out[i] = QRectF(work.left() + m.Left, work.bottom() - m.Bottom - h, across, h);
            work.setBottom(work.bottom() - (m.Top + h + m.Bottom));
            break;
        }
        case TAlignLayout::Left:
        case TAlignLayout::MostLeft: {
            const double w = child.Bounds.width();
            out[i] = QRectF(work.left() + m.Left, work.top() + m.Top, w, across);
            work.setLeft(work.left() + m.Left + w + m.Right);
            break;
        }
        // Only Right and MostRight reach here, since placeBands is called with side values only.
        default: {
            const double w = child.Bounds.width();
            out[i] = QRectF(work.right() - m.Right - w, work.top() + m.Top, w, across);
            work.setRight(work.right() - (m.Left + w + m.Right));
            break;
        }
        }
    }
}

QRectF fitted(const QRectF &child, const QRectF &space, TAlignLayout align)
{
    // A child with no area has no aspect ratio, so it collapses to an empty rectangle at the
    // space's corner rather than dividing by zero.
    if (child.width() <= 0 || child.height() <= 0)
        return QRectF(space.topLeft(), QSizeF(0, 0));
    // The smaller ratio makes the child fit both ways. For 40 x 20 into 180 x 80 at (10, 10),
    // min(4.5, 4) = 4 gives 160 x 80, with left 10 + (180 - 160) / 2 = 20.
    const double scale = std::min(space.width() / child.width(), space.height() / child.height());
    const QSizeF size(child.width() * scale, child.height() * scale);
    const double top = space.top() + (space.height() - size.height()) / 2;
    double left = space.left() + (space.width() - size.width()) / 2;
    if (align == TAlignLayout::FitLeft)
        left = space.left();
    else if (align == TAlignLayout::FitRight)
        left = space.right() - size.width();
    return QRectF(QPointF(left, top), size);
}

} // namespace

std::vector<QRectF> AlignChildren(const TAlignInput &input)
{
    // Starting from the input bounds is how invisible, None and Scale-without-history children
    // keep their rectangles. placeBands overwrites its children by index.
    std::vector<QRectF> out;
    out.reserve(input.Children.size());
    for (const TAlignChild &child : input.Children)
        out.push_back(child.Bounds);

    const QRectF local(QPointF(0, 0), input.ContainerSize);
    QRectF work = deflated(local, input.Padding);
    // The Most values cut outer bands first. Within each group, top and bottom go before left and
    // right, so a MostLeft band spans the full padded height and a plain Left band only the height
    // the top and bottom bands leave.
    for (TAlignLayout side : {TAlignLayout::MostTop, TAlignLayout::MostBottom, TAlignLayout::MostLeft,
                              TAlignLayout::MostRight, TAlignLayout::Top, TAlignLayout::Bottom, TAlignLayout::Left,
                              TAlignLayout::Right})
        placeBands(input, side, work, out);

    for (std::size_t i = 0; i < input.Children.size(); ++i) {
        const TAlignChild &child = input.Children[i];
        if (!child.Visible)
            continue;
        // Bands may have run past the end: what is left is then empty.
        const QRectF left(work.topLeft(), QSizeF(nonNegative(work.width()), nonNegative(work.height())));
        const QRectF space = deflated(left, child.Margins);
        const QRectF &b = child.Bounds;
        switch (child.Align) {
        case TAlignLayout::Client:
            out[i] = space;
            break;
        case TAlignLayout::Contents:
            // Contents measures from the local rectangle, not work, so padding and bands do not
            // affect it.
            out[i] = deflated(local, child.Margins);
            break;
        case TAlignLayout::Center:
            // The child keeps its size even when the space is smaller, so it can stick out on both
            // sides. For a 10 x 10 child in an empty space at (0, 50), 30 wide, this gives (10,
            // 45).
            out[i] = QRectF(space.left() + (space.width() - b.width()) / 2,
                            space.top() + (space.height() - b.height()) / 2, b.width(), b.height());
            break;
        case TAlignLayout::VertCenter:
            out[i] = QRectF(space.left(), space.top() + (space.height() - b.height()) / 2, space.width(), b.height());
            break;
        case TAlignLayout::HorzCenter:
            out[i] = QRectF(space.left() + (space.width() - b.width()) / 2, space.top(), b.width(), space.height());
            break;
        case TAlignLayout::Horizontal:
            out[i] = QRectF(space.left(), b.top(), space.width(), b.height());
            break;
        case TAlignLayout::Vertical:
            out[i] = QRectF(b.left(), space.top(), b.width(), space.height());
            break;
        case TAlignLayout::Scale: {
            const QSizeF &before = input.PreviousContainerSize;
            // Scaling is about the container's origin, from the size the caller last aligned at.
            // 200 x 100 to 400 x 50 gives sx = 2 and sy = 0.5, so (30, 20, 40, 20) becomes (60,
            // 10, 80, 10). This function does not record the new size.
            if (before.width() > 0 && before.height() > 0) {
                const double sx = input.ContainerSize.width() / before.width();
                const double sy = input.ContainerSize.height() / before.height();
                out[i] = QRectF(b.left() * sx, b.top() * sy, b.width() * sx, b.height() * sy);
            }
            break;
        }
        case TAlignLayout::Fit:
        case TAlignLayout::FitLeft:
        case TAlignLayout::FitRight:
            out[i] = fitted(b, space, child.Align);
            break;
        // Side-aligned children land here and keep what placeBands wrote; None keeps its input
        // bounds.
        default:
            break;
        }
    }
    return out;
}

} // namespace toolkit
