// The classes handed to the registration tables make instances from their
// script constructors and carry the free tag fields.

#include "host/controls/lists/list_chart_classes.h"

#include "toolkit/component.h"

#include <QVariant>

#include <gtest/gtest.h>

#include <memory>

namespace host {
namespace {

TEST(ListAndChartClassesTest, EveryClassIsMadeByItsScriptConstructorAndHasTagFields)
{
    ASSERT_FALSE(ListAndChartClasses().empty());
    for (const QMetaObject *meta : ListAndChartClasses()) {
        SCOPED_TRACE(meta->className());
        std::unique_ptr<QObject> made(meta->newInstance(Q_ARG(toolkit::TComponent *, nullptr)));
        ASSERT_TRUE(made);
        EXPECT_TRUE(made->setProperty("MvTagInt", 7));
        EXPECT_EQ(made->property("MvTagInt").toInt(), 7);
        EXPECT_TRUE(made->setProperty("MvTagStr", QStringLiteral("t")));
    }
}

} // namespace
} // namespace host
