/*
 * Parses SVG path text into a flat list of points tagged MoveTo, LineTo, CurveTo or Close, and
 * writes the list back as text. The reader turns quadratic curves and arcs into cubics, so every
 * curve is stored as three CurveTo points in a row: two controls and then the end. TPathData's
 * builders append to the same list and call changed() after each edit. toQPainterPath and Data
 * walk the list and take each CurveTo group three points at a time.
 */
#include "toolkit/graphics/path_data.h"

#include "rtl/exception.h"

#include <cmath>
#include <numbers>

namespace toolkit {

// ---- reading SVG path text -----------------------------------------------------------------------

class PathTextReader {
public:
    // Only a reference to the text is kept, so the text must outlive the reader. In SetData the
    // parameter lives for the whole call.
    explicit PathTextReader(const QString &text) : text_(text) {}

    std::vector<TPathData::Point> read()
    {
        QChar command;
        // Numbers without a letter before them repeat the last command, so "L 1 2 3 4" gives two
        // lines. A number before any command is an error.
        while (skipSeparators(), pos_ < text_.size()) {
            if (text_[pos_].isLetter())
                command = text_[pos_++];
            else if (command.isNull())
                fail();
            runCommand(command);
            // After a move the coordinates that follow are lines.
            if (command == u'M')
                command = u'L';
            else if (command == u'm')
                command = u'l';
        }
        return std::move(out_);
    }

private:
    using Kind = TPathData::Kind;

    [[noreturn]] void fail() const
    {
        // The reported position is one-based.
        throw rtl::EConvertError(QStringLiteral("Invalid path data at position %1").arg(pos_ + 1));
    }

    void skipSeparators()
    {
        while (pos_ < text_.size() && (text_[pos_].isSpace() || text_[pos_] == u','))
            ++pos_;
    }

    // This accepts an optional sign, digits, one dot, and an exponent with its own sign, as in
    // "-1.5e-3". A second dot ends the number, so "0.5.5" reads as 0.5 and then .5.
    double number()
    {
        skipSeparators();
        const qsizetype start = pos_;
        if (pos_ < text_.size() && (text_[pos_] == u'-' || text_[pos_] == u'+'))
            ++pos_;
        bool digits = false, dot = false;
        while (pos_ < text_.size()) {
            const QChar c = text_[pos_];
            if (c.isDigit()) {
                digits = true;
            } else if (c == u'.' && !dot) {
                dot = true;
            } else if ((c == u'e' || c == u'E') && digits) {
                ++pos_;
                if (pos_ < text_.size() && (text_[pos_] == u'-' || text_[pos_] == u'+'))
                    ++pos_;
                continue;
            } else {
                break;
            }
            ++pos_;
        }
        bool ok = false;
        const double value = text_.mid(start, pos_ - start).toDouble(&ok);
        if (!digits || !ok) {
            // The position goes back to where the number began, so the error points there.
            pos_ = start;
            fail();
        }
        return value;
    }

    QPointF point(bool relative)
    {
        const double x = number();
        const double y = number();
        // Relative coordinates are offsets from the current point.
        return relative ? current_ + QPointF(x, y) : QPointF(x, y);
    }

    void add(Kind kind, QPointF p) { out_.push_back({kind, TPointF(p)}); }

    void curve(QPointF c1, QPointF c2, QPointF end)
    {
        add(Kind::CurveTo, c1);
        add(Kind::CurveTo, c2);
        add(Kind::CurveTo, end);
        // The second control is kept so that a following S can mirror it.
        lastControl_ = c2;
        current_ = end;
    }

