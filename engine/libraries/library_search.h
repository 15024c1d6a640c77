#pragma once
// Where a scripter looks for script files that serve as libraries (and for
// the form files of form directives): its library options and the search
// over them.
//
// Search-path lines may begin with "$(CURDIR)" (the current directory, ".")
// or "$(APPDIR)" (the folder of the running program); both are recognised in
// any case. A "\" in a path that comes from a script or from the options is
// the path separator, as "/" is.

#include <QString>
#include <QStringList>

class TScripterLibraryOptions {
public:
    // A new scripter's options: "$(CURDIR)" and "$(APPDIR)" on the search
    // path, no extensions, no script files.
    TScripterLibraryOptions();

    QStringList SearchPath;
    // Extensions with their dot (".pas"); empty by default.
    QString SourceFileExt;
    QString CompiledFileExt;
    QString FormFileExt;
    // Script files on the search path may serve as libraries.
    bool UseScriptFiles = false;

    // Copies all five settings.
    void Assign(const TScripterLibraryOptions &source) { *this = source; }
};

// A search-path line as a directory: "$(CURDIR)" at its start becomes ".",
// "$(APPDIR)" the program's folder without trailing separator; the rest of
// the line stays as it is.
QString ExpandSearchPathLine(const QString &line);
// The folder of the running program, without trailing separator.
QString ApplicationFolder();
// The name with its extension replaced (or removed, for an empty one).
QString ChangeFileExt(const QString &fileName, const QString &extension);

// The first existing file, as an absolute path, among the candidates in the
// directories of the search path (non-blank lines, in order; in each
// directory the candidates in order); empty when none exists.
QString FindFileOnSearchPath(const QStringList &searchPath, const QStringList &candidates);

// A library's file: the name with the compiled extension, then with the
// source extension.
QString FindLibraryFile(const TScripterLibraryOptions &options, const QString &libraryName);
// A form file: the name as given, then with the form extension.
QString FindFormFile(const TScripterLibraryOptions &options, const QString &formFileName);
