/*
 * Reads a parsed form text into a component tree. Both entry points parse the text and hand the
 * tree to a FormReader. The reader names and sets up each object, creates children through the
 * part classes or the class table, parents them, and recurses into them. References to components
 * are queued and resolved at the end, once every named component exists, and then each component
 * read gets Loaded. On failure, the components made are deleted in reverse order and their loading
 * flags are cleared before the exception propagates.
 */
#include "toolkit/streaming/form_reader.h"

#include "toolkit/collection.h"
#include "toolkit/errors.h"
#include "toolkit/events.h"
#include "toolkit/fmx_object.h"
#include "toolkit/property_path.h"
#include "toolkit/streaming/class_table.h"
#include "toolkit/streaming/filer.h"
#include "toolkit/streaming/form_text.h"
#include "toolkit/streaming/property_values.h"

#include <QPointer>

#include <memory>
#include <vector>

namespace toolkit {

namespace {

// Finds one defined property of an object by name.
class DefinedPropertyFinder final : public TFiler {
public:
    // Matching is case-insensitive. Only the read callbacks are kept, because the writer and
    // hasData matter only for writing.
    explicit DefinedPropertyFinder(QString name) : name_(std::move(name)) {}
    void DefineBinaryProperty(const QString &name, std::function<QByteArray()>,
                              std::function<void(const QByteArray &)> read, bool) override
    {
        if (name.compare(name_, Qt::CaseInsensitive) == 0)
            binary = std::move(read);
    }
    void DefineStrings(const QString &name, std::function<QStringList()>, std::function<void(const QStringList &)> read,
                       bool) override
    {
        if (name.compare(name_, Qt::CaseInsensitive) == 0)
            strings = std::move(read);
    }
    // Stays empty unless a matching binary definition was seen, and a later match with the same
    // name overwrites an earlier one.
    std::function<void(const QByteArray &)> binary;
    std::function<void(const QStringList &)> strings;

private:
    QString name_;
};

// Something wrong with one property: reported with the component and the
// property it was read for.
struct PropertyError {
    // Thrown without a location. readObject catches it and adds the component, property, line and
    // column through fail.
    QString message;
};

class FormReader {
public:
    // options_ is a reference, so the options must outlive the reader; both entry points keep them
    // alive for the whole read.
    FormReader(TComponent *root, const TFormReadOptions &options) : root_(root), options_(options) {}

    void read(const TFormObject &object)
    {
        // References resolve only after the whole tree is read, so a property may name a component
        // that the text defines further down.
        try {
            readObject(object, root_);
            resolveReferences();
        } catch (...) {
            // The newest components are deleted first. QPointer gives null for a component already
            // gone, and deleting null does nothing. The root is not in created_.
            for (auto it = created_.rbegin(); it != created_.rend(); ++it)
                delete it->data();
            // On failure, loading is switched off without calling Loaded, so components that were
            // only half read are never reported as loaded.
            for (const QPointer<TComponent> &component : loading_)
                if (component)
                    component->setLoading(false);
            throw;
        }
        // Loaded runs in the order reading began: the root first, then its children depth-first.
        for (const QPointer<TComponent> &component : loading_)
            if (component)
                component->Loaded();
    }

private:
    // target is a QPointer, so a target destroyed before resolution is skipped. where holds the
    // dotted property name used in messages.
    struct Reference {
        QPointer<QObject> target;
        QMetaProperty property;
        QString name;
        QString where;
        int line, column;
    };

    [[noreturn]] static void fail(const QString &where, const QString &message, int line, int column)
    {
        throw EReadError(QStringLiteral("Error reading %1: %2 (line %3, column %4)").arg(where, message).arg(line).arg(column));
    }

    static QString nameOf(const TComponent *component)
    {
        return component->Name().isEmpty() ? component->ClassName() : component->Name();
    }

    void readObject(const TFormObject &object, TComponent *instance)
    {
        // The instance is recorded as soon as loading starts, so read can later clear the flag or
        // call Loaded on it.
        instance->setLoading(true);
        loading_.emplace_back(instance);
        // Renames only when the text gives a different name. A SetName exception becomes a read
        // error at the object's position.
        if (!object.name.isEmpty() && instance->Name() != object.name) {
            try {
                instance->SetName(object.name);
            } catch (const rtl::Exception &e) {
                fail(object.name, e.message(), object.line, object.column);
            }
        }
        for (const TFormProperty &property : object.properties) {
            const QString where = nameOf(instance) + u'.' + property.name;
            try {
                setProperty(instance, instance, property);
            } catch (const PropertyError &e) {
                fail(where, e.message, property.line, property.column);
            } catch (const EReadError &) {
                throw;
            } catch (const rtl::Exception &e) {
                fail(where, e.message(), property.line, property.column);
            }
        }
        // Children are read after the object's own properties.
        for (const TFormObject &child : object.children)
            readChild(child, instance);
    }

