// The fixed screens are read from their form texts: every event a screen's
// parts answer is a method of the screen, named in its text, and every text
// reads in and writes back unchanged.

#include "shell/testsupport/fixed_screens.h"
#include "shell/testsupport/shell_standin.h"

#include "toolkit/data/file_access.h"
#include "toolkit/events.h"
#include "toolkit/forms/form.h"
#include "toolkit/streaming/class_table.h"
#include "toolkit/streaming/form_reader.h"
#include "toolkit/streaming/form_text.h"
#include "toolkit/streaming/form_writer.h"

#include <QDirIterator>
#include <QMetaMethod>

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

namespace {

using namespace shelltest;

bool hasMethodNamed(const QObject &screen, const QString &name)
{
    const QMetaObject *meta = screen.metaObject();
    for (int i = 0; i < meta->methodCount(); ++i)
        if (QString::fromLatin1(meta->method(i).name()).compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// Every assigned event slot of the screen and of what it owns, as
// "Owner.Component.OnEvent = Handler".
void collectAssignedEvents(const toolkit::TComponent &owner, QStringList &assigned, QStringList &strays)
{
    const auto visit = [&](const toolkit::TComponent &component) {
        for (const toolkit::TEventSlotBase *slot : component.events()) {
            if (!slot->assigned())
                continue;
            const QString where = owner.Name() + u'.' + component.Name() + u'.' + slot->name();
            assigned << where + QStringLiteral(" = ") + slot->handlerName();
            if (slot->handlerName().isEmpty() || !hasMethodNamed(owner, slot->handlerName()))
                strays << where;
        }
    };
    visit(owner);
    for (int i = 0; i < owner.ComponentCount(); ++i) {
        const toolkit::TComponent &part = *owner.Components(i);
        // A frame the screen owns answers to its own methods.
        if (part.ComponentCount() > 0 && QByteArray(part.metaObject()->className()).startsWith("shell::"))
            collectAssignedEvents(part, assigned, strays);
        else
            visit(part);
    }
}

bool isEventProperty(const toolkit::TFormProperty &property)
{
    return property.name.startsWith(QLatin1String("On")) && property.name.size() > 2 &&
           property.name.at(2).isUpper() && property.value.kind == toolkit::TFormValue::Kind::Identifier;
}

void dropEvents(toolkit::TFormObject &object)
{
    std::erase_if(object.properties, isEventProperty);
    for (toolkit::TFormObject &child : object.children)
        dropEvents(child);
}

// The nearest class above the screen's own that a form text may name: the
// screen's text read into one of those holds only what the text says.
const QMetaObject *plainBaseOf(const QObject &screen)
{
    for (const QMetaObject *meta = screen.metaObject()->superClass(); meta; meta = meta->superClass())
        if (toolkit::GetClass(toolkit::StreamClassName(meta)) == meta)
            return meta;
    return nullptr;
}

class ScreenFormTexts : public ShellStandInTest {};

TEST_F(ScreenFormTexts, EveryEventOfEveryScreenIsAMethodOfThatScreenByName)
{
    toolkit::TForm host(nullptr);
    for (const FixedScreen &row : FixedScreens()) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<toolkit::TComponent> screen;
        ASSERT_NO_THROW(screen.reset(row.make(host)));
        QStringList assigned, strays;
        collectAssignedEvents(*screen, assigned, strays);
        EXPECT_FALSE(assigned.isEmpty());
        EXPECT_TRUE(strays.isEmpty()) << strays.join(u' ').toStdString() << "\nof\n"
                                      << assigned.join(u'\n').toStdString();
    }
}

// The text is laid out as the writer lays it out, and read into a plain
// form or frame it writes back the same: nothing in it is lost, ignored or
// changed by the reader. (Its handlers are checked above, on the screen.)
TEST_F(ScreenFormTexts, EveryTextReadsInAndWritesBackUnchanged)
{
    toolkit::TForm host(nullptr);
    for (const FixedScreen &row : FixedScreens()) {
        SCOPED_TRACE(row.name);
        const QString text = QString::fromUtf8(toolkit::ReadFileBytes(row.formText));
        toolkit::TFormObject tree;
        ASSERT_NO_THROW(tree = toolkit::ParseFormText(text));
        EXPECT_EQ(toolkit::PrintFormText(tree).toStdString(), text.toStdString());

        const QMetaObject *base = plainBaseOf(*std::unique_ptr<toolkit::TComponent>(row.make(host)));
        ASSERT_NE(base, nullptr);
        dropEvents(tree);
        toolkit::TFormObject plainTree = tree;
        plainTree.className = toolkit::StreamClassName(base);
        std::unique_ptr<toolkit::TComponent> plain(
            qobject_cast<toolkit::TComponent *>(base->newInstance(Q_ARG(toolkit::TComponent *, &host))));
        ASSERT_NE(plain, nullptr);
        ASSERT_NO_THROW(toolkit::ReadComponentText(plain.get(), toolkit::PrintFormText(plainTree)));
        toolkit::TFormObject written = toolkit::DescribeComponent(plain.get());
        written.className = tree.className;
        EXPECT_EQ(toolkit::PrintFormText(written).toStdString(), toolkit::PrintFormText(tree).toStdString());
    }
}

// No form text the program carries goes unchecked.
TEST_F(ScreenFormTexts, EveryEmbeddedTextBelongsToAScreen)
{
    QStringList known;
    for (const FixedScreen &row : FixedScreens())
        known << row.formText;
    QDirIterator embedded(QStringLiteral(":/shell"), {QStringLiteral("*.form")}, QDir::Files,
                          QDirIterator::Subdirectories);
    int count = 0;
    while (embedded.hasNext()) {
        const QString path = embedded.next();
        ++count;
        EXPECT_TRUE(known.contains(path)) << path.toStdString() << " is read by no screen in the table";
    }
    EXPECT_EQ(count, known.size());
}

} // namespace
