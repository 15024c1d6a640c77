#pragma once
// Libraries: sets of routines, constants and classes that a scripter gains at
// once.
//
// A host library is a class derived from TseScripterLibrary whose Init
// registers its members through the scripter's registry. The engine keeps one
// list of library classes for the process, each with an explicit-load flag:
// a library without the flag is added to every new scripter; one with the
// flag only when a script names it in a uses or imports clause, or the host
// asks for it by name (TseCustomScripter::LoadLibrary).
//
// Library classes are QObject classes, so the registry can describe them and
// a script can hold a library as an object value (LibraryName.Routine). Their
// registry entries never pass members on to descendants.
//
// The list is filled while the program starts, before any scripter exists,
// and only read afterwards; main thread only.

#include "engine/compiler/scripter_interface.h"

#include <QMetaObject>
#include <QObject>
#include <QString>

#include <memory>
#include <vector>

class TseCustomScripter;
class TseScripterLibrary;

// A library class: what the list and the scripter need to name and make one.
class TseLibraryClass {
public:
    using Factory = std::unique_ptr<TseScripterLibrary> (*)(TseCustomScripter &scripter);

    TseLibraryClass() = default;
    TseLibraryClass(const QMetaObject *meta, Factory factory) : meta_(meta), factory_(factory) {}
    // The class of T, made with T's constructor taking the scripter.
    template <class T>
    static TseLibraryClass Of()
    {
        return TseLibraryClass(&T::staticMetaObject,
                               [](TseCustomScripter &scripter) -> std::unique_ptr<TseScripterLibrary> {
                                   return std::make_unique<T>(scripter);
                               });
    }

    const QMetaObject *Meta() const { return meta_; }
    explicit operator bool() const { return meta_ && factory_; }
    bool operator==(const TseLibraryClass &other) const { return meta_ == other.meta_; }
    // The name scripts use for the library (TseScripterLibrary::LibraryNameOf).
    QString LibraryName() const;
    std::unique_ptr<TseScripterLibrary> Create(TseCustomScripter &scripter) const { return factory_(scripter); }

private:
    const QMetaObject *meta_ = nullptr;
    Factory factory_ = nullptr;
};

class TseScripterLibrary : public QObject {
    Q_OBJECT
    Q_CLASSINFO("ScriptName", "TseScripterLibrary")

public:
    explicit TseScripterLibrary(IScripter &scripter);
    ~TseScripterLibrary() override;

    TseCustomScripter &Scripter() const { return owner_->AsScripter(); }
    // The same scripter as the engine's layers see it.
    IScripter &Owner() const { return *owner_; }

    // Registers the library's members; runs while the scripter's library
    // under registration is this library's name, so every class, method and
    // property made meanwhile records it as its library context.
    virtual void Init() = 0;
    // Undoes what Init registered, when the library leaves a scripter.
    virtual void Finalize();

    // The name scripts use for a library class: its Q_CLASSINFO("LibraryName")
    // when it declares one, else its script name without a leading "T" or
    // "t" (TFooLibrary gives FooLibrary, XLib stays XLib).
    static QString LibraryNameOf(const QMetaObject &libraryClass);
    // This library's name; a script-based library answers its unit name.
    virtual QString LibraryName() const;

    // Name of the library's default instance, when it was added as one
    // (empty: the library name).
    QString DefaultInstanceName;

private:
    IScripter *owner_;
};

// ---- the list of library classes ---------------------------------------------------

struct TseLibraryListItem {
    TseLibraryClass LibraryClass;
    // Added only when a script or the host names it.
    bool ExplicitLoad = false;
};

class TseLibraryList {
public:
    int Count() const { return int(items_.size()); }
    const TseLibraryListItem &Items(int index) const { return items_.at(std::size_t(index)); }
    void Add(const TseLibraryClass &libraryClass, bool explicitLoad);
    void Insert(int index, const TseLibraryClass &libraryClass, bool explicitLoad);
    // The position of the item of that class; -1 when it is not listed.
    int IndexOf(const QMetaObject *libraryClass) const;
    // The first item whose library name matches, ignoring case; nullptr.
    const TseLibraryListItem *FindByLibraryName(const QString &name) const;
    // Removes the first item of that class.
    void Remove(const QMetaObject *libraryClass);

private:
    std::vector<TseLibraryListItem> items_;
};

// The list every scripter reads.
TseLibraryList &LibraryList();

// Puts a library class on the list. The engine's own libraries keep their
// order whatever order the code that brings them registers in: "General",
// "_DLL_", "Math", "MorvaneLib", then every other library in the order of
// registration. A class already listed stays as it is.
void RegisterLibraryClass(const TseLibraryClass &libraryClass, bool explicitLoad);
template <class T>
void RegisterLibraryClass(bool explicitLoad)
{
    RegisterLibraryClass(TseLibraryClass::Of<T>(), explicitLoad);
}
