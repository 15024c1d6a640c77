// The one reading of a property's text, which form texts, saved form
// properties, texts written to property paths and component styles share:
// every kind it reads, and what it refuses.

#include "toolkit/streaming/property_values.h"

#include "rtl/exception.h"
#include "toolkit/types.h"

#include <QSizeF>

#include <gtest/gtest.h>

namespace {

// One published property for each kind of type the text reader tells apart: Boolean, 32- and
// 64-bit integers, an unsigned "...Color" property, the plain-int Cursor and ModalResult, single
// and double reals, a string, a variant, an enumeration, a set, an object pointer and a record.
// The tests mostly read its meta-object; instances serve only as lookup targets.
class TEveryKind : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool Flag MEMBER Flag)
    Q_PROPERTY(int Count MEMBER Count)
    Q_PROPERTY(qint64 Big MEMBER Big)
    Q_PROPERTY(quint32 FillColor MEMBER FillColor)
    Q_PROPERTY(int Cursor MEMBER Cursor)
    Q_PROPERTY(int ModalResult MEMBER ModalResult)
    Q_PROPERTY(float Opacity MEMBER Opacity)
    Q_PROPERTY(double Ratio MEMBER Ratio)
    Q_PROPERTY(QString Title MEMBER Title)
    Q_PROPERTY(QVariant Anything MEMBER Anything)
    Q_PROPERTY(toolkit::TAlignLayout Align MEMBER Align)
    Q_PROPERTY(toolkit::TCorners Corners MEMBER Corners)
    Q_PROPERTY(QObject *Buddy MEMBER Buddy)
    Q_PROPERTY(QSizeF Extent MEMBER Extent)

public:
    bool Flag = false;
    int Count = 0;
    qint64 Big = 0;
    // Unsigned and ending in "Color", so it is a colour property and also takes "claRed" and
    // "xFF102030" texts.
    quint32 FillColor = 0;
    // Cursor and ModalResult are plain ints, so the "crHandPoint" and "mrOk" names they accept are
    // not carried by their type.
    int Cursor = 0;
    int ModalResult = 0;
    float Opacity = 0;
    double Ratio = 0;
    QString Title;
    // A variant property keeps its text as a string, so "12" stays the text "12" and is not read
    // as the number 12.
    QVariant Anything;
    toolkit::TAlignLayout Align = toolkit::TAlignLayout::None;
    toolkit::TCorners Corners;
    QObject *Buddy = nullptr;
    QSizeF Extent;
};

// A class that publishes a property of a name its ancestor has, in other
// letters.
class TRedeclared : public TEveryKind {
    Q_OBJECT
    Q_PROPERTY(QString count MEMBER Text)

public:
    // Backs "count", which differs from the inherited "Count" only in letter case.
    QString Text;
};

// Exact, case-sensitive lookup in TEveryKind's meta-object; a name it lacks gives index -1 and so
// an invalid QMetaProperty.
QMetaProperty propertyNamed(const char *name)
{
    const QMetaObject &meta = TEveryKind::staticMetaObject;
    return meta.property(meta.indexOfProperty(name));
}

