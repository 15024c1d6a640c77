// The classes handed to the registration tables make instances from their
// script constructors, and the product's own components carry the free tag
// fields.

#include "host/controls/lists/list_chart_classes.h"

#include "toolkit/component.h"

#include <QVariant>

#include <gtest/gtest.h>

#include <memory>

namespace host {
namespace {

std::unique_ptr<QObject> makeByScriptConstructor(const QMetaObject &meta)
{
    if (meta.indexOfConstructor("TComponent*") >= 0 || meta.indexOfConstructor("toolkit::TComponent*") >= 0)
        return std::unique_ptr<QObject>(meta.newInstance(Q_ARG(toolkit::TComponent *, nullptr)));
    return std::unique_ptr<QObject>(meta.newInstance());
}

TEST(ListAndChartClassesTest, EveryCreatableClassIsMadeByItsScriptConstructorAndProductClassesHaveTagFields)
{
    ASSERT_FALSE(ListAndChartClasses().empty());
    for (const QMetaObject *meta : ListAndChartClasses()) {
        SCOPED_TRACE(meta->className());
        if (meta->constructorCount() == 0)
            continue;  // made by their owners only (items, layouts)
        std::unique_ptr<QObject> made = makeByScriptConstructor(*meta);
        ASSERT_TRUE(made);
        // Controls and components carry the tag fields; plain objects (the
        // item a script describes) do not.
        if (!QByteArray(meta->className()).contains("::TM") || !qobject_cast<toolkit::TComponent *>(made.get()))
            continue;
        EXPECT_TRUE(made->setProperty("MvTagInt", 7));
        EXPECT_EQ(made->property("MvTagInt").toInt(), 7);
        EXPECT_TRUE(made->setProperty("MvTagStr", QStringLiteral("t")));
    }
}

} // namespace
} // namespace host
