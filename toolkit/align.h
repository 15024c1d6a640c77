#pragma once
// The alignment layout: where a container puts its aligned children.
//
// A pure function of rectangles, so the rules can be read and tested in one
// place. Processing order:
//  1. The working rectangle is the container's local rectangle minus its
//     padding.
//  2. MostTop, MostBottom, MostLeft, MostRight, then Top, Bottom, Left,
//     Right: each takes a band at its side of the working rectangle (its own
//     height for top and bottom, its own width for left and right, plus its
//     margins), stretched across the rectangle minus its margins; the
//     rectangle shrinks by the band. Several children on one side are
//     stacked in the order of their position along that axis, nearest the
//     side first (ties by child order). Bands keep their size when they run
//     past the end (a scroll box's content grows with them); what is left
//     is then empty.
//  3. Client fills what is left, minus its margins; Contents fills the
//     container's whole local rectangle (padding and bands ignored), minus
//     its margins.
//  4. Center keeps its size and is centred in what is left; VertCenter is
//     centred vertically and stretched horizontally; HorzCenter centred
//     horizontally and stretched vertically; Horizontal stretched
//     horizontally at its own Y; Vertical stretched vertically at its own X.
//  5. Scale keeps its position and size in proportion to the container's
//     size as it changes; Fit scales to fit what is left keeping its aspect
//     ratio, centred; FitLeft and FitRight the same against the left or
//     right edge.
//  6. Invisible children take no band and keep their rectangles; so do
//     children aligned None.
// Sizes never go below 0.

#include "toolkit/types.h"

#include <QRectF>
#include <QSizeF>

#include <vector>

namespace toolkit {

// Margins or padding: the four sides, in logical pixels.
struct TSideValues {
    double Left = 0;
    double Top = 0;
    double Right = 0;
    double Bottom = 0;
    bool operator==(const TSideValues &) const = default;
};

struct TAlignChild {
    TAlignLayout Align = TAlignLayout::None;
    // The child's rectangle in the container's local coordinates.
    QRectF Bounds;
    TSideValues Margins;
    bool Visible = true;
};

struct TAlignInput {
    QSizeF ContainerSize;
    TSideValues Padding;
    // The container's size when it last aligned (for Scale); an empty size
    // leaves Scale children where they are.
    QSizeF PreviousContainerSize;
    std::vector<TAlignChild> Children;
};

// The rectangle of every child, in the order of the input.
std::vector<QRectF> AlignChildren(const TAlignInput &input);

} // namespace toolkit
