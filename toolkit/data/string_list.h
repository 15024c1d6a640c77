#pragma once
// TStringList: the stand-alone list of lines scripts create, with an object
// beside each line, sorting in the collation of the format settings (case
// ignored unless CaseSensitive), and, while Sorted, lines kept in order with
// a rule for duplicates.

#include "toolkit/data/strings.h"
#include "toolkit/errors.h"

#include <vector>

namespace toolkit {

RTL_DECLARE_EXCEPTION(EStringListError, rtl::Exception)

class TStringList : public TStrings {
    Q_OBJECT
    Q_PROPERTY(bool Sorted READ Sorted WRITE SetSorted)
    Q_PROPERTY(toolkit::TStringList::TDuplicates Duplicates READ Duplicates WRITE SetDuplicates)
    Q_PROPERTY(bool CaseSensitive READ CaseSensitive WRITE SetCaseSensitive)

public:
    enum TDuplicates { dupIgnore, dupAccept, dupError };
    Q_ENUM(TDuplicates)

    Q_INVOKABLE TStringList() = default;

    int Count() const override { return int(lines_.size()); }
    // Sorted: finds the place (and applies Duplicates: dupError raises
    // EStringListError "String list does not allow duplicates").
    int Add(const QString &S) override;
    // Sorted lists refuse: EStringListError "Operation not allowed on sorted
    // list".
    void Insert(int Index, const QString &S) override;
    int IndexOf(const QString &S) const override;
    // Sorts unless the list is sorted already.
    Q_INVOKABLE void Sort();
    // Where S is or would go in a sorted list; true when a line equals it.
    bool Find(const QString &S, int &Index) const;

    bool Sorted() const { return sorted_; }
    void SetSorted(bool value);
    TDuplicates Duplicates() const { return duplicates_; }
    void SetDuplicates(TDuplicates value) { duplicates_ = value; }
    bool CaseSensitive() const { return caseSensitive_; }
    void SetCaseSensitive(bool value);

    // Called after every change (C++ listeners).
    std::function<void()> onChange;

protected:
    QString get(int index) const override { return lines_[std::size_t(index)]; }
    void put(int index, const QString &value) override;
    void insertAt(int index, const QString &value) override;
    void deleteAt(int index) override;
    void clearAll() override;
    QObject *getObject(int index) const override;
    void putObject(int index, QObject *value) override;
    int CompareStrings(const QString &S1, const QString &S2) const override;
    void Changed() override;
    [[noreturn]] void indexError(int index) const override;

private:
    void sortLines();

    std::vector<QString> lines_;
    // Made when the first object is stored; then as long as lines_.
    std::vector<QPointer<QObject>> objects_;
    bool sorted_ = false;
    TDuplicates duplicates_ = dupIgnore;
    bool caseSensitive_ = false;
};

} // namespace toolkit
