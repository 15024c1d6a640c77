#pragma once
// The styled picture list and its viewer: the skinned ones with the two tag
// fields scripts use.

#include "host/controls/skin/skin_image_list.h"

namespace host::controls {

class TMvProImageList : public TSkinImageList {
    Q_OBJECT
    Q_PROPERTY(int MvTagInt MEMBER MvTagInt)
    Q_PROPERTY(QString MvTagStr MEMBER MvTagStr)

public:
    Q_INVOKABLE explicit TMvProImageList(toolkit::TComponent *AOwner = nullptr) : TSkinImageList(AOwner) {}

    int MvTagInt = 0;
    QString MvTagStr;
};

class TMvProImageListViewer : public TSkinFMXImageListViewer {
    Q_OBJECT
    Q_PROPERTY(int MvTagInt MEMBER MvTagInt)
    Q_PROPERTY(QString MvTagStr MEMBER MvTagStr)

public:
    Q_INVOKABLE explicit TMvProImageListViewer(toolkit::TComponent *AOwner = nullptr)
        : TSkinFMXImageListViewer(AOwner)
    {
    }

    int MvTagInt = 0;
    QString MvTagStr;
};

} // namespace host::controls
