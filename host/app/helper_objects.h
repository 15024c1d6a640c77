#pragma once
// The helper objects every prepared scripter sees by name ("mvProLVObjects",
// "mvUtils", ...): made once, when the script host is first initialised, and
// kept for the whole run.

#include <QObject>

namespace host {

class TMvUtils;

// The slot numbers of the styled list view's item designer panel.
class TmvProLVPanelObject : public QObject {
    Q_OBJECT
    Q_PROPERTY(int mvCaption MEMBER mvCaption)
    Q_PROPERTY(int mvText MEMBER mvText)
    Q_PROPERTY(int mvText1 MEMBER mvText1)
    Q_PROPERTY(int mvText2 MEMBER mvText2)
    Q_PROPERTY(int mvText3 MEMBER mvText3)
    Q_PROPERTY(int mvText4 MEMBER mvText4)
    Q_PROPERTY(int mvText5 MEMBER mvText5)
    Q_PROPERTY(int mvText6 MEMBER mvText6)
    Q_PROPERTY(int mvImage1 MEMBER mvImage1)
    Q_PROPERTY(int mvImage2 MEMBER mvImage2)
    Q_PROPERTY(int mvRecord_GUID MEMBER mvRecord_GUID)

public:
    Q_INVOKABLE TmvProLVPanelObject() = default;

    int mvCaption = 0;
    int mvText = 1;
    int mvText1 = 2;
    int mvText2 = 3;
    int mvText3 = 4;
    int mvText4 = 5;
    int mvText5 = 6;
    int mvText6 = 7;
    int mvImage1 = 8;
    int mvImage2 = 9;
    int mvRecord_GUID = 10;
};

// Each nullptr until CreateHelperObjects.
TmvProLVPanelObject *ProLVObjectsHelper();
TMvUtils *UtilsHelper();

// Makes the ones still missing.
void CreateHelperObjects();
void FreeHelperObjects();

} // namespace host
