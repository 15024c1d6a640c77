#pragma once
// TMvArray: a typed dynamic array that scripts create, for seven element
// types. The rules live once in MvArrayItems<T>; each script class
// (TMvArrayInteger ... TMvArrayExtended) declares the same members over its
// element type. Extended is a double here, as on 64-bit targets.

#include <QObject>
#include <QString>

#include <vector>

namespace host {

// Shows "Item (<index>) Not Exists" (the message of a read outside the range).
void ShowMissingItem(int index);

template <class T>
class MvArrayItems {
public:
    void Add(const T &item) { items_.push_back(item); }
    int Count() const { return static_cast<int>(items_.size()); }
    // Outside 0..Count-1: the message, then the type's zero value.
    T GetItem(int index) const
    {
        if (!inRange(index)) {
            ShowMissingItem(index);
            return T{};
        }
        return items_[static_cast<std::size_t>(index)];
    }
    // Stores only in range; always answers the new value.
    T SetItem(int index, const T &value)
    {
        if (inRange(index))
            items_[static_cast<std::size_t>(index)] = value;
        return value;
    }
    bool RemoveAll()
    {
        items_.clear();
        return true;
    }
    bool RemoveAt(int index)
    {
        if (!inRange(index))
            return false;
        items_.erase(items_.begin() + index);
        return true;
    }

private:
    bool inRange(int index) const { return index >= 0 && index < Count(); }

    std::vector<T> items_;
};

// moc expands this inside each class, so every script class lists its own
// members (the registration imports a class's own members only).
#define MV_ARRAY_SCRIPT_MEMBERS(ElementType)                                                        \
public:                                                                                            \
    Q_INVOKABLE void Add(ElementType xItem) { items_.Add(xItem); }                                 \
    Q_INVOKABLE int Count() const { return items_.Count(); }                                       \
    Q_INVOKABLE ElementType GetItem(int xIndex) const { return items_.GetItem(xIndex); }           \
    Q_INVOKABLE ElementType SetItem(int xIndex, ElementType NewValue) { return items_.SetItem(xIndex, NewValue); } \
    Q_INVOKABLE bool RemoveAll() { return items_.RemoveAll(); }                                    \
    Q_INVOKABLE bool RemoveAt(int xIndex) { return items_.RemoveAt(xIndex); }                      \
                                                                                                   \
private:                                                                                           \
    MvArrayItems<ElementType> items_;

class TMvArrayInteger : public QObject {
    Q_OBJECT
    MV_ARRAY_SCRIPT_MEMBERS(qint32)
public:
    Q_INVOKABLE explicit TMvArrayInteger(QObject *owner = nullptr) : QObject(owner) {}
};

class TMvArrayString : public QObject {
    Q_OBJECT
    MV_ARRAY_SCRIPT_MEMBERS(QString)
public:
    Q_INVOKABLE explicit TMvArrayString(QObject *owner = nullptr) : QObject(owner) {}
};

class TMvArrayDouble : public QObject {
    Q_OBJECT
    MV_ARRAY_SCRIPT_MEMBERS(double)
public:
    Q_INVOKABLE explicit TMvArrayDouble(QObject *owner = nullptr) : QObject(owner) {}
};

class TMvArrayBoolean : public QObject {
    Q_OBJECT
    MV_ARRAY_SCRIPT_MEMBERS(bool)
public:
    Q_INVOKABLE explicit TMvArrayBoolean(QObject *owner = nullptr) : QObject(owner) {}
};

class TMvArraySingle : public QObject {
    Q_OBJECT
    MV_ARRAY_SCRIPT_MEMBERS(float)
public:
    Q_INVOKABLE explicit TMvArraySingle(QObject *owner = nullptr) : QObject(owner) {}
};

class TMvArrayWord : public QObject {
    Q_OBJECT
    MV_ARRAY_SCRIPT_MEMBERS(quint16)
public:
    Q_INVOKABLE explicit TMvArrayWord(QObject *owner = nullptr) : QObject(owner) {}
};

class TMvArrayExtended : public QObject {
    Q_OBJECT
    MV_ARRAY_SCRIPT_MEMBERS(double)
public:
    Q_INVOKABLE explicit TMvArrayExtended(QObject *owner = nullptr) : QObject(owner) {}
};

} // namespace host
