// Every class a scripter can name, held to the rule of script_held_objects.h:
// each object-typed property (and each method without arguments that hands
// out an object) is read from a script, freed from the script, read again;
// a method of the holder that uses it runs; then the holder is freed. A
// guarded member reads as nil afterwards, a part refuses the Free; a member
// that neither guards nor refuses leaves a pointer to freed memory, which the
// walk reports (and the sanitizers catch where the walk cannot look).
//
// The named objects of every scripter ("Morvane", "Self", "Console", ...) are
// walked too: none of them can be freed.

#include "host/app/testsupport/script_host_fixture.h"

#include "host/app/mrv_app.h"
#include "host/app/script_classes.h"
#include "engine/registry/class_registry.h"
#include "engine/registry/host_type_info.h"
#include "languages/app_scripter.h"
#include "toolkit/component.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMetaMethod>
#include <QMetaProperty>
#include <QPointer>
#include <QSet>

#include <algorithm>
#include <cstdio>
#include <memory>
#include <vector>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MORVANE_WALK_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define MORVANE_WALK_ASAN 1
#endif
#ifdef MORVANE_WALK_ASAN
extern "C" int __sanitizer_get_ownership(const volatile void *p);
#endif

namespace {

// Classes whose instances the walk does not make: making one does more than
// build an object.
const QSet<QString> kNotMadeByTheWalk = {
    // The application object exists once; it is walked as "Morvane".
    QStringLiteral("TMrvApp"),
};

// Methods the walk does not call: they wait for a person or start work that
// outlives the call.
const QSet<QString> kNotCalledByTheWalk = {
    QStringLiteral("ShowModal"), QStringLiteral("RunModal"), QStringLiteral("Execute"),
    QStringLiteral("Create"), QStringLiteral("NewInstance"), QStringLiteral("Clone"),
};

// After a member was freed, a statement of the holder that uses it: it runs
// or raises a script error, never touches freed memory.
struct MemberUser {
    const char *className;
    const char *member;
    const char *statement;
};
const MemberUser kMemberUsers[] = {
    {"TMrvApp", "GlobalBitmap", "H.GlobalBitmapSaveToFile('walk.png');"},
    {"TMrvApp", "DBPostQueryBefore", "H.BtAssignToBeforeDataSet(nil);"},
    {"TmvSyntaxForm", "SyntaxMemo", "H.BtnClearAllClick;"},
    {"TmvSyntaxForm", "CmbLanguage", "H.CmbLanguageChange;"},
    {"TmvGameForm", "mvAnimateBitmap", "H.mvAnimation(1, 2, 90, 'walk.png');"},
    {"TMvMenuFrame", "menuAnimation", "H.CloseMenuBar;"},
    {"TMVProGrid", "DataSource", "H.ConnectDataSet(nil);"},
    {"TBindSourceDB", "DataSource", "H.DataSet := nil;"},
    {"TMvListView", "CheckedItemGUIDs", "H.GetCheckedItemCount;"},
};

bool isObjectType(QMetaType type)
{
    return type.flags().testFlag(QMetaType::PointerToQObject);
}

// Whether `object` starts a heap block of its own (Free can delete it);
// false for objects held by value inside another.
bool ownsItsMemory(const QObject *object)
{
#ifdef MORVANE_WALK_ASAN
    return __sanitizer_get_ownership(object) != 0;
#else
    (void)object;
    return true;
#endif
}

// Default values for a constructor's parameters; empty when one cannot be
// made (a pointer to something other than an owner, an unknown type).
class ConstructorArguments {
public:
    explicit ConstructorArguments(const QMetaMethod &constructor)
    {
        for (int i = 0; i < constructor.parameterCount(); ++i) {
            const QMetaType type = constructor.parameterMetaType(i);
            // Nil is a fine owner; nil for any other object may not be.
            const QByteArray typeName = type.name();
            const bool owner = typeName == "toolkit::TComponent*" || typeName == "QObject*";
            if (!type.isValid() || (type.flags().testFlag(QMetaType::IsPointer) && !owner)) {
                usable_ = false;
                return;
            }
            values_.push_back(type.create());
            arguments_.emplace_back(type.name(), values_.back());
            types_.push_back(type);
        }
    }
    ~ConstructorArguments()
    {
        for (std::size_t i = 0; i < values_.size(); ++i)
            types_[i].destroy(values_[i]);
    }
    ConstructorArguments(const ConstructorArguments &) = delete;
    ConstructorArguments &operator=(const ConstructorArguments &) = delete;