TEST(PropertyText, EachKindReadsItsText)
{
    using toolkit::TCorner;
    // Worked cases: "$1F" is hexadecimal 31; "-16777216" for FillColor is -2^24, whose 32-bit
    // pattern is 0xFF000000; "9000000000" only fits the 64-bit Big, and the same text for Count is
    // an error in the next test; "3" for Align is the ordinal of Client.
    const struct {
        const char *property;
        const char *text;
        QVariant value;
    } rows[] = {
        {"Flag", "True", QVariant(true)},
        {"Flag", "false", QVariant(false)},
        {"Flag", "1", QVariant(true)},
        {"Count", "-42", QVariant(-42)},
        {"Count", "$1F", QVariant(31)},
        {"Big", "9000000000", QVariant(qint64(9000000000LL))},
        {"FillColor", "claRed", QVariant(quint32(0xFFFF0000u))},
        {"FillColor", "xFF102030", QVariant(quint32(0xFF102030u))},
        {"FillColor", "-16777216", QVariant(quint32(0xFF000000u))},
        {"Cursor", "crHandPoint", QVariant(int(toolkit::crHandPoint))},
        {"ModalResult", "mrOk", QVariant(int(toolkit::mrOk))},
        {"Opacity", "0.25", QVariant(0.25f)},
        {"Ratio", "2.5", QVariant(2.5)},
        {"Title", " spaced = text ", QVariant(QStringLiteral(" spaced = text "))},
        {"Anything", "12", QVariant(QStringLiteral("12"))},
        {"Align", "Client", QVariant::fromValue(toolkit::TAlignLayout::Client)},
        {"Align", "alClient", QVariant::fromValue(toolkit::TAlignLayout::Client)},
        {"Align", "CLIENT", QVariant::fromValue(toolkit::TAlignLayout::Client)},
        {"Align", "3", QVariant::fromValue(toolkit::TAlignLayout(3))},
        {"Corners", "[TopLeft,BottomRight]",
         QVariant::fromValue(toolkit::TCorners(TCorner::TopLeft) | TCorner::BottomRight)},
        {"Corners", "[]", QVariant::fromValue(toolkit::TCorners())},
        // Objects and records have no text.
        {"Buddy", "Button1", QVariant()},
        {"Extent", "1,2", QVariant()},
    };
    // The meta type is checked as well as the value, because equality alone need not tell a float
    // 0.25 from a double 0.25.
    for (const auto &row : rows) {
        const QVariant value = toolkit::PropertyValueFromText(QString::fromUtf8(row.text), propertyNamed(row.property));
        EXPECT_EQ(value, row.value) << row.property << "=" << row.text;
        EXPECT_EQ(value.metaType(), row.value.metaType()) << row.property << "=" << row.text;
    }
}

TEST(PropertyText, ATextThatDoesNotFitIsAnErrorNamingIt)
{
    // Each message quotes the text exactly as given. "claNoSuch" on a colour is reported as a bad
    // integer, and a Boolean is only "True", "False" or a number, so "yes" fails.
    const struct {
        const char *property;
        const char *text;
        const char *message;
    } rows[] = {
        {"Count", "ten", "'ten' is not a valid integer value"},
        {"Count", "9000000000", "'9000000000' is not a valid integer value"},
        {"FillColor", "claNoSuch", "'claNoSuch' is not a valid integer value"},
        {"Opacity", "half", "'half' is not a valid floating point value"},
        {"Flag", "yes", "'yes' is not a value of Boolean"},
        {"Align", "Sideways", "'Sideways' is not a value of TAlignLayout"},
        // Set elements are taken as they stand, blanks and all.
        {"Corners", "[TopLeft, BottomRight]", "' BottomRight' is not a value of TCorners"},
    };
    for (const auto &row : rows) {
        // A text that returns instead of raising fails the row; an exception of another type
        // escapes the loop and gtest reports it as a failure.
        try {
            toolkit::PropertyValueFromText(QString::fromUtf8(row.text), propertyNamed(row.property));
            ADD_FAILURE() << row.property << "=" << row.text;
        } catch (const rtl::EConvertError &error) {
            EXPECT_EQ(error.message().toStdString(), row.message);
        }
    }
}