    void runCommand(QChar command)
    {
        const bool relative = command.isLower();
        const char16_t upper = command.toUpper().unicode();
        // The previous command is read before lastCommand_ is overwritten. It decides whether S
        // and T reflect a control point.
        const bool wasCurve = lastCommand_ == u'C' || lastCommand_ == u'S';
        const bool wasQuad = lastCommand_ == u'Q' || lastCommand_ == u'T';
        lastCommand_ = upper;
        switch (upper) {
        case u'M':
            current_ = start_ = point(relative);
            add(Kind::MoveTo, current_);
            return;
        case u'L':
            current_ = point(relative);
            add(Kind::LineTo, current_);
            return;
        case u'H': {
            const double x = number();
            current_.setX(relative ? current_.x() + x : x);
            add(Kind::LineTo, current_);
            return;
        }
        case u'V': {
            const double y = number();
            current_.setY(relative ? current_.y() + y : y);
            add(Kind::LineTo, current_);
            return;
        }
        case u'C': {
            const QPointF c1 = point(relative), c2 = point(relative), end = point(relative);
            curve(c1, c2, end);
            return;
        }
        case u'S': {
            // After a curve, the first control is the last control reflected through the current
            // point. For current (10,10) and last control (5,5) it is (15,15). Otherwise it is the
            // current point itself.
            const QPointF c1 = wasCurve ? 2 * current_ - lastControl_ : current_;
            const QPointF c2 = point(relative), end = point(relative);
            curve(c1, c2, end);
            return;
        }
        case u'Q': {
            const QPointF q = point(relative), end = point(relative);
            quad(q, end);
            return;
        }
        case u'T': {
            // T reflects the last quadratic control in the same way. After any other command the
            // control is the current point.
            const QPointF q = wasQuad ? 2 * current_ - lastQuad_ : current_;
            quad(q, point(relative));
            return;
        }
        case u'A': {
            const double rx = number(), ry = number(), angle = number();
            const bool large = number() != 0, sweep = number() != 0;
            arc(rx, ry, angle, large, sweep, point(relative));
            return;
        }
        case u'Z':
            // Close records the figure's start, and drawing continues from there.
            add(Kind::Close, start_);
            current_ = start_;
            return;
        default:
            // Stepping back makes the error point at the unknown letter rather than past it.
            --pos_;
            fail();
        }
    }

    void quad(QPointF q, QPointF end)
    {
        lastQuad_ = q;
        const QPointF from = current_;
        // The quadratic is raised to a cubic with controls two thirds of the way toward q. From
        // (0,0), with q (3,0) and end (3,3), this gives controls (2,0) and (3,1).
        curve(from + 2.0 / 3 * (q - from), end + 2.0 / 3 * (q - end), end);
        lastCommand_ = u'Q';
    }

