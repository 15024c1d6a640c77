/*
 * Computes point distances and vector lengths: the 2D ones use std::hypot, and the 3D one takes
 * std::sqrt of the sum of squares.
 */
#include "toolkit/geometry.h"

#include <cmath>

namespace toolkit {

float TPointF::Distance(const TPointF &Point) const { return std::hypot(X - Point.X, Y - Point.Y); }

float TPointF::Length() const { return std::hypot(X, Y); }

float TPoint3D::Length() const { return std::sqrt(X * X + Y * Y + Z * Z); }

} // namespace toolkit
