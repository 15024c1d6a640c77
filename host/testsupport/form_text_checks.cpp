/*
 * Test checks for screens that come with form texts. One group compares each screen's assigned
 * events with its methods, both on the built screen and line by line in its text. Another parses a
 * text, prints it back unchanged, reads it without events into an instance of a base class, and
 * compares what that instance writes with the text. A third checks that every embedded .form file
 * is some screen row's text. The Every- functions run these over FixedScreen rows, making each
 * screen on one host form that the base-class instances share.
 */
#include "host/testsupport/form_text_checks.h"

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

namespace formtexttest {

namespace {

bool hasMethodNamed(const QObject &screen, const QString &name)
{
    // methodCount includes inherited methods, and names compare without regard to case, so
    // "formshow" finds a method FormShow of any ancestor.
    const QMetaObject *meta = screen.metaObject();
    for (int i = 0; i < meta->methodCount(); ++i)
        if (QString::fromLatin1(meta->method(i).name()).compare(name, Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// The nearest class above the screen's own that a form text may name: the
// screen's text read into one of those holds only what the text says.
const QMetaObject *plainBaseOf(const QMetaObject &screenClass)
{
    // A class counts when the stream class table gives back that same meta-object for its stream
    // name, which means the reader can make it from a text.
    for (const QMetaObject *meta = screenClass.superClass(); meta; meta = meta->superClass())
        if (toolkit::GetClass(toolkit::StreamClassName(meta)) == meta)
            return meta;
    return nullptr;
}

// The nearest class above the screen's own that can be made on its own: the
// parts and handlers it makes are the screen's base, not the screen's.
const QMetaObject *makingBaseOf(const QMetaObject &screenClass)
{
    // A Qt class whose meta-object lists constructors can be made through newInstance; the first
    // such ancestor is taken.
    for (const QMetaObject *meta = screenClass.superClass(); meta; meta = meta->superClass())
        if (meta->constructorCount() > 0)
            return meta;
    return nullptr;
}

std::unique_ptr<toolkit::TComponent> newPlain(const QMetaObject &base, toolkit::TForm &host)
{
    // The host is passed as the constructor's TComponent owner. The result is null when no such
    // constructor matches or the object is not a TComponent; callers assert on that.
    return std::unique_ptr<toolkit::TComponent>(
        qobject_cast<toolkit::TComponent *>(base.newInstance(Q_ARG(toolkit::TComponent *, &host))));
}

QString handlerOf(const toolkit::TComponent &component, const QString &event)
{
    // Exact name match. An absent or unassigned slot both give an empty string, so a base without
    // the event never equals a screen's handler.
    for (const toolkit::TEventSlotBase *slot : component.events())
        if (slot->name() == event)
            return slot->assigned() ? slot->handlerName() : QString();
    return QString();
}

// Every assigned event slot of the screen and of what it owns, as
// "Owner.Component.OnEvent = Handler"; the base's own are skipped.
class EventWalk {
public:
    EventWalk(const QByteArray &module, const toolkit::TComponent *base) : module_(module), base_(base) {}

    // Parts the base reference also has are skipped, but only at the screen's own level. A part
    // that owns parts and whose class lies in the screen's namespace is a frame: it is walked as
    // an owner of its own, so its handlers are checked against the frame's methods.
    void collect(const toolkit::TComponent &owner, bool isScreen)
    {
        visit(owner, owner, isScreen);
        for (int i = 0; i < owner.ComponentCount(); ++i) {
            const toolkit::TComponent &part = *owner.Components(i);
            if (isScreen && base_ && base_->FindComponent(part.Name()))
                continue; // a part the base class makes
            // A frame the screen owns answers to its own methods.
            if (part.ComponentCount() > 0 && QByteArray(part.metaObject()->className()).startsWith(module_))
                collect(part, false);
            else
                visit(owner, part, false);
        }
    }

    // assigned lists every reported binding for the failure message; strays lists those whose
    // handler is empty or not a method of the owner.
    QStringList assigned, strays;

private:
    void visit(const toolkit::TComponent &owner, const toolkit::TComponent &component, bool isScreen)
    {
        for (const toolkit::TEventSlotBase *slot : component.events()) {
            if (!slot->assigned())
                continue;
            // At screen level, a slot bound to the same handler as on the base reference belongs
            // to the base and is not reported.
            if (isScreen && base_ && handlerOf(*base_, slot->name()) == slot->handlerName())
                continue; // assigned as the base class assigns it
            const QString where = owner.Name() + u'.' + component.Name() + u'.' + slot->name();
            assigned << where + QStringLiteral(" = ") + slot->handlerName();
            if (slot->handlerName().isEmpty() || !hasMethodNamed(owner, slot->handlerName()))
                strays << where;
        }
    }

    QByteArray module_;
    const toolkit::TComponent *base_;
};

bool isEventProperty(const toolkit::TFormProperty &property)
{
    // "OnClick = ButtonClick" counts. "Only = x" (lowercase third letter) and a bare "On" do not,
    // nor any value that is not an identifier.
    return property.name.startsWith(QLatin1String("On")) && property.name.size() > 2 &&
           property.name.at(2).isUpper() && property.value.kind == toolkit::TFormValue::Kind::Identifier;
}

// An "OnEvent = Handler" line of a form text, on the object it sits in.
struct TextEventLine {
    QString object;  // empty for the root
    QString event;
    QString handler;

    QString described() const
    {
        return (object.isEmpty() ? QStringLiteral("(root)") : object) + u'.' + event + QStringLiteral(" = ") + handler;
    }
};

void collectEventLines(const toolkit::TFormObject &object, bool isRoot, std::vector<TextEventLine> &lines)
{
    // Root lines carry an empty object name, which unboundReason takes as the screen itself.
    // Deeper objects go by their own name only.
    for (const toolkit::TFormProperty &property : object.properties)
        if (isEventProperty(property))
            lines.push_back({isRoot ? QString() : object.name, property.name, property.value.text});
    for (const toolkit::TFormObject &child : object.children)
        collectEventLines(child, false, lines);
}

const toolkit::TEventSlotBase *slotNamed(const toolkit::TComponent &component, const QString &event)
{
    for (const toolkit::TEventSlotBase *slot : component.events())
        if (slot->name().compare(event, Qt::CaseInsensitive) == 0)
            return slot;
    return nullptr;
}

// Why the line is not bound on the screen as the text says; empty when it is.
QString unboundReason(const toolkit::TComponent &screen, const TextEventLine &line)
{
    // The checks run from part to event to assignment to handler, and the first failure is the
    // reason given. Event and handler names compare without regard to case; the method is looked
    // up on the screen.
    const toolkit::TComponent *component = line.object.isEmpty() ? &screen : screen.FindComponent(line.object);
    if (!component)
        return QStringLiteral("the screen has no part of that name");
    const toolkit::TEventSlotBase *slot = slotNamed(*component, line.event);
    if (!slot)
        return QStringLiteral("the part has no such event");
    if (!slot->assigned())
        return QStringLiteral("the event is left unassigned");
    if (slot->handlerName().compare(line.handler, Qt::CaseInsensitive) != 0)
        return QStringLiteral("the event is bound to \"") + slot->handlerName() + u'"';
    if (!hasMethodNamed(screen, line.handler))
        return QStringLiteral("the screen has no method of that name");
    return QString();
}

void dropEvents(toolkit::TFormObject &object)
{
    // Events are checked by ExpectEveryEventIsAMethodOfTheScreen, so the round trip compares only
    // what is left.
    std::erase_if(object.properties, isEventProperty);
    for (toolkit::TFormObject &child : object.children)
        dropEvents(child);
}

QString describedProperty(const toolkit::TFormProperty &property)
{
    // The property is printed inside a throwaway object of class "T". The header line and the last
    // two sections are dropped, leaving only the property's text for the message.
    toolkit::TFormObject holder;
    holder.className = QStringLiteral("T");
    holder.properties = {property};
    return PrintFormText(holder).section(u'\n', 1, -3).trimmed();
}

// What the text says of an inherited object, found in what was written;
// its objects exactly. Each difference as a line.
void compareInherited(const toolkit::TFormObject &said, const toolkit::TFormObject &written, const QString &where,
                      QStringList &differences)
{
    // Order is ignored and extra written properties are allowed, since the base makes them. Only
    // what the text says must come back equal.
    for (const toolkit::TFormProperty &property : said.properties)
        if (std::find(written.properties.begin(), written.properties.end(), property) == written.properties.end())
            differences << where + QStringLiteral(": ") + describedProperty(property) + QStringLiteral(" did not come back");
    // Children are matched by name without regard to case. An inherited child is compared the same
    // loose way; any other child must print exactly as in the text.
    for (const toolkit::TFormObject &child : said.children) {
        const auto found = std::find_if(written.children.begin(), written.children.end(),
                                        [&](const toolkit::TFormObject &w) {
                                            return w.name.compare(child.name, Qt::CaseInsensitive) == 0;
                                        });
        const QString at = where + u'.' + child.name;
        if (found == written.children.end()) {
            differences << at + QStringLiteral(" was not written");
        } else if (child.kind == toolkit::TFormObject::Kind::Inherited) {
            compareInherited(child, *found, at, differences);
        } else if (PrintFormText(*found) != PrintFormText(child)) {
            differences << at + QStringLiteral(" came back as\n") + PrintFormText(*found) + QStringLiteral("instead of\n")
                               + PrintFormText(child);
        }
    }
}

// The classes of everything the screen owns, its frames' parts included.
void collectPartClasses(const toolkit::TComponent &owner, std::vector<const QMetaObject *> &classes)
{
    for (int i = 0; i < owner.ComponentCount(); ++i) {
        const toolkit::TComponent &part = *owner.Components(i);
        // Each class is listed once, however many parts share it, and parts of parts are included.
        if (std::find(classes.begin(), classes.end(), part.metaObject()) == classes.end())
            classes.push_back(part.metaObject());
        collectPartClasses(part, classes);
    }
}

} // namespace

void ExpectEveryEventIsAMethodOfTheScreen(const toolkit::TComponent &screen, const QString &formText,
                                          toolkit::TForm &host)
{
    const QByteArray className = screen.metaObject()->className();
    // For "app::TOrderScreen" this gives "app::", the prefix EventWalk uses to tell the screen's
    // own frames from toolkit parts.
    const QByteArray module = className.left(className.indexOf("::") + 2);
    const QMetaObject *base = makingBaseOf(*screen.metaObject());
    ASSERT_NE(base, nullptr);
    // A freshly made base supplies the parts and handlers to subtract, so the walk reports only
    // what the screen itself adds.
    const std::unique_ptr<toolkit::TComponent> reference = newPlain(*base, host);
    ASSERT_NE(reference, nullptr);
    EventWalk walk(module, reference.get());
    walk.collect(screen, true);
    EXPECT_TRUE(walk.strays.isEmpty()) << walk.strays.join(u' ').toStdString() << "\nof\n"
                                       << walk.assigned.join(u'\n').toStdString();

    // What the text assigns (an inherited text: what it adds) is on the
    // screen as the text says it; a text may assign nothing at all.
    toolkit::TFormObject tree;
    ASSERT_NO_THROW(tree = toolkit::ParseFormText(QString::fromUtf8(toolkit::ReadFileBytes(formText))));
    std::vector<TextEventLine> lines;
    collectEventLines(tree, true, lines);
    QStringList unbound;
    for (const TextEventLine &line : lines)
        if (const QString reason = unboundReason(screen, line); !reason.isEmpty())
            unbound << line.described() + QStringLiteral(": ") + reason;
    EXPECT_TRUE(unbound.isEmpty()) << unbound.size() << " of the text's " << lines.size()
                                   << " event lines are not bound as it says:\n"
                                   << unbound.join(u'\n').toStdString();
}

void ExpectTextReadsInAndWritesBackUnchanged(const QString &formText, std::unique_ptr<toolkit::TComponent> screen,
                                             toolkit::TForm &host)
{
    const QMetaObject &screenClass = *screen->metaObject();
    toolkit::TFormReadOptions options;
    // The screen is needed only for its class and its part classes, which let the reader make
    // every part the text names. It is destroyed before the base-class instance is made on the
    // same host.
    collectPartClasses(*screen, options.PartClasses);
    screen.reset();

    const QString text = QString::fromUtf8(toolkit::ReadFileBytes(formText));
    toolkit::TFormObject tree;
    ASSERT_NO_THROW(tree = toolkit::ParseFormText(text));
    // Parsing and printing must give back the file byte for byte, or every later comparison would
    // be against a different text.
    EXPECT_EQ(toolkit::PrintFormText(tree).toStdString(), text.toStdString());

    // An inherited root adds to the parts its base makes; a plain one is
    // the whole screen.
    const bool inherited = tree.kind == toolkit::TFormObject::Kind::Inherited;
    // An inherited text adds to what a constructible base makes; a plain text is read into the
    // nearest class the stream table knows.
    const QMetaObject *base = inherited ? makingBaseOf(screenClass) : plainBaseOf(screenClass);
    ASSERT_NE(base, nullptr);
    dropEvents(tree);
    toolkit::TFormObject plainTree = tree;
    // The root's class is renamed to the base's stream name so the text describes the object it is
    // read into.
    plainTree.className = toolkit::StreamClassName(base);
    const std::unique_ptr<toolkit::TComponent> plain = newPlain(*base, host);
    ASSERT_NE(plain, nullptr);
    ASSERT_NO_THROW(toolkit::ReadComponentText(plain.get(), toolkit::PrintFormText(plainTree), options));
    // What the instance writes is compared with the text: an inherited text as a subset, a plain
    // one in full.
    toolkit::TFormObject written = toolkit::DescribeComponent(plain.get());
    if (inherited) {
        QStringList differences;
        compareInherited(tree, written, tree.className, differences);
        EXPECT_TRUE(differences.isEmpty()) << differences.join(u'\n').toStdString();
        return;
    }
    // The written root carries the base's class name, so the text's name is put back before the
    // whole printout is compared.
    written.className = tree.className;
    EXPECT_EQ(toolkit::PrintFormText(written).toStdString(), toolkit::PrintFormText(tree).toStdString());
}

void ExpectEveryEmbeddedTextIsKnown(const QString &resourceRoot, const QStringList &known)
{
    QDirIterator embedded(resourceRoot, {QStringLiteral("*.form")}, QDir::Files, QDirIterator::Subdirectories);
    int count = 0;
    while (embedded.hasNext()) {
        const QString path = embedded.next();
        ++count;
        EXPECT_TRUE(known.contains(path)) << path.toStdString() << " is read by no screen in the table";
    }
    // Equal counts also catch a row whose path has no file, and two rows naming one file. Paths
    // compare as plain strings, so rows must spell them as QDirIterator does under resourceRoot.
    EXPECT_EQ(count, known.size());
}

void ExpectEveryEventOfEveryScreenIsAMethod(const std::vector<FixedScreen> &screens)
{
    // One host serves every row, and every base-class instance made while checking it.
    toolkit::TForm host(nullptr);
    for (const FixedScreen &row : screens) {
        SCOPED_TRACE(row.name);
        std::unique_ptr<toolkit::TComponent> screen;
        // A screen that throws while being made stops the whole loop, since the assertion returns
        // from this function.
        ASSERT_NO_THROW(screen.reset(row.make(host)));
        ExpectEveryEventIsAMethodOfTheScreen(*screen, row.formText, host);
    }
}

void ExpectEveryTextReadsInAndWritesBackUnchanged(const std::vector<FixedScreen> &screens)
{
    toolkit::TForm host(nullptr);
    for (const FixedScreen &row : screens) {
        SCOPED_TRACE(row.name);
        ExpectTextReadsInAndWritesBackUnchanged(row.formText, std::unique_ptr<toolkit::TComponent>(row.make(host)),
                                                host);
    }
}

void ExpectEveryEmbeddedTextBelongsToAScreen(const QString &resourceRoot, const std::vector<FixedScreen> &screens)
{
    QStringList known;
    for (const FixedScreen &row : screens)
        known << row.formText;
    ExpectEveryEmbeddedTextIsKnown(resourceRoot, known);
}

} // namespace formtexttest