    bool usable() const { return usable_ && arguments_.size() <= 5; }
    QGenericArgument at(std::size_t i) const { return i < arguments_.size() ? arguments_[i] : QGenericArgument(); }

private:
    bool usable_ = true;
    std::vector<QMetaType> types_;
    std::vector<void *> values_;
    std::vector<QGenericArgument> arguments_;
};

// A new instance through the class's own invokable constructors, the one
// with the fewest parameters first; nullptr when none can be called.
QObject *makeInstance(const QMetaObject *meta)
{
    std::vector<QMetaMethod> constructors;
    for (int i = 0; i < meta->constructorCount(); ++i)
        constructors.push_back(meta->constructor(i));
    std::sort(constructors.begin(), constructors.end(),
              [](const QMetaMethod &a, const QMetaMethod &b) { return a.parameterCount() < b.parameterCount(); });
    for (const QMetaMethod &constructor : constructors) {
        const ConstructorArguments arguments(constructor);
        if (!arguments.usable())
            continue;
        if (QObject *made = meta->newInstance(arguments.at(0), arguments.at(1), arguments.at(2), arguments.at(3),
                                              arguments.at(4)))
            return made;
    }
    return nullptr;
}

// One object-typed member of a class: a property, or a method without
// arguments that hands out an object.
struct ObjectMember {
    QString name;
    bool writable = false;
    const QMetaObject *valueClass = nullptr;
    QMetaProperty property;
    bool isProperty = false;
};

std::vector<ObjectMember> objectMembersOf(const QMetaObject *meta)
{
    std::vector<ObjectMember> members;
    QSet<QString> seen;
    for (int i = 0; i < meta->propertyCount(); ++i) {
        const QMetaProperty property = meta->property(i);
        if (!isObjectType(property.metaType()) || seen.contains(QLatin1String(property.name())))
            continue;
        seen.insert(QLatin1String(property.name()));
        members.push_back(ObjectMember{QLatin1String(property.name()), property.isWritable(),
                                       property.metaType().metaObject(), property, true});
    }
    for (int i = 0; i < meta->methodCount(); ++i) {
        const QMetaMethod method = meta->method(i);
        const QString name = QLatin1String(method.name());
        if (method.methodType() != QMetaMethod::Method || method.access() != QMetaMethod::Public
            || method.parameterCount() != 0 || !isObjectType(method.returnMetaType()) || seen.contains(name)
            || kNotCalledByTheWalk.contains(name))
            continue;
        seen.insert(name);
        members.push_back(ObjectMember{name, false, method.returnMetaType().metaObject(), {}, false});
    }
    return members;
}

// What the walk found.
struct WalkTally {
    int classes = 0;
    int holdersMade = 0;
    int members = 0;
    int membersWithAnObject = 0;
    int namedObjects = 0;
};

class ScriptObjectsWalk : public hosttest::ScriptHostTest {
protected:
    // The member as C++ reads it, without touching the object.
    static QObject *peek(QObject *holder, const ObjectMember &member)
    {
        if (!member.isProperty)
            return nullptr;
        // The pointer as it is stored, never followed: it may point at freed
        // memory.
        const QVariant value = member.property.read(holder);
        return value.isValid() ? *static_cast<QObject *const *>(value.constData()) : nullptr;
    }

    QString run(KSTScripter &scripter, const QString &source)
    {
        try {
            return scriptResult(scripter, source);
        } catch (const std::exception &error) {
            return QStringLiteral("error: ") + QString::fromUtf8(error.what());
        }
    }

    // Walks one member of `holder` (a named object "H" of `scripter`).
    // False when the holder must not be freed any more.
    bool walkMember(KSTScripter &scripter, QObject *holder, const QString &className, const ObjectMember &member,
                    WalkTally &tally)
    {
        // A member may take its holder with it (a parent the script set).
        const QPointer<QObject> holderAlive = holder;
        SCOPED_TRACE((className + u'.' + member.name).toStdString());
        if (qEnvironmentVariableIsSet("MORVANE_WALK_TRACE"))
            std::fprintf(stderr, "walk %s.%s\n", qPrintable(className), qPrintable(member.name));
        ++tally.members;
        QObject *given = nullptr;
        // A writable slot that is empty gets an object of the script's own.
        if (member.writable && !peek(holder, member) && member.valueClass) {
            if (QObject *value = makeInstance(member.valueClass)) {
                scripter.AddObject(QStringLiteral("V"), value);
                given = value;
                run(scripter, QStringLiteral("begin H.%1 := V; end;").arg(member.name));
            }
        }
        if (!holderAlive)
            return true;
        // What the script reads, before the script frees it.
        QObject *before = nullptr;
        if (member.isProperty)
            before = peek(holder, member);
        if (!member.isProperty || before) {
            QPointer<QObject> watched = before;
            if (before && !ownsItsMemory(before)) {
                ADD_FAILURE() << "a part held by value, which Free would release: make it a HostPart";
                return true;
            }
            const QString freed = run(scripter, QStringLiteral("var O;\r\nbegin\r\n  O := H.%1;\r\n"
                                                               "  if O = nil then begin Result := 'nil'; Exit; end;\r\n"
                                                               "  try\r\n    O.Free;\r\n    Result := 'freed';\r\n"
                                                               "  except\r\n    Result := 'refused';\r\n  end;\r\n"
                                                               "end;")
                                                    .arg(member.name));
            if (freed != QLatin1String("nil"))
                ++tally.membersWithAnObject;
            // A member may raise a script error of its own when read.
            EXPECT_TRUE(freed == QLatin1String("nil") || freed == QLatin1String("freed")
                        || freed == QLatin1String("refused") || freed.startsWith(QLatin1String("error: ")))
                << freed.toStdString();
            if (!holderAlive)
                return true;
            if (freed == QLatin1String("freed") && member.isProperty && before && !watched) {
                // It is gone: the holder must not hand out its address.
                if (peek(holder, member) == before) {
                    ADD_FAILURE() << "reads a freed object: guard it (QPointer) or make it a part";
                    return false;
                }
            }
            // Read again from the script (nil, an object, or a script error
            // of the member's own), and let the holder use it.
            // A method may make a new object on each call: what it makes is
            // the script's, so the script frees it again.
            run(scripter, member.isProperty
                              ? QStringLiteral("var O;\r\nbegin\r\n  O := H.%1;\r\n  Result := 'read';\r\nend;").arg(member.name)
                              : QStringLiteral("var O;\r\nbegin\r\n  O := H.%1;\r\n  try\r\n    O.Free;\r\n  except\r\n  end;\r\n"
                                               "  Result := 'read';\r\nend;")
                                    .arg(member.name));
            for (const MemberUser &user : kMemberUsers)
                if (className == QLatin1String(user.className) && member.name == QLatin1String(user.member))
                    run(scripter, QStringLiteral("begin\r\n  try\r\n    %1\r\n  except\r\n  end;\r\nend;")
                                      .arg(QLatin1String(user.statement)));
        }
        delete QPointer<QObject>(given).data();
        return true;
    }

