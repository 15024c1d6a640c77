/*
 * TTestPoint is a gadget that scripts see as TPoint; TTestBase is a QObject with one property and
 * a constructor; TTestHost builds on it; TTestDerived adds a three-argument Join. The Q_PROPERTY,
 * Q_INVOKABLE and Q_CLASSINFO declarations are what the registry imports, while the plain public
 * members are reached only through BindTestHost. The import tests count these properties and
 * methods by name and order, so adding or renaming one changes what they expect.
 */
#pragma once
// Small host classes for the registry tests: a record, a base class and a
// class with read-only, enumeration, flags, record, object and variant
// properties, overloads, default arguments, by-reference parameters,
// constructors, a protected method, and (through the binder) a write-only
// property, an indexed default property, a class method, a by-reference
// method and plain fields.

#include <QObject>
#include <QString>
#include <QVariant>

namespace regtest {

// A Q_GADGET value type, not a pointer, so IsRecordType holds for it and its values reach scripts
// as record wrappers.
struct TTestPoint {
    Q_GADGET
    Q_CLASSINFO("ScriptName", "TPoint")
    Q_PROPERTY(int X MEMBER X)
    Q_PROPERTY(int Y MEMBER Y)
    Q_PROPERTY(QString Label MEMBER Label)

public:
    int X = 0;
    int Y = 0;
    QString Label;

    // Sum and Offset are the record's invokables, imported after Create and Free.
    Q_INVOKABLE int Sum() const { return X + Y; }
    Q_INVOKABLE void Offset(int dx, int dy)
    {
        X += dx;
        Y += dy;
    }
    // The defaulted equality lets the meta-type system compare two points.
    bool operator==(const TTestPoint &other) const = default;
};

class TTestBase : public QObject {
    Q_OBJECT
    Q_CLASSINFO("ScriptName", "TTestBase")
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)

public:
    // The default owner makes moc emit a second copy without the argument, so Create gets one
    // argument, and that argument is optional.
    Q_INVOKABLE explicit TTestBase(QObject *owner = nullptr) : QObject(owner) {}

    Q_INVOKABLE QString Describe() const { return QStringLiteral("base ") + caption_; }

    QString caption() const { return caption_; }
    void setCaption(const QString &value) { caption_ = value; }

private:
    QString caption_;
};

class TTestHost : public TTestBase {
    Q_OBJECT
    Q_CLASSINFO("ScriptName", "TTestHost")

public:
    // Q_ENUM registers TColor under its own name, so EnumOfType finds it; a recursive import turns
    // its keys into global constants.
    enum TColor { clRed, clGreen, clBlue };
    Q_ENUM(TColor)
    enum TStyle { fsBold = 1, fsItalic = 2, fsUnderline = 4 };
    // Q_FLAG makes TStyles a QFlags type, which isFlagsTypeName recognises, so Style is a set
    // rather than an enumeration.
    Q_DECLARE_FLAGS(TStyles, TStyle)
    Q_FLAG(TStyles)

private:
    // Count has READ only, so its property is readable but not writeable.
    Q_PROPERTY(int Count READ count)
    Q_PROPERTY(TColor Color READ color WRITE setColor)
    Q_PROPERTY(TStyles Style READ style WRITE setStyle)
    Q_PROPERTY(regtest::TTestPoint Origin READ origin WRITE setOrigin)
    Q_PROPERTY(qint64 Big MEMBER big)
    Q_PROPERTY(bool Active MEMBER active)
    Q_PROPERTY(double Ratio MEMBER ratio)
    Q_PROPERTY(regtest::TTestBase *Buddy MEMBER buddy)
    Q_PROPERTY(QVariant Tag MEMBER tag)

public:
    Q_INVOKABLE explicit TTestHost(QObject *owner = nullptr) : TTestBase(owner) {}

    // The default for b gives a one-argument copy of Add in the meta-object, which the import
    // reads as one default argument.
    Q_INVOKABLE int Add(int a, int b = 10) const { return a + b; }
    Q_INVOKABLE QString Join(const QString &a) const { return a; }
    // Two overloads under one name; the registry keeps a single Join entry, defined by the last
    // one declared.
    Q_INVOKABLE QString Join(const QString &a, const QString &b) const { return a + QLatin1Char('+') + b; }
    // Both parameters are recorded as "int&", so both arguments are imported as by-reference.
    Q_INVOKABLE void Swap(int &a, int &b) const { std::swap(a, b); }
    Q_INVOKABLE regtest::TTestPoint Moved(const regtest::TTestPoint &point, int dx) const
    {
        TTestPoint moved = point;
        moved.X += dx;
        return moved;
    }
    // Wraps around modulo 3: clBlue gives clRed.
    Q_INVOKABLE TColor NextColor(TColor color) const { return TColor((color + 1) % 3); }
    Q_INVOKABLE regtest::TTestBase *MakeBuddy()
    {
        // The new object has this as its parent, so it is deleted along with the host.
        buddy = new TTestBase(this);
        return buddy;
    }
    // Counts calls in clears so a test can see that the slot ran.
    Q_INVOKABLE void Clear() { ++clears; }

    // Reached through the binder.
    void setSecret(const QString &value) { secret = value; }
    // Static, so the binder exposes it as a class method.
    static int Square(int value) { return value * value; }
    QString item(int index) const { return items.value(index); }
    // Pads with empty strings up to index: setItem(3, "x") on an empty list leaves four entries,
    // the last "x".
    void setItem(int index, const QString &value)
    {
        while (items.size() <= index)
            items.append(QString());
        items[index] = value;
    }
    // Both QString references are swapped in place, the by-reference case the binder covers.
    void exchange(QString &a, QString &b) const { std::swap(a, b); }
    int MvTagInt = 0;
    QString MvTagStr;

    int count() const { return 42; }
    TColor color() const { return color_; }
    void setColor(TColor value) { color_ = value; }
    TStyles style() const { return style_; }
    void setStyle(TStyles value) { style_ = value; }
    TTestPoint origin() const { return origin_; }
    void setOrigin(const TTestPoint &value) { origin_ = value; }

    QString secret;
    qint64 big = 0;
    bool active = false;
    double ratio = 0;
    TTestBase *buddy = nullptr;
    QVariant tag;
    QStringList items;
    int clears = 0;

protected:
    // A protected invokable, left out by the default visibility filter and taken in by a filter
    // that includes mvProtected.
    Q_INVOKABLE void Hidden() {}

private:
    TColor color_ = clRed;
    TStyles style_;
    TTestPoint origin_;
};

// A class that derives from the test host without declaring anything.
class TTestDerived : public TTestHost {
    Q_OBJECT
    Q_CLASSINFO("ScriptName", "TTestDerived")

public:
    Q_INVOKABLE explicit TTestDerived(QObject *owner = nullptr) : TTestHost(owner) {}
    // This class's own Join, so it comes before the two inherited overloads among the candidates.
    Q_INVOKABLE QString Join(const QString &a, const QString &b, const QString &c) const
    {
        return a + b + c;
    }
};

// Registers the binder members of TTestHost (again, harmlessly).
void BindTestHost();

} // namespace regtest
