/*
 * Defines float records for points, rectangles and 3D points as Qt gadgets, so their fields read
 * as properties and the Q_INVOKABLE helpers can be called by name. TRectF stores only its four
 * edges. Width, Height, TopLeft and BottomRight are computed from those edges, and setting a width
 * or height moves only Right or Bottom. Conversions from QPointF and QRectF narrow their doubles
 * to float.
 */
#pragma once
// The geometry records: points and rectangles in float logical pixels, as
// scripts use them by value (record wrappers copy them).

#include <QMetaType>
#include <QObject>
#include <QPointF>
#include <QRectF>

namespace toolkit {

struct TPointF {
    Q_GADGET
    Q_PROPERTY(float X MEMBER X)
    Q_PROPERTY(float Y MEMBER Y)

public:
    float X = 0;
    float Y = 0;

    TPointF() = default;
    TPointF(float x, float y) : X(x), Y(y) {}
    // Being explicit, a QPointF never turns into a TPointF implicitly; each coordinate is narrowed
    // from double to float.
    explicit TPointF(QPointF point) : X(float(point.x())), Y(float(point.y())) {}
    QPointF toQPointF() const { return QPointF(X, Y); }

    Q_INVOKABLE toolkit::TPointF Add(const toolkit::TPointF &Point) const { return {X + Point.X, Y + Point.Y}; }
    Q_INVOKABLE toolkit::TPointF Subtract(const toolkit::TPointF &Point) const
    {
        return {X - Point.X, Y - Point.Y};
    }
    // Euclidean distance; for example, (0,0) to (3,4) gives 5.
    Q_INVOKABLE float Distance(const toolkit::TPointF &Point) const;
    Q_INVOKABLE float Length() const;
    // Exact comparison with no tolerance; -0.0 compares equal to 0, so it counts as zero.
    Q_INVOKABLE bool IsZero() const { return X == 0 && Y == 0; }
    // Moves this point in place, unlike Add and Subtract, which return new points.
    Q_INVOKABLE void Offset(float DX, float DY)
    {
        X += DX;
        Y += DY;
    }

    bool operator==(const TPointF &other) const = default;
};

struct TRectF {
    Q_GADGET
    Q_PROPERTY(float Left MEMBER Left)
    Q_PROPERTY(float Top MEMBER Top)
    Q_PROPERTY(float Right MEMBER Right)
    Q_PROPERTY(float Bottom MEMBER Bottom)
    Q_PROPERTY(float Width READ Width WRITE SetWidth STORED false)
    Q_PROPERTY(float Height READ Height WRITE SetHeight STORED false)
    Q_PROPERTY(toolkit::TPointF TopLeft READ TopLeft STORED false)
    Q_PROPERTY(toolkit::TPointF BottomRight READ BottomRight STORED false)

public:
    float Left = 0;
    float Top = 0;
    float Right = 0;
    float Bottom = 0;

    TRectF() = default;
    TRectF(float left, float top, float right, float bottom) : Left(left), Top(top), Right(right), Bottom(bottom) {}
    // QRectF::right() is x plus width, so the edges are copied exactly; for example,
    // QRectF(10,20,30,40) gives Left 10, Top 20, Right 40, Bottom 60.
    static TRectF fromQRectF(const QRectF &rect)
    {
        return {float(rect.left()), float(rect.top()), float(rect.right()), float(rect.bottom())};
    }
    // Built from the two corners, so it round-trips with fromQRectF.
    QRectF toQRectF() const { return QRectF(QPointF(Left, Top), QPointF(Right, Bottom)); }

    float Width() const { return Right - Left; }
    float Height() const { return Bottom - Top; }
    // Keeps Left fixed. A negative value puts Right before Left, which IsEmpty then reports.
    void SetWidth(float value) { Right = Left + value; }
    void SetHeight(float value) { Bottom = Top + value; }
    TPointF TopLeft() const { return {Left, Top}; }
    TPointF BottomRight() const { return {Right, Bottom}; }

    Q_INVOKABLE toolkit::TPointF CenterPoint() const { return {(Left + Right) / 2, (Top + Bottom) / 2}; }
    Q_INVOKABLE bool Contains(const toolkit::TPointF &Point) const
    {
        // Half-open: the left and top edges are inside, and the right and bottom edges are
        // outside. In (0,0,10,10), the point (10,5) is not contained.
        return Point.X >= Left && Point.X < Right && Point.Y >= Top && Point.Y < Bottom;
    }
    Q_INVOKABLE bool IntersectsWith(const toolkit::TRectF &Rect) const
    {
        // Strict comparisons mean rectangles that only share an edge do not intersect; for
        // example, (0,0,10,10) and (10,0,20,10) give false.
        return Left < Rect.Right && Rect.Left < Right && Top < Rect.Bottom && Rect.Top < Bottom;
    }
    // True for zero or negative width or height, not only for all-zero edges.
    Q_INVOKABLE bool IsEmpty() const { return Right <= Left || Bottom <= Top; }
    Q_INVOKABLE void Offset(float DX, float DY)
    {
        Left += DX;
        Right += DX;
        Top += DY;
        Bottom += DY;
    }
    // Moves every side outward, so the width grows by 2*DX and the height by 2*DY; negative values
    // shrink the rectangle.
    Q_INVOKABLE void Inflate(float DX, float DY)
    {
        Left -= DX;
        Right += DX;
        Top -= DY;
        Bottom += DY;
    }

    bool operator==(const TRectF &other) const = default;
};

struct TPoint3D {
    Q_GADGET
    Q_PROPERTY(float X MEMBER X)
    Q_PROPERTY(float Y MEMBER Y)
    Q_PROPERTY(float Z MEMBER Z)

public:
    float X = 0;
    float Y = 0;
    float Z = 0;

    Q_INVOKABLE float Length() const;
    bool operator==(const TPoint3D &other) const = default;
};

} // namespace toolkit
