#pragma once
// Library classes for tests: what the engine's list and a scripter do with
// host libraries, without the real ones.

#include "engine/libraries/scripter_library.h"

namespace libtest {

// Registers nothing. Answers `Name` as its library name when it is set.
class TEmptyLibrary : public TseScripterLibrary {
    Q_OBJECT
    Q_CLASSINFO("ScriptName", "TEmptyLibrary")

public:
    using TseScripterLibrary::TseScripterLibrary;
    void Init() override { ++initCount; }
    void Finalize() override { ++finalizeCount; }
    QString LibraryName() const override { return Name.isEmpty() ? TseScripterLibrary::LibraryName() : Name; }
    QString Name;
    int initCount = 0;
    int finalizeCount = 0;
};

// "Twice(x)" on its own class, and the constant "Answer" on the scripter's
// globals; the library's name is "Doubler".
class TDoublerLibrary : public TseScripterLibrary {
    Q_OBJECT
    Q_CLASSINFO("ScriptName", "TDoublerLibrary")
    Q_CLASSINFO("LibraryName", "Doubler")

public:
    using TseScripterLibrary::TseScripterLibrary;
    void Init() override;
};

// A library whose name comes from its class name (TPlainLib gives PlainLib).
class TPlainLib : public TEmptyLibrary {
    Q_OBJECT
    Q_CLASSINFO("ScriptName", "TPlainLib")

public:
    using TEmptyLibrary::TEmptyLibrary;
};

// An OnLoadLibrary handler that answers every name with an empty library of
// that name, added the first time the name is asked for.
void AnswerEveryName(TseCustomScripter &sender, const QString &libraryName, bool isDefault,
                     TseScripterLibrary *&library, bool &handled);

// Puts a library class on the engine's list for the scope of a test.
class ListedLibrary {
public:
    ListedLibrary(const TseLibraryClass &libraryClass, bool explicitLoad);
    ~ListedLibrary();
    ListedLibrary(const ListedLibrary &) = delete;
    ListedLibrary &operator=(const ListedLibrary &) = delete;

private:
    const QMetaObject *meta_;
};

} // namespace libtest
