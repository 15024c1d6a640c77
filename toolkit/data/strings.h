#pragma once
// TStrings: the platform's list of text lines, as an abstract base. A
// control that shows lines (a memo) keeps them in a subclass of its own; the
// stand-alone list (TStringList) builds on the same base. Text joins and
// splits the lines at CR LF (a lone LF or CR also ends a line when read).

#include "toolkit/component.h"

#include <QStringList>

namespace toolkit {

class TStrings : public TPersistent {
    Q_OBJECT
    Q_PROPERTY(int Count READ Count STORED false)
    Q_PROPERTY(QString Text READ Text WRITE SetText STORED false)

public:
    virtual int Count() const = 0;
    // Raises EListError "List index out of bounds (%d)".
    QString Strings(int index) const;
    void SetStrings(int index, const QString &value);

    Q_INVOKABLE int Add(const QString &S);
    Q_INVOKABLE void Insert(int Index, const QString &S);
    Q_INVOKABLE void Delete(int Index);
    Q_INVOKABLE void Clear();
    Q_INVOKABLE int IndexOf(const QString &S) const;
    Q_INVOKABLE void BeginUpdate();
    Q_INVOKABLE void EndUpdate();
    void Assign(TPersistent *Source) override;

    QString Text() const;
    void SetText(const QString &value);
    QStringList toStringList() const;
    void setStringList(const QStringList &lines);
    bool IsUpdating() const { return updateCount_ > 0; }
    void DefineProperties(TFiler &filer) override;

protected:
    // Storage of the subclass; indexes are checked before these are called.
    virtual QString get(int index) const = 0;
    virtual void put(int index, const QString &value) = 0;
    virtual void insertAt(int index, const QString &value) = 0;
    virtual void deleteAt(int index) = 0;
    virtual void clearAll() = 0;
    // After every change, and once at the end of an update.
    virtual void Changed() {}
    void changed();
    [[noreturn]] void indexError(int index) const;

private:
    int updateCount_ = 0;
    bool changedWhileUpdating_ = false;
};

} // namespace toolkit