    void walkHolder(const QMetaObject *meta, QObject *holder, bool freeHolder, WalkTally &tally)
    {
        const QString className = engine::HostClassName(meta);
        KSTScripter scripter(slPascal);
        app().PrepareScripter(scripter, nullptr, QString());
        scripter.AddObject(QStringLiteral("H"), holder);
        QPointer<QObject> guard = holder;
        bool mayFree = true;
        for (const ObjectMember &member : objectMembersOf(meta)) {
            if (!guard)
                break;
            mayFree = walkMember(scripter, holder, className, member, tally) && mayFree;
        }
        if (freeHolder && guard && mayFree) {
            run(scripter, QStringLiteral("begin\r\n  try\r\n    H.Free;\r\n  except\r\n  end;\r\nend;"));
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            delete guard.data();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(ScriptObjectsWalk, EveryObjectMemberOfEveryScriptClassIsGuardedOrAPart)
{
    WalkTally tally;
    for (const QMetaObject *meta : host::ScriptClasses()) {
        const QString className = engine::HostClassName(meta);
        SCOPED_TRACE(className.toStdString());
        ++tally.classes;
        if (objectMembersOf(meta).empty() || kNotMadeByTheWalk.contains(className))
            continue;
        QObject *holder = makeInstance(meta);
        if (!holder)
            continue;
        ++tally.holdersMade;
        walkHolder(meta, holder, true, tally);
    }
    // The application object, whose members scripts reach as "Morvane".
    walkHolder(&host::TMrvApp::staticMetaObject, &app(), false, tally);
    RecordProperty("classes", tally.classes);
    RecordProperty("holders_made", tally.holdersMade);
    RecordProperty("members", tally.members);
    RecordProperty("members_with_an_object", tally.membersWithAnObject);
    std::printf("walk: %d classes, %d made, %d object members, %d held an object\n", tally.classes,
                tally.holdersMade, tally.members, tally.membersWithAnObject);
    EXPECT_GT(tally.classes, 200);
    EXPECT_GT(tally.members, 100);
}

TEST_F(ScriptObjectsWalk, NoNamedObjectOfAScripterCanBeFreed)
{
    KSTScripter scripter(slPascal);
    app().PrepareScripter(scripter, nullptr, QString());
    QStringList names;
    const TseClass &objects = scripter.InternalClass();
    for (int i = 0; i < objects.PropertyCount(); ++i)
        if (objects.Property(i).PropertyClass)
            names.append(objects.Property(i).Name());
    for (const char *expected : {"Morvane", "Self", "Console", "mvTemplateValues", "Application", "mvAlphaColor",
                                 "mvProLVObjects", "mvComponent", "mvUtils", "mvMath"})
        EXPECT_TRUE(names.contains(QLatin1String(expected), Qt::CaseInsensitive)) << expected;
    for (const QString &name : names) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_EQ(run(scripter, QStringLiteral("begin\r\n  try\r\n    %1.Free;\r\n    Result := 'freed';\r\n"
                                               "  except\r\n    Result := 'refused';\r\n  end;\r\n"
                                               "  if %1 <> nil then Result := Result + ', still there';\r\nend;")
                                    .arg(name)),
                  QStringLiteral("refused, still there"));
    }
    std::printf("walk: %d named objects\n", int(names.size()));
}

} // namespace
