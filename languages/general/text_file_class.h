#pragma once
// TFileClass: what a script holds in the variable it passes as "F: File" --
// one text-file record of the run time (rtl/text_file.h).
//
// AssignFile makes one for a file name (nothing is opened) as a child of the
// General library instance, so a file the script neither closes nor frees is
// closed when its scripter goes. Freeing it closes the file when it is open
// and never raises.

#include "rtl/text_file.h"

#include <QObject>

class TFileClass : public QObject {
    Q_OBJECT
    Q_CLASSINFO("ScriptName", "TFileClass")

public:
    TFileClass(const QString &fileName, QObject *owner) : QObject(owner), FTextFile(fileName) {}

    rtl::TextFile FTextFile;
};
