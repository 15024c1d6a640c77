#pragma once
// Class references: the classes a script's code met only through the value
// of a member (a property's or a method's result class). Compiled code keeps
// them, so that loading it registers those classes again before the code is
// solved.
//
// The registry keeps one per implicitly loaded class; checking them against
// a script is the compiler's part (engine/compiler/class_refs_loading.cpp).

#include <QString>

#include <vector>

class TseScript;

class TseClassRef {
public:
    // The class that was loaded.
    int ClassIndex = -1;
    QString ClassName;
    // The member whose value needed it, and the class that owns the member.
    int ElementIndex = -1;
    bool ElementIsMethod = false;
    QString ElementName;
    int ElementClassIndex = -1;
    QString ElementClassName;

    // After compiled code was loaded into `script`: finds the owning class
    // (the script's own internal object for an internal-object class name) and
    // the member again, and loads the class of the member's value. Any
    // failure is the internal error "Error loading implicit class reference."
    // followed by a line break and the failure's message.
    void CheckLoaded(TseScript &script) const;
};

class TseClassRefs {
public:
    explicit TseClassRefs(TseScript *script = nullptr) : script_(script) {}

    TseScript *Script() const { return script_; }
    int Count() const { return int(items_.size()); }
    const TseClassRef &Items(int index) const { return items_.at(std::size_t(index)); }
    TseClassRef &Add(int classIndex, int elementIndex, int elementClassIndex, bool elementIsMethod,
                     const QString &className, const QString &elementName, const QString &elementClassName);
    void Clear() { items_.clear(); }
    // CheckLoaded of every reference against the collection's script.
    void CheckLoaded() const;

private:
    TseScript *script_;
    std::vector<TseClassRef> items_;
};
