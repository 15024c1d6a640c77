/*
 * Builds a TFormObject tree from live components for the form text printer. FormWriter starts at
 * the root: each component's readable, stored properties are compared with a fresh object of the
 * same class, made once per class and kept for the writer's lifetime, and only the differences are
 * written. Sub-objects add dotted names, collections are written whole, defined properties and
 * named event handlers follow the published ones. Children come in two passes: the root's owned
 * components without a visual parent, then the visual children of each control. DescribeComponent
 * returns the tree and WriteComponentText prints it.
 */
#include "toolkit/streaming/form_writer.h"

#include "toolkit/collection.h"
#include "toolkit/events.h"
#include "toolkit/fmx_object.h"
#include "toolkit/streaming/class_table.h"
#include "toolkit/streaming/filer.h"
#include "toolkit/streaming/form_text.h"
#include "toolkit/streaming/property_values.h"

#include <memory>
#include <unordered_map>

namespace toolkit {

namespace {

// Gives what an object defines beyond its published properties.
class DefinedPropertyWriter final : public TFiler {
public:
    DefinedPropertyWriter(std::vector<TFormProperty> &out, QString prefix) : out_(out), prefix_(std::move(prefix)) {}
    // Only the write callback is used; the read callback is ignored. When the object reports no
    // data the property is left out, and prefix_ makes the name dotted when it comes from a
    // sub-object.
    void DefineBinaryProperty(const QString &name, std::function<QByteArray()> write,
                              std::function<void(const QByteArray &)>, bool hasData) override
    {
        if (!hasData)
            return;
        TFormProperty property;
        property.name = prefix_ + name;
        property.value.kind = TFormValue::Kind::Binary;
        property.value.bytes = write();
        out_.push_back(property);
    }
    // Each line returned by write() becomes one String element of a List value.
    void DefineStrings(const QString &name, std::function<QStringList()> write,
                       std::function<void(const QStringList &)>, bool hasData) override
    {
        if (!hasData)
            return;
        TFormProperty property;
        property.name = prefix_ + name;
        property.value.kind = TFormValue::Kind::List;
        for (const QString &line : write()) {
            TFormValue element;
            element.kind = TFormValue::Kind::String;
            element.text = line;
            property.value.elements.push_back(element);
        }
        out_.push_back(property);
    }

private:
    std::vector<TFormProperty> &out_;
    QString prefix_;
};

class FormWriter {
public:
    explicit FormWriter(TComponent *root) : root_(root) {}

    // Order of the result: properties, then for the root only its owned components that are not
    // controls or have no parent, then visual children. An owned control that has a parent is
    // reached through that parent, so the root's loop leaves it out.
    TFormObject describe(TComponent *component)
    {
        TFormObject object;
        object.name = component->Name();
        object.className = StreamClassName(component->metaObject());
        describeProperties(component, defaultsFor(component), QString(), object.properties);
        if (component == root_)
            for (int i = 0; i < root_->ComponentCount(); ++i) {
                TComponent *owned = root_->Components(i);
                auto *fmx = qobject_cast<TFmxObject *>(owned);
                if (!fmx || !fmx->Parent())
                    object.children.push_back(describe(owned));
            }
        if (auto *fmx = qobject_cast<TFmxObject *>(component))
            describeChildren(fmx, object);
        return object;
    }

private:
    // A new object of the component's class, for its defaults.
    QObject *defaultsFor(TComponent *component)
    {
        // The default object is cached by meta-object, has no owner and is freed with the writer.
        // Parts its constructor creates are part of the default too.
        const QMetaObject *meta = component->metaObject();
        auto it = defaults_.find(meta);
        if (it == defaults_.end())
            it = defaults_.emplace(meta, std::unique_ptr<TComponent>(CreateComponent(*meta, nullptr))).first;
        return it->second.get();
    }

    void describeChildren(TFmxObject *parent, TFormObject &object)
    {
        // A child not owned by the root is treated as part of its parent: it gets no object of its
        // own and its children are lifted to the current level, recursively.
        for (TFmxObject *child : parent->children()) {
            if (child->Owner() == root_)
                object.children.push_back(describe(child));
            else
                // A part of its parent (a scroll box's content): its children
                // are written as the parent's.
                describeChildren(child, object);
        }
    }

