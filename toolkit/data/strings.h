#pragma once
// TStrings: the platform's list of text lines, as an abstract base. A
// control that shows lines (a memo) keeps them in a subclass of its own; the
// stand-alone list (TStringList) builds on the same base. Text joins and
// splits the lines at CR LF (a lone LF or CR also ends a line when read).
//
// Every list also reads and writes its lines as one delimited text
// (DelimitedText, CommaText), as name=value pairs (Names, Values,
// ValueFromIndex), keeps an object beside each line when its storage can
// (Objects), and loads and saves text files in a chosen encoding.

#include "toolkit/component.h"
#include "toolkit/data/encoding.h"

#include <QPointer>
#include <QStringList>

namespace toolkit {

class TStrings : public TPersistent {
    Q_OBJECT
    Q_PROPERTY(int Count READ Count STORED false)
    Q_PROPERTY(QString Text READ Text WRITE SetText STORED false)
    Q_PROPERTY(QString CommaText READ CommaText WRITE SetCommaText STORED false)
    Q_PROPERTY(QString DelimitedText READ DelimitedText WRITE SetDelimitedText STORED false)
    Q_PROPERTY(QChar Delimiter READ Delimiter WRITE SetDelimiter STORED false)
    Q_PROPERTY(QChar QuoteChar READ QuoteChar WRITE SetQuoteChar STORED false)
    Q_PROPERTY(QChar NameValueSeparator READ NameValueSeparator WRITE SetNameValueSeparator STORED false)
    Q_PROPERTY(bool StrictDelimiter READ StrictDelimiter WRITE SetStrictDelimiter STORED false)

public:
    virtual int Count() const = 0;
    // Raises EListError "List index out of bounds (%d)".
    QString Strings(int index) const;
    void SetStrings(int index, const QString &value);
    // The object kept beside a line; nil where the storage keeps none.
    QObject *Objects(int index) const;
    void SetObjects(int index, QObject *value);

    Q_INVOKABLE virtual int Add(const QString &S);
    Q_INVOKABLE int AddObject(const QString &S, QObject *AObject);
    Q_INVOKABLE virtual void Insert(int Index, const QString &S);
    Q_INVOKABLE void Delete(int Index);
    Q_INVOKABLE void Clear();
    // The first line equal to S (compared as the list compares, see
    // CompareStrings); -1 when there is none.
    Q_INVOKABLE virtual int IndexOf(const QString &S) const;
    // The first line whose name (the text before NameValueSeparator) is Name.
    Q_INVOKABLE int IndexOfName(const QString &Name) const;
    Q_INVOKABLE void AddStrings(toolkit::TStrings *Strings);
    Q_INVOKABLE void BeginUpdate();
    Q_INVOKABLE void EndUpdate();
    void Assign(TPersistent *Source) override;

    // Without an encoding: a byte-order mark decides, else UTF-8, else the
    // old 8-bit code page. Raise EFOpenError / EFCreateError with the path
    // and the reason.
    Q_INVOKABLE void LoadFromFile(const QString &FileName);
    Q_INVOKABLE void LoadFromFile(const QString &FileName, toolkit::TEncoding *Encoding);
    Q_INVOKABLE void SaveToFile(const QString &FileName);
    Q_INVOKABLE void SaveToFile(const QString &FileName, toolkit::TEncoding *Encoding);

    QString Text() const;
    void SetText(const QString &value);
    QString CommaText() const;
    void SetCommaText(const QString &value);
    QString DelimitedText() const;
    void SetDelimitedText(const QString &value);
    QChar Delimiter() const { return delimiter_; }
    void SetDelimiter(QChar value) { delimiter_ = value; }
    QChar QuoteChar() const { return quoteChar_; }
    void SetQuoteChar(QChar value) { quoteChar_ = value; }
    QChar NameValueSeparator() const { return nameValueSeparator_; }
    void SetNameValueSeparator(QChar value) { nameValueSeparator_ = value; }
    bool StrictDelimiter() const { return strictDelimiter_; }
    void SetStrictDelimiter(bool value) { strictDelimiter_ = value; }

    // The text before the separator ("" without one).
    QString Names(int index) const;
    // The text after the separator of the line named Name ("" without one).
    QString Values(const QString &Name) const;
    // Replaces the line named Name, or adds one.
    void SetValues(const QString &Name, const QString &Value);
    // The text after the separator; the whole line when it has none.
    QString ValueFromIndex(int index) const;
    void SetValueFromIndex(int index, const QString &Value);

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
    // Objects beside the lines, for storages that keep them.
    virtual QObject *getObject(int) const { return nullptr; }
    virtual void putObject(int, QObject *) {}
    // How lines compare: ignoring case, in the collation of the format
    // settings' locale.
    virtual int CompareStrings(const QString &S1, const QString &S2) const;
    // After every change, and once at the end of an update.
    virtual void Changed() {}
    void changed();
    // Raises EListError "List index out of bounds (%d)" (a string list its
    // own class of error with the same text).
    [[noreturn]] virtual void indexError(int index) const;
    void checkIndex(int index) const
    {
        if (index < 0 || index >= Count())
            indexError(index);
    }

private:
    QString joinDelimited(QChar delimiter, QChar quote, bool strict) const;
    void splitDelimited(const QString &text, QChar delimiter, QChar quote, bool strict);
    int separatorIn(const QString &line) const { return int(line.indexOf(nameValueSeparator_)); }

    int updateCount_ = 0;
    bool changedWhileUpdating_ = false;
    QChar delimiter_ = u',';
    QChar quoteChar_ = u'"';
    QChar nameValueSeparator_ = u'=';
    bool strictDelimiter_ = false;
};

} // namespace toolkit