    // An elliptical arc as cubic curves of at most a quarter turn each.
    void arc(double rx, double ry, double angleDegrees, bool large, bool sweep, QPointF end)
    {
        const QPointF from = current_;
        rx = std::abs(rx);
        ry = std::abs(ry);
        // A zero radius, or an end point equal to the start, draws a straight line instead.
        if (rx == 0 || ry == 0 || from == end) {
            current_ = end;
            add(Kind::LineTo, end);
            return;
        }
        const double phi = angleDegrees * std::numbers::pi / 180;
        const double c = std::cos(phi), s = std::sin(phi);
        const QPointF d = (from - end) / 2;
        // Half the chord is rotated into the ellipse's axes, so (x1,y1) is the start relative to
        // the chord's midpoint.
        const double x1 = c * d.x() + s * d.y(), y1 = -s * d.x() + c * d.y();
        const double lambda = x1 * x1 / (rx * rx) + y1 * y1 / (ry * ry);
        // A lambda above 1 means the radii are too small to reach the end, so they are scaled up
        // just enough. From (0,0) to (10,0) with radius 2, lambda is 6.25 and the radius becomes
        // 5, which gives a half circle.
        if (lambda > 1) {
            rx *= std::sqrt(lambda);
            ry *= std::sqrt(lambda);
        }
        const double num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
        const double den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
        // Clamping at zero absorbs a slightly negative value from rounding after the radii are
        // scaled.
        double k = std::sqrt(std::max(0.0, num / den));
        // The sign picks one of the two possible centres, using the large-arc and sweep flags.
        if (large == sweep)
            k = -k;
        const double cxp = k * rx * y1 / ry, cyp = -k * ry * x1 / rx;
        const QPointF mid = (from + end) / 2;
        const QPointF center(c * cxp - s * cyp + mid.x(), s * cxp + c * cyp + mid.y());
        auto angleOf = [](double ux, double uy) { return std::atan2(uy, ux); };
        const double theta1 = angleOf((x1 - cxp) / rx, (y1 - cyp) / ry);
        double delta = angleOf((-x1 - cxp) / rx, (-y1 - cyp) / ry) - theta1;
        // A positive sweep turns the angle positive and a zero sweep turns it negative, by adding
        // or taking away a full turn.
        if (sweep && delta < 0)
            delta += 2 * std::numbers::pi;
        else if (!sweep && delta > 0)
            delta -= 2 * std::numbers::pi;
        // There is one segment per started quarter turn, so a delta of π gives 2 segments. The
        // small epsilon keeps an exact quarter turn at 1 segment despite rounding.
        const int segments = int(std::ceil(std::abs(delta) / (std::numbers::pi / 2) - 1e-9));
        const double step = delta / segments;
        // This is the handle length, as a fraction of the tangent, for a cubic that follows an arc
        // of `step` radians.
        const double t = 4.0 / 3 * std::tan(step / 4);
        auto onEllipse = [&](double a) {
            return QPointF(center.x() + rx * std::cos(a) * c - ry * std::sin(a) * s,
                           center.y() + rx * std::cos(a) * s + ry * std::sin(a) * c);
        };
        auto derivative = [&](double a) {
            return QPointF(-rx * std::sin(a) * c - ry * std::cos(a) * s, -rx * std::sin(a) * s + ry * std::cos(a) * c);
        };
        double a = theta1;
        for (int i = 0; i < segments; ++i) {
            const double b = a + step;
            // The last segment ends exactly at `end`, so rounding along the arc cannot move the
            // final point.
            const QPointF p1 = onEllipse(a), p2 = i == segments - 1 ? end : onEllipse(b);
            curve(p1 + t * derivative(a), p2 - t * derivative(b), p2);
            a = b;
        }
    }

