// Members by name at run time, the typed value for scripts, and the class
// listings.

#include "host/app/mv_rtti.h"

#include "host/app/host_errors.h"
#include "toolkit/controls/button.h"

#include <gtest/gtest.h>

namespace rttitest {

// One property, two overloads of one name.
class Probe : public QObject {
    Q_OBJECT
    Q_PROPERTY(int Level MEMBER level)

public:
    // Declared before the QString overload, so a lookup of "describe" resolves to this one.
    Q_INVOKABLE QString Describe(int value) const { return QStringLiteral("int %1").arg(value); }
    Q_INVOKABLE QString Describe(const QString &value) const { return QStringLiteral("text ") + value; }
    int level = 3;
};

} // namespace rttitest


namespace {

TEST(RttiHelpers, NamesIgnoreCaseAndTheFirstOverloadWins)
{
    rttitest::Probe probe;
    EXPECT_TRUE(host::HasPropertyNamed(&probe, QStringLiteral("level")));
    EXPECT_TRUE(host::HasMethodNamed(&probe, QStringLiteral("DESCRIBE")));
    // deleteLater is declared by QObject itself, below the first index searched, so it is not
    // found.
    EXPECT_FALSE(host::HasMethodNamed(&probe, QStringLiteral("deleteLater")));
    EXPECT_EQ(host::GetPropertyNamed(&probe, QStringLiteral("LEVEL")).toInt(), 3);
    // The string "7" goes into the int property, and the check reads it back as 7.
    host::SetPropertyNamed(&probe, QStringLiteral("level"), QStringLiteral("7"));
    EXPECT_EQ(probe.level, 7);
    // The argument "5" is converted to int for the first overload, giving "int 5" rather than
    // "text 5".
    EXPECT_EQ(host::InvokeMethodNamed(&probe, QStringLiteral("describe"), {QStringLiteral("5")}).toString(),
              QStringLiteral("int 5"));

    for (const auto &[call, text] : std::initializer_list<std::pair<std::function<void()>, const char *>>{
             {[&] { host::GetPropertyNamed(&probe, QStringLiteral("Depth")); }, "Property Not Found [Depth]"},
             {[&] { host::InvokeMethodNamed(&probe, QStringLiteral("Run")); }, "Method Not Found [Run]"}}) {
        try {
            call();
            ADD_FAILURE() << text;
        } catch (const rtl::Exception &error) {
            // simplified() evens out the spacing between the language half and the bracketed name
            // before the compare.
            EXPECT_EQ(error.message().simplified(), QString::fromLatin1(text).simplified());
        }
    }
}

TEST(RttiHelpers, TheTypedValueConvertsOrRefuses)
{
    host::TmvValue value;
    value.SourceValue = toolkit::TValue(QVariant(42));
    EXPECT_EQ(value.AsInteger(), 42);
    EXPECT_EQ(value.ToString(), QStringLiteral("42"));
    // An int held in the value is not a QObject pointer, so the cast is refused.
    EXPECT_THROW(value.AsObject(), host::EInvalidCast);
    toolkit::TButton button;
    value.SourceValue = toolkit::TValue(QVariant::fromValue<QObject *>(&button));
    EXPECT_EQ(value.AsObject(), &button);
}

TEST(RttiHelpers, ListingsAreSortedTextOrJsonInOrder)
{
    const QStringList properties = host::ListPropertiesText(toolkit::TButton::staticMetaObject, false);
    QStringList sorted = properties;
    sorted.sort();
    // A text listing must already equal its own sorted copy.
    EXPECT_EQ(properties, sorted);
    // The platform prefix reads "KS" in any letter case.
    EXPECT_TRUE(properties.contains(QStringLiteral("Parent|property Parent: toolkit::TKSObject*")))
        << qPrintable(properties.join(u'\n'));

    const QStringList json = host::ListPropertiesText(rttitest::Probe::staticMetaObject, true);
    EXPECT_EQ(json, QStringList{QStringLiteral(R"({"R":"Level","D":"property Level: int"})")});
    const QStringList methods = host::ListMethodsText(rttitest::Probe::staticMetaObject, true);
    // Both Describe overloads appear, because their declarations differ and so survive the
    // dropping of repeats.
    ASSERT_EQ(methods.size(), 2);
    // Only the second and later JSON lines carry the leading comma.
    EXPECT_FALSE(methods[0].startsWith(u','));
    EXPECT_TRUE(methods[1].startsWith(u','));
    // Names with quotes stay valid JSON.
    EXPECT_TRUE(methods[0].contains(QStringLiteral(R"("D":"function Describe(value: int): QString")")))
        << qPrintable(methods.join(u'\n'));
}

} // namespace

#include "mv_rtti_test.moc"
