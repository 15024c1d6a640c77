#pragma once
// TPathData: a shape's outline as moves, lines, cubic curves and closes,
// read from and written as SVG path text ("M 0 0 L 10 0 C ... Z"; H, V, S,
// Q, T and A are read too, relative forms included).

#include "toolkit/control_parts.h"
#include "toolkit/geometry.h"

#include <QPainterPath>

#include <vector>

namespace toolkit {

class TPathData : public TOwnedPersistent {
    Q_OBJECT
    Q_PROPERTY(QString Data READ Data WRITE SetData)
    Q_PROPERTY(int Count READ Count STORED false)

public:
    Q_INVOKABLE TPathData();
    explicit TPathData(TPersistent *whole, std::function<void()> onChange);

    // Raises EConvertError naming the position of the first character that
    // does not fit the path syntax; the old path stays.
    QString Data() const;
    void SetData(const QString &value);
    int Count() const { return int(points_.size()); }

    Q_INVOKABLE void MoveTo(const toolkit::TPointF &P);
    Q_INVOKABLE void LineTo(const toolkit::TPointF &P);
    Q_INVOKABLE void CurveTo(const toolkit::TPointF &ControlPoint1, const toolkit::TPointF &ControlPoint2,
                             const toolkit::TPointF &EndPoint);
    Q_INVOKABLE void ClosePath();
    Q_INVOKABLE void Clear();
    Q_INVOKABLE void AddEllipse(const toolkit::TRectF &ARect);
    Q_INVOKABLE void AddRectangle(const toolkit::TRectF &ARect, float XRadius, float YRadius);
    Q_INVOKABLE toolkit::TRectF GetBounds() const;
    Q_INVOKABLE bool IsEmpty() const { return points_.empty(); }
    void Assign(TPersistent *Source) override;

    QPainterPath toQPainterPath() const;

private:
    enum class Kind : quint8 { MoveTo, LineTo, CurveTo, Close };
    struct Point {
        Kind kind;
        TPointF point;
        bool operator==(const Point &) const = default;
    };
    friend class PathTextReader;
    void addPath(const QPainterPath &path);

    std::vector<Point> points_;
};

} // namespace toolkit