    const QString &text_;
    qsizetype pos_ = 0;
    QPointF current_, start_, lastControl_, lastQuad_;
    char16_t lastCommand_ = 0;
    std::vector<TPathData::Point> out_;
};

// ---- TPathData ------------------------------------------------------------------------------------------

TPathData::TPathData() = default;

TPathData::TPathData(TPersistent *whole, std::function<void()> onChange)
    : TOwnedPersistent(whole, std::move(onChange))
{
}

QString TPathData::Data() const
{
    QStringList parts;
    // Numbers are written with up to 9 significant digits.
    auto number = [](float v) { return QString::number(double(v), 'g', 9); };
    for (std::size_t i = 0; i < points_.size(); ++i) {
        const Point &p = points_[i];
        switch (p.kind) {
        case Kind::MoveTo: parts << QStringLiteral("M") << number(p.point.X) << number(p.point.Y); break;
        case Kind::LineTo: parts << QStringLiteral("L") << number(p.point.X) << number(p.point.Y); break;
        case Kind::Close: parts << QStringLiteral("Z"); break;
        case Kind::CurveTo:
            parts << QStringLiteral("C");
            // A CurveTo group is written as one C with its three pairs. A trailing group with
            // fewer points writes only the pairs it has.
            for (std::size_t k = i; k < i + 3 && k < points_.size(); ++k)
                parts << number(points_[k].point.X) << number(points_[k].point.Y);
            i += 2;
            break;
        }
    }
    return parts.join(u' ');
}

void TPathData::SetData(const QString &value)
{
    // If the text fails to parse, the exception leaves before this assignment, so the old points
    // stay and no change is reported.
    points_ = PathTextReader(value).read();
    changed();
}

void TPathData::MoveTo(const TPointF &P)
{
    points_.push_back({Kind::MoveTo, P});
    changed();
}

void TPathData::LineTo(const TPointF &P)
{
    // A line on an empty path starts at the origin.
    if (points_.empty())
        points_.push_back({Kind::MoveTo, {0, 0}});
    points_.push_back({Kind::LineTo, P});
    changed();
}

void TPathData::CurveTo(const TPointF &ControlPoint1, const TPointF &ControlPoint2, const TPointF &EndPoint)
{
    if (points_.empty())
        points_.push_back({Kind::MoveTo, {0, 0}});
    points_.push_back({Kind::CurveTo, ControlPoint1});
    points_.push_back({Kind::CurveTo, ControlPoint2});
    points_.push_back({Kind::CurveTo, EndPoint});
    changed();
}

void TPathData::ClosePath()
{
    // Back to where the figure started.
    TPointF start;
    // The Close point is the most recent MoveTo, or the origin if there is none.
    for (auto it = points_.rbegin(); it != points_.rend(); ++it)
        if (it->kind == Kind::MoveTo) {
            start = it->point;
            break;
        }
    points_.push_back({Kind::Close, start});
    changed();
}

void TPathData::Clear()
{
    points_.clear();
    changed();
}

void TPathData::addPath(const QPainterPath &path)
{
    for (int i = 0; i < path.elementCount(); ++i) {
        const QPainterPath::Element e = path.elementAt(i);
        const TPointF p(float(e.x), float(e.y));
        switch (e.type) {
        case QPainterPath::MoveToElement: points_.push_back({Kind::MoveTo, p}); break;
        case QPainterPath::LineToElement: points_.push_back({Kind::LineTo, p}); break;
        // Qt stores each cubic as a CurveTo element and two CurveToData elements. Mapping both to
        // CurveTo gives the three-point grouping used here.
        default: points_.push_back({Kind::CurveTo, p}); break;
        }
    }
    changed();
}

void TPathData::AddEllipse(const TRectF &ARect)
{
    QPainterPath path;
    path.addEllipse(ARect.toQRectF());
    addPath(path);
    // The path is reported as changed twice: once by addPath and once by ClosePath.
    ClosePath();
}

void TPathData::AddRectangle(const TRectF &ARect, float XRadius, float YRadius)
{
    QPainterPath path;
    path.addRoundedRect(ARect.toQRectF(), XRadius, YRadius);
    addPath(path);
    ClosePath();
}

TRectF TPathData::GetBounds() const
{
    // An empty path has an empty rectangle as its bounds.
    if (points_.empty())
        return {};
    return TRectF::fromQRectF(toQPainterPath().boundingRect());
}

void TPathData::Assign(TPersistent *Source)
{
    if (auto *other = qobject_cast<TPathData *>(Source)) {
        points_ = other->points_;
        changed();
        return;
    }
    TOwnedPersistent::Assign(Source);
}

QPainterPath TPathData::toQPainterPath() const
{
    QPainterPath path;
    for (std::size_t i = 0; i < points_.size(); ++i) {
        const Point &p = points_[i];
        switch (p.kind) {
        case Kind::MoveTo: path.moveTo(p.point.toQPointF()); break;
        case Kind::LineTo: path.lineTo(p.point.toQPointF()); break;
        case Kind::Close: path.closeSubpath(); break;
        case Kind::CurveTo:
            // An incomplete trailing curve group is skipped rather than read past the end.
            if (i + 2 < points_.size())
                path.cubicTo(p.point.toQPointF(), points_[i + 1].point.toQPointF(), points_[i + 2].point.toQPointF());
            i += 2;
            break;
        }
    }
    return path;
}

} // namespace toolkit