// Unlike reading plain text, a token whose kind does not suit the property gives an invalid
// QVariant and raises nothing.
TEST(PropertyText, AFormTextTokenOnlyReadsForThePropertiesOfItsKind)
{
    using Kind = toolkit::TFormValue::Kind;
    // Only the fields a token's kind uses matter; the rest keep their defaults.
    const auto token = [](Kind kind, const QString &text = {}, qint64 integer = 0, double number = 0) {
        toolkit::TFormValue value;
        value.kind = kind;
        value.text = text;
        value.integer = integer;
        value.number = number;
        return value;
    };
    // A set token holds one Identifier token per member in elements.
    toolkit::TFormValue corners = token(Kind::Set);
    corners.elements = {token(Kind::Identifier, QStringLiteral("TopRight")),
                        token(Kind::Identifier, QStringLiteral("BottomLeft"))};
    // A quoted "12" is not a number for Count, and a Float 2.5 is not truncated into Count. The
    // 0.1 read for the float Opacity is compared with 0.1f, so it must be narrowed to single
    // precision.
    const struct {
        const char *name;
        toolkit::TFormValue token;
        const char *property;
        QVariant value;
    } rows[] = {
        {"a number for a number", token(Kind::Integer, {}, 12), "Count", QVariant(12)},
        {"a real number for a single", token(Kind::Float, {}, 0, 0.1), "Opacity", QVariant(0.1f)},
        {"a set for a set", corners, "Corners",
         QVariant::fromValue(toolkit::TCorners(toolkit::TCorner::TopRight) | toolkit::TCorner::BottomLeft)},
        {"a string for a string", token(Kind::String, QStringLiteral("x")), "Title", QVariant(QStringLiteral("x"))},
        {"a string for a number", token(Kind::String, QStringLiteral("12")), "Count", QVariant()},
        {"a name for a string", token(Kind::Identifier, QStringLiteral("x")), "Title", QVariant()},
        {"a name for a set", token(Kind::Identifier, QStringLiteral("TopRight")), "Corners", QVariant()},
        {"a real number for an integer", token(Kind::Float, {}, 0, 2.5), "Count", QVariant()},
        {"an unknown name", token(Kind::Identifier, QStringLiteral("alNowhere")), "Align", QVariant()},
    };
    for (const auto &row : rows)
        EXPECT_EQ(toolkit::PropertyValueOf(row.token, propertyNamed(row.property)), row.value) << row.name;
}

// Form texts and saved properties name a property in any letters; the most
// derived class's property of that name wins, and the object's own name is
// not one of them. Asked again, each name finds what it found the first time.
TEST(PropertyText, APublishedPropertyIsFoundByNameInAnyLetters)
{
    TEveryKind base;
    TRedeclared derived;
    // declaredBy tells which class's meta-object holds the property that was found.
    struct Case {
        const QObject *object;
        QString name;
        const char *found; // nullptr: no property
        const QMetaObject *declaredBy;
    };
    // "objectName" is QObject's own property and is never found. "Count " with a trailing blank
    // and the empty name find nothing. An accented Ó is not an O in any letters.
    const Case cases[] = {
        {&base, QStringLiteral("Count"), "Count", &TEveryKind::staticMetaObject},
        {&base, QStringLiteral("cOUNT"), "Count", &TEveryKind::staticMetaObject},
        {&base, QStringLiteral("fillcolor"), "FillColor", &TEveryKind::staticMetaObject},
        {&derived, QStringLiteral("COUNT"), "count", &TRedeclared::staticMetaObject},
        {&derived, QStringLiteral("flag"), "Flag", &TEveryKind::staticMetaObject},
        // A long s (U+017F) is an s in any letters.
        {&base, QStringLiteral("Corner") + QChar(0x017F), "Corners", &TEveryKind::staticMetaObject},
        {&base, QChar(0x00D3) + QStringLiteral("pacity"), nullptr, nullptr},
        {&base, QStringLiteral("objectName"), nullptr, nullptr},
        {&base, QStringLiteral("Count "), nullptr, nullptr},
        {&base, QString(), nullptr, nullptr},
    };
    // Both passes expect identical results; the second runs after every name has already been
    // looked up once.
    for (int round = 0; round < 2; ++round) {
        for (const Case &c : cases) {
            SCOPED_TRACE(c.name.toStdString());
            const QMetaProperty property = toolkit::FindPublishedProperty(c.object, c.name);
            if (!c.found) {
                EXPECT_FALSE(property.isValid());
                continue;
            }
            // ASSERT ends the test, so name() is never read from an invalid property.
            ASSERT_TRUE(property.isValid());
            EXPECT_STREQ(property.name(), c.found);
            // This is what separates TRedeclared's "count" from the inherited "Count" of the same
            // name.
            EXPECT_EQ(property.enclosingMetaObject(), c.declaredBy);
        }
    }
}

} // namespace

#include "property_values_test.moc"
