#pragma once
// Writing a record form to a PDF file: the form's caption line
// ("LblBrowse") as the page header, then one line per visible skinned edit
// (its prompt, two blanks, its text) and the text of each visible memo, in
// component order; "Thread Footer" at the foot of every page. The file is
// then opened with the system's default application.

#include <QString>

namespace toolkit {
class TComponent;
}

namespace host {

// Writes AppFilesPath + Name + ".pdf" (the open project's files folder),
// opens it and returns its path. Raises when the form has no "LblBrowse",
// when no project is open, when Name is not a plain file name, and when
// the file cannot be written.
QString ExportThreadFormToPDF(toolkit::TComponent &form, const QString &Name);
// The same into a given file, without opening it.
void WriteThreadFormPDF(toolkit::TComponent &form, const QString &filePath);

} // namespace host