    const QMetaObject *partClass(const QString &name) const
    {
        // The root's declared part classes are checked before the class table, so they win over a
        // registered class with the same stream name.
        for (const QMetaObject *meta : options_.PartClasses)
            if (StreamClassName(meta).compare(name, Qt::CaseInsensitive) == 0)
                return meta;
        return nullptr;
    }

    void readChild(const TFormObject &object, TComponent *enclosing)
    {
        TComponent *child = nullptr;
        // An inherited object is not created: it must already exist under the root with that name,
        // and it only gets its properties set.
        if (object.kind == TFormObject::Kind::Inherited) {
            child = root_->FindComponent(object.name);
            if (!child)
                fail(object.name, QStringLiteral("Ancestor for '%1' not found").arg(object.name), object.line,
                     object.column);
        } else {
            const QMetaObject *meta = partClass(object.className);
            if (!meta)
                meta = GetClass(object.className);
            // EClassNotFound is thrown directly rather than through fail, so callers can tell it
            // apart from EReadError.
            if (!meta)
                throw EClassNotFound(QStringLiteral("Class %1 not found (line %2, column %3)")
                                         .arg(object.className)
                                         .arg(object.line)
                                         .arg(object.column));
            // Every created child is owned by the root, however deep the text nests it; nesting
            // only decides the parent below.
            child = CreateComponent(*meta, root_);
            if (!child)
                fail(object.name, QStringLiteral("%1 cannot be created").arg(object.className), object.line,
                     object.column);
            // Recorded right after creation, so a failing SetName or property read still frees it.
            created_.emplace_back(child);
            if (!object.name.isEmpty()) {
                try {
                    child->SetName(object.name);
                } catch (const rtl::Exception &e) {
                    fail(object.name, e.message(), object.line, object.column);
                }
            }
        }
        // Parenting happens only when both are TFmxObjects and the child is not already under that
        // parent; other components are only owned.
        auto *fmxChild = qobject_cast<TFmxObject *>(child);
        auto *fmxParent = qobject_cast<TFmxObject *>(enclosing);
        if (fmxChild && fmxParent && fmxChild->Parent() != fmxParent)
            fmxParent->AddObject(fmxChild);
        readObject(object, child);
    }

    void setProperty(TComponent *component, QObject *target, const TFormProperty &property)
    {
        // "Position.X" resolves to the Position object and its X property. A name on the way that
        // selects no object gives "Property <that name> does not exist".
        const TPropertyPathEnd end = ResolvePropertyPath(target, property.name);
        if (!end.object)
            throw PropertyError{QStringLiteral("Property %1 does not exist").arg(end.missingName)};
        QObject *object = end.object;
        const QString &last = end.lastName;
        const TFormValue &value = property.value;
        const QMetaProperty &meta = end.property;
        // A published property is tried first, then an event of that name, then a defined
        // property; the first match wins.
        if (meta.isValid()) {
            // Object-valued properties are never assigned a converted value: they are filled as
            // collections or set as component references.
            if (meta.metaType().flags().testFlag(QMetaType::PointerToQObject)) {
                setObjectProperty(object, meta, property);
                return;
            }
            if (!meta.isWritable())
                throw PropertyError{QStringLiteral("Property %1 is read-only").arg(last)};
            // Both an invalid conversion and a write the property refuses give "Invalid property
            // value".
            const QVariant converted = PropertyValueOf(value, meta);
            if (!converted.isValid() || !meta.write(object, converted))
                throw PropertyError{QStringLiteral("Invalid property value")};
            return;
        }
        auto *persistent = qobject_cast<TPersistent *>(object);
        if (TEventSlotBase *slot = persistent ? persistent->findEvent(last) : nullptr) {
            if (value.kind != TFormValue::Kind::Identifier)
                throw PropertyError{QStringLiteral("Invalid property value")};
            // When the object holding the event is not a component, the component whose property
            // this is gets passed instead; inside a collection item that is nullptr.
            auto *owner = qobject_cast<TComponent *>(object) ? qobject_cast<TComponent *>(object) : component;
            bindEvent(owner, *slot, value.text);
            return;
        }
        if (persistent && setDefinedProperty(persistent, last, value))
            return;
        throw PropertyError{QStringLiteral("Property %1 does not exist").arg(last)};
    }

