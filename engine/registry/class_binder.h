#pragma once
// The binder: members of a host class that the meta-object system cannot
// describe, registered once per class and added by the extended import of
// every registry that imports the class.
//
//   engine::BindClass<TStringList>()
//       .indexedProperty("Strings", &TStringList::string, &TStringList::setString)
//       .defaultProperty("Strings")
//       .method("Exchange", &TStringList::exchange)   // T& parameters are by reference
//       .classMethod("FromText", &TStringList::fromText)
//       .field("MvTagInt", &TStringList::MvTagInt);
//
// Each call returns the binder, and signatures come from the member pointers.
// Arguments, index values and results cross through the conversions of
// typed_values.h, so a failed conversion names the argument and both kinds.
// Binding a member again under the same name replaces it.
//
// T is a QObject class (Q_OBJECT) or a record (Q_GADGET).

#include "engine/registry/host_type_info.h"
#include "engine/registry/typed_values.h"

#include <QObject>

#include <memory>
#include <tuple>
#include <type_traits>
#include <utility>

namespace engine {

namespace binder {

template <class A>
using Stored = std::remove_cvref_t<A>;

// A parameter the member writes to: a reference to non-const.
template <class A>
inline constexpr bool isByRef = std::is_lvalue_reference_v<A> && !std::is_const_v<std::remove_reference_t<A>>;

template <class T>
T *selfAs(void *self)
{
    if constexpr (std::is_base_of_v<QObject, T>)
        return static_cast<T *>(static_cast<QObject *>(self));
    else
        return static_cast<T *>(self);
}

template <class A>
Stored<A> &argument(void **argv, std::size_t index)
{
    return *static_cast<Stored<A> *>(argv[index]);
}

// The function type R(A...) of a member function or function pointer.
template <class F>
struct Signature;
template <class C, class R, class... A>
struct Signature<R (C::*)(A...)> {
    using Function = R(A...);
};
template <class C, class R, class... A>
struct Signature<R (C::*)(A...) const> {
    using Function = R(A...);
};
template <class C, class R, class... A>
struct Signature<R (C::*)(A...) noexcept> {
    using Function = R(A...);
};
template <class C, class R, class... A>
struct Signature<R (C::*)(A...) const noexcept> {
    using Function = R(A...);
};
template <class R, class... A>
struct Signature<R (*)(A...)> {
    using Function = R(A...);
};
template <class R, class... A>
struct Signature<R (*)(A...) noexcept> {
    using Function = R(A...);
};

template <class T, class R, class... A, class F, std::size_t... I>
void callBound(const F &f, void *self, void **argv, std::index_sequence<I...>)
{
    auto call = [&]() -> decltype(auto) {
        if constexpr (std::is_member_function_pointer_v<F>)
            return (selfAs<T>(self)->*f)(argument<A>(argv, I + 1)...);
        else
            return f(argument<A>(argv, I + 1)...);
    };
    if constexpr (std::is_void_v<R>) {
        call();
    } else if (argv[0]) {
        *static_cast<Stored<R> *>(argv[0]) = call();
    } else {
        call();
    }
}

template <class T, class F, class R, class... A>
std::shared_ptr<THostMethod> describe(const char *name, F f, bool classMethod, TMemberVisibility visibility,
                                      std::type_identity<R(A...)>)
{
    auto method = std::make_shared<THostMethod>();
    method->Name = QString::fromLatin1(name);
    method->Class = &T::staticMetaObject;
    method->Visibility = visibility;
    method->IsClassMethod = classMethod;
    method->ParamCount = int(sizeof...(A));
    method->ParamTypes = {QMetaType::fromType<Stored<A>>()...};
    method->ParamByRef = {isByRef<A>...};
    method->ParamNames.resize(sizeof...(A));
    if constexpr (!std::is_void_v<R>)
        method->ResultType = QMetaType::fromType<Stored<R>>();
    method->Bound = [f](void *self, void **argv) {
        callBound<T, R, A...>(f, self, argv, std::index_sequence_for<A...>{});
    };
    return method;
}

template <class T, class G, class V, class... I>
void bindIndexedRead(THostIndexedProperty &property, G getter, std::type_identity<V(I...)>)
{
    property.Type = QMetaType::fromType<Stored<V>>();
    property.IndexTypes = {QMetaType::fromType<Stored<I>>()...};
    property.Read = [getter](void *self, void **argv) {
        [&]<std::size_t... K>(std::index_sequence<K...>) {
            *static_cast<Stored<V> *>(argv[0]) = (selfAs<T>(self)->*getter)(argument<I>(argv, K + 1)...);
        }(std::index_sequence_for<I...>{});
    };
}

template <class T, class S, class... A>
void bindIndexedWrite(THostIndexedProperty &property, S setter, std::type_identity<void(A...)>)
{
    static_assert(sizeof...(A) >= 1, "a setter takes the index values, then the value");
    using Args = std::tuple<A...>;
    constexpr std::size_t indexCount = sizeof...(A) - 1;
    if (!property.Type.isValid()) {
        property.Type = QMetaType::fromType<Stored<std::tuple_element_t<indexCount, Args>>>();
        property.IndexTypes = [&]<std::size_t... K>(std::index_sequence<K...>) {
            return std::vector<QMetaType>{QMetaType::fromType<Stored<std::tuple_element_t<K, Args>>>()...};
        }(std::make_index_sequence<indexCount>{});
    }
    property.Write = [setter](void *self, void **argv) {
        [&]<std::size_t... K>(std::index_sequence<K...>) {
            (selfAs<T>(self)->*setter)(argument<std::tuple_element_t<K, Args>>(argv, K + 1)...,
                                       argument<std::tuple_element_t<indexCount, Args>>(argv, 0));
        }(std::make_index_sequence<indexCount>{});
    };
}

template <class Item>
void replaceOrAdd(std::vector<std::shared_ptr<const Item>> &items, std::shared_ptr<const Item> item)
{
    for (auto &existing : items)
        if (SameName(existing->Name, item->Name)) {
            existing = std::move(item);
            return;
        }
    items.push_back(std::move(item));
}

} // namespace binder

template <class T>
class BindClass {
public:
    BindClass() : extras_(&MutableHostClassExtras(&T::staticMetaObject)) {}