    void describeProperties(QObject *object, QObject *defaults, const QString &prefix, std::vector<TFormProperty> &out)
    {
        const QMetaObject *meta = object->metaObject();
        // Starting after QObject's own properties skips objectName and keeps only those declared
        // by the toolkit classes.
        for (int i = QObject::staticMetaObject.propertyCount(); i < meta->propertyCount(); ++i) {
            const QMetaProperty property = meta->property(i);
            if (!property.isStored() || !property.isReadable())
                continue;
            const QString name = prefix + QLatin1String(property.name());
            const QVariant value = property.read(object);
            // Without a default object, original is an empty QVariant and every writable value is
            // written.
            const QVariant original = defaults ? property.read(defaults) : QVariant();
            // Object-typed properties are handled before the writable and default checks, because
            // a read-only sub-object still has inner properties to write.
            if (property.metaType().flags().testFlag(QMetaType::PointerToQObject)) {
                describeObjectProperty(property, value.value<QObject *>(), original.value<QObject *>(), name, out);
                continue;
            }
            // A read-only plain value could not be set back on reading, and one equal to the
            // default needs no line.
            if (!property.isWritable() || (defaults && value == original))
                continue;
            // FormValueOf returns nothing for types it cannot express; such properties are left
            // out without error.
            if (std::optional<TFormValue> text = FormValueOf(value, property))
                out.push_back({name, *text});
        }
        // Defined properties and handlers come after the published ones and take the same prefix,
        // so a sub-object's handlers read as "Font.OnChange"-style dotted names.
        if (auto *persistent = qobject_cast<TPersistent *>(object)) {
            DefinedPropertyWriter defined(out, prefix);
            persistent->DefineProperties(defined);
            for (TEventSlotBase *slot : persistent->events())
                if (!slot->handlerName().isEmpty()) {
                    TFormProperty handler;
                    handler.name = prefix + slot->name();
                    handler.value.kind = TFormValue::Kind::Identifier;
                    handler.value.text = slot->handlerName();
                    out.push_back(handler);
                }
        }
    }

    void describeObjectProperty(const QMetaProperty &property, QObject *value, QObject *original, const QString &name,
                                std::vector<TFormProperty> &out)
    {
        if (!value)
            return;
        // A writable property of a TComponent-derived type is a reference. It is written by name
        // only when the target has a name and is the root or owned by the root; any other
        // reference produces nothing.
        const bool reference = property.isWritable()
                            && property.metaType().metaObject()->inherits(&TComponent::staticMetaObject);
        if (reference) {
            auto *component = qobject_cast<TComponent *>(value);
            if (component && !component->Name().isEmpty() && (component == root_ || component->Owner() == root_)) {
                TFormProperty referenceTo;
                referenceTo.name = name;
                referenceTo.value.kind = TFormValue::Kind::Identifier;
                referenceTo.value.text = component->Name();
                out.push_back(referenceTo);
            }
            return;
        }
        // A component is written where its owner writes it, never as a part
        // of another: a read-only property may lead back to the form itself
        // (a script form without an owner is its own owner object).
        if (qobject_cast<TComponent *>(value))
            return;
        // A collection is compared as a whole: if the default has none, or any item differs, every
        // item is written; otherwise the property is left out.
        if (auto *collection = qobject_cast<TCollection *>(value)) {
            TFormValue items = describeCollection(collection);
            auto *originalCollection = qobject_cast<TCollection *>(original);
            if (!originalCollection || !(describeCollection(originalCollection) == items))
                out.push_back({name, items});
            return;
        }
        // Any other sub-object adds its properties under "name." against the default's sub-object,
        // giving lines like Font.Style.
        describeProperties(value, original, name + u'.', out);
    }

    TFormValue describeCollection(TCollection *collection)
    {
        TFormValue items;
        items.kind = TFormValue::Kind::Collection;
        for (int i = 0; i < collection->Count(); ++i) {
            TCollectionItem *item = collection->Items(i);
            // Each item gets its own default through the constructor taking a TCollection pointer.
            // If newInstance gives null, the item has no defaults and all its writable values are
            // written.
            std::unique_ptr<QObject> fresh(item->metaObject()->newInstance(Q_ARG(toolkit::TCollection *, nullptr)));
            std::vector<TFormProperty> properties;
            describeProperties(item, fresh.get(), QString(), properties);
            items.items.push_back(std::move(properties));
        }
        return items;
    }

    TComponent *root_;
    // The cache belongs to one FormWriter, and each DescribeComponent call makes a new writer, so
    // defaults are built again on every call.
    std::unordered_map<const QMetaObject *, std::unique_ptr<TComponent>> defaults_;
};

} // namespace

TFormObject DescribeComponent(TComponent *root) { return FormWriter(root).describe(root); }

QString WriteComponentText(TComponent *root) { return PrintFormText(DescribeComponent(root)); }

} // namespace toolkit