    void setObjectProperty(QObject *object, const QMetaProperty &meta, const TFormProperty &property)
    {
        const TFormValue &value = property.value;
        QObject *current = meta.read(object).value<QObject *>();
        // The collection's items are replaced: it is cleared, then one item is added for each item
        // in the text, all between BeginUpdate and EndUpdate.
        if (auto *collection = qobject_cast<TCollection *>(current); collection && value.kind == TFormValue::Kind::Collection) {
            collection->BeginUpdate();
            collection->Clear();
            for (const auto &item : value.items) {
                TCollectionItem *made = collection->Add();
                for (const TFormProperty &itemProperty : item)
                    setProperty(nullptr, made, itemProperty);
            }
            collection->EndUpdate();
            return;
        }
        // A reference to another component, by name.
        if (meta.isWritable() && value.kind == TFormValue::Kind::Identifier
            && meta.metaType().metaObject()->inherits(&TComponent::staticMetaObject)) {
            // "nil", in any case, clears the reference at once. Any other name waits for
            // resolveReferences, because that component may come later in the text.
            if (value.text.compare(QLatin1String("nil"), Qt::CaseInsensitive) == 0) {
                meta.write(object, QVariant(meta.metaType(), nullptr));
                return;
            }
            references_.push_back({object, meta, value.text, property.name, property.line, property.column});
            return;
        }
        throw PropertyError{QStringLiteral("Invalid property value")};
    }

    bool setDefinedProperty(TPersistent *object, const QString &name, const TFormValue &value)
    {
        DefinedPropertyFinder finder(name);
        // The object announces all of its defined properties to the finder, which keeps the reader
        // of the one named.
        object->DefineProperties(finder);
        if (finder.binary) {
            // The value's kind must match the definition: hex data for binary, and a list of
            // strings only for lines.
            if (value.kind != TFormValue::Kind::Binary)
                throw PropertyError{QStringLiteral("Invalid binary value")};
            finder.binary(value.bytes);
            return true;
        }
        if (finder.strings) {
            if (value.kind != TFormValue::Kind::List)
                throw PropertyError{QStringLiteral("Invalid property value")};
            QStringList lines;
            for (const TFormValue &element : value.elements) {
                if (element.kind != TFormValue::Kind::String)
                    throw PropertyError{QStringLiteral("String expected")};
                lines << element.text;
            }
            finder.strings(lines);
            return true;
        }
        return false;
    }

    void bindEvent(TComponent *component, TEventSlotBase &slot, const QString &method)
    {
        // A FindMethod that is set replaces the default, which binds a method of the root.
        const bool bound = options_.FindMethod ? options_.FindMethod(component, slot, method)
                                               : slot.bindMethod(root_, method);
        if (bound)
            return;
        // Without UnknownEvent, an unbound handler fails the read. With it, the names are passed
        // on and reading continues.
        if (!options_.UnknownEvent)
            throw PropertyError{QStringLiteral("Method %1 not found").arg(method)};
        options_.UnknownEvent(component, slot.name(), method);
    }

    void resolveReferences()
    {
        for (const Reference &reference : references_) {
            if (!reference.target)
                continue;
            // The root can be referenced by its own name, which is checked before the components
            // it owns.
            TComponent *found = reference.name.compare(root_->Name(), Qt::CaseInsensitive) == 0
                                    ? root_.data()
                                    : root_->FindComponent(reference.name);
            const QMetaObject *wanted = reference.property.metaType().metaObject();
            // The component must be of the property's class or a subclass. A label named Send for
            // a button property fails with "no TButton named Send".
            if (!found || !found->metaObject()->inherits(wanted))
                fail(reference.where, QStringLiteral("Invalid property value: no %1 named %2")
                                          .arg(QString::fromLatin1(wanted->className()).section(u':', -1), reference.name),
                     reference.line, reference.column);
            QObject *pointer = found;
            // The variant is built from the property's pointer type and the address of pointer, so
            // it holds the found component typed as the property expects.
            reference.property.write(reference.target, QVariant(reference.property.metaType(), &pointer));
        }
    }

    QPointer<TComponent> root_;
    const TFormReadOptions &options_;
    std::vector<QPointer<TComponent>> created_;
    std::vector<QPointer<TComponent>> loading_;
    std::vector<Reference> references_;
};

} // namespace

void ReadComponentText(TComponent *root, const QString &text, const TFormReadOptions &options)
{
    // A null root is refused before the text is parsed.
    if (!root)
        throw EReadError(QStringLiteral("A form text needs a component to read into"));
    const TFormObject tree = ParseFormText(text);
    FormReader(root, options).read(tree);
}

TComponent *CreateComponentFromText(const QString &text, TComponent *owner, const TFormReadOptions &options)
{
    const TFormObject tree = ParseFormText(text);
    // Only the class table is consulted for the root, not PartClasses; an unknown class raises
    // EClassNotFound.
    const QMetaObject *meta = FindClass(tree.className);
    // The root is created without an owner and held by unique_ptr, so a failed read deletes it.
    // Only after success is it inserted into owner and released.
    std::unique_ptr<TComponent> root(CreateComponent(*meta, nullptr));
    if (!root)
        throw EReadError(QStringLiteral("%1 cannot be created").arg(tree.className));
    FormReader(root.get(), options).read(tree);
    if (owner)
        owner->InsertComponent(root.get());
    return root.release();
}

} // namespace toolkit