    // An instance method; parameters that are references to non-const are by
    // reference.
    template <class F>
    BindClass &method(const char *name, F member, TMemberVisibility visibility = mvPublic)
    {
        static_assert(std::is_member_function_pointer_v<F>, "method() takes a member function");
        binder::replaceOrAdd<THostMethod>(
            extras_->Methods,
            binder::describe<T>(name, member, false, visibility, std::type_identity<typename binder::Signature<F>::Function>{}));
        return *this;
    }

    // A class method: a static member or free function called on the class.
    template <class F>
    BindClass &classMethod(const char *name, F function, TMemberVisibility visibility = mvPublic)
    {
        static_assert(std::is_pointer_v<F>, "classMethod() takes a function pointer");
        binder::replaceOrAdd<THostMethod>(
            extras_->Methods,
            binder::describe<T>(name, function, true, visibility, std::type_identity<typename binder::Signature<F>::Function>{}));
        return *this;
    }

    // A property with index values: the getter takes the indexes, the setter
    // the indexes and then the value; either may be nullptr (read-only,
    // write-only).
    template <class G, class S = std::nullptr_t>
    BindClass &indexedProperty(const char *name, G getter, S setter = nullptr,
                               TMemberVisibility visibility = mvPublic)
    {
        static_assert(!std::is_same_v<G, std::nullptr_t> || !std::is_same_v<S, std::nullptr_t>,
                      "a property needs a getter or a setter");
        auto property = std::make_shared<THostIndexedProperty>();
        property->Name = QString::fromLatin1(name);
        property->Class = &T::staticMetaObject;
        property->Visibility = visibility;
        if constexpr (!std::is_same_v<G, std::nullptr_t>)
            binder::bindIndexedRead<T>(*property, getter,
                                       std::type_identity<typename binder::Signature<G>::Function>{});
        if constexpr (!std::is_same_v<S, std::nullptr_t>)
            binder::bindIndexedWrite<T>(*property, setter,
                                        std::type_identity<typename binder::Signature<S>::Function>{});
        binder::replaceOrAdd<THostIndexedProperty>(extras_->IndexedProperties, std::move(property));
        return *this;
    }

    // A property without index values that moc cannot declare: a write-only
    // one (moc needs a READ accessor).
    template <class G, class S = std::nullptr_t>
    BindClass &property(const char *name, G getter, S setter = nullptr, TMemberVisibility visibility = mvPublic)
    {
        return indexedProperty(name, getter, setter, visibility);
    }

    // The indexed property an object of the class is indexed through directly.
    BindClass &defaultProperty(const char *name)
    {
        extras_->DefaultProperty = QString::fromLatin1(name);
        return *this;
    }

    // A public data member that is no Q_PROPERTY.
    template <class F>
    BindClass &field(const char *name, F T::*member, TMemberVisibility visibility = mvPublic)
    {
        auto field = std::make_shared<THostField>();
        field->Name = QString::fromLatin1(name);
        field->Class = &T::staticMetaObject;
        field->Type = QMetaType::fromType<F>();
        field->Visibility = visibility;
        field->Read = [member](void *self, void *out) { *static_cast<F *>(out) = binder::selfAs<T>(self)->*member; };
        field->Write = [member](void *self, const void *in) {
            binder::selfAs<T>(self)->*member = *static_cast<const F *>(in);
        };
        binder::replaceOrAdd<THostField>(extras_->Fields, std::move(field));
        return *this;
    }

    // An event property of the method type: `read` gives the handler the
    // object's slot holds, `write` puts one there.
    BindClass &event(const char *name, const TEventMethodType &type, std::function<TEventHandler(T &)> read,
                     std::function<void(T &, const TEventHandler &)> write)
    {
        auto property = std::make_shared<THostEventProperty>();
        property->Name = QString::fromLatin1(name);
        property->Class = &T::staticMetaObject;
        property->Type = &type;
        property->Read = [read = std::move(read)](QObject *object) { return read(*static_cast<T *>(object)); };
        property->Write = [write = std::move(write)](QObject *object, const TEventHandler &handler) {
            write(*static_cast<T *>(object), handler);
        };
        binder::replaceOrAdd<THostEventProperty>(extras_->EventProperties, std::move(property));
        return *this;
    }

private:
    THostClassExtras *extras_;
};

} // namespace engine
