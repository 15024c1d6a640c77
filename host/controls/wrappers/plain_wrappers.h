/*
 * Declares script-creatable wrappers, each deriving from one platform or skinned control and
 * adding only the MvTagInt and MvTagStr properties. These are backed by public fields that scripts
 * use as they like. Each constructor is Q_INVOKABLE with an optional owner, so the meta-object
 * system can build it by type, and it passes the owner to its base and does nothing more. The
 * fields start at 0 and an empty string, and no code in these classes reads them.
 */
#pragma once
// The plain wrappers: platform and skinned controls as scripts create them,
// each with the two tag fields free for the script's own use and nothing
// else of its own.

#include "host/controls/skin/skin_controls.h"
#include "host/controls/skin/skin_image_list.h"
#include "toolkit/controls/bitmap_list_animation.h"
#include "toolkit/controls/check_box.h"
#include "toolkit/controls/grid_panel_layout.h"
#include "toolkit/controls/image.h"
#include "toolkit/controls/scroll_box.h"
#include "toolkit/controls/shapes.h"
#include "toolkit/controls/timer.h"

namespace host::controls {

class TMvRadioButton : public toolkit::TRadioButton {
    Q_OBJECT
    Q_PROPERTY(int MvTagInt MEMBER MvTagInt)
    Q_PROPERTY(QString MvTagStr MEMBER MvTagStr)

public:
    Q_INVOKABLE explicit TMvRadioButton(toolkit::TComponent *AOwner = nullptr) : TRadioButton(AOwner) {}

    // The MEMBER binding lets property writes through the meta-object system go straight to this
    // field, with no setter and no change signal.
    int MvTagInt = 0;
    QString MvTagStr;
};

class TMvCheckBox : public toolkit::TCheckBox {
    Q_OBJECT
    Q_PROPERTY(int MvTagInt MEMBER MvTagInt)
    Q_PROPERTY(QString MvTagStr MEMBER MvTagStr)

public:
    Q_INVOKABLE explicit TMvCheckBox(toolkit::TComponent *AOwner = nullptr) : TCheckBox(AOwner) {}

    int MvTagInt = 0;
    QString MvTagStr;
};

class TMvHorzScrollBox : public toolkit::THorzScrollBox {
    Q_OBJECT
    Q_PROPERTY(int MvTagInt MEMBER MvTagInt)
    Q_PROPERTY(QString MvTagStr MEMBER MvTagStr)

public:
    Q_INVOKABLE explicit TMvHorzScrollBox(toolkit::TComponent *AOwner = nullptr) : THorzScrollBox(AOwner) {}

    int MvTagInt = 0;
    QString MvTagStr;
};

class TMvVertScrollBox : public toolkit::TVertScrollBox {
    Q_OBJECT
    Q_PROPERTY(int MvTagInt MEMBER MvTagInt)
    Q_PROPERTY(QString MvTagStr MEMBER MvTagStr)

public:
    Q_INVOKABLE explicit TMvVertScrollBox(toolkit::TComponent *AOwner = nullptr) : TVertScrollBox(AOwner) {}

    int MvTagInt = 0;
    QString MvTagStr;
};

class TMvRecTangle : public toolkit::TRectangle {
    Q_OBJECT
    Q_PROPERTY(int MvTagInt MEMBER MvTagInt)
    Q_PROPERTY(QString MvTagStr MEMBER MvTagStr)

public:
    Q_INVOKABLE explicit TMvRecTangle(toolkit::TComponent *AOwner = nullptr) : TRectangle(AOwner) {}

    int MvTagInt = 0;
    QString MvTagStr;
};

class TMvCircle : public toolkit::TCircle {
    Q_OBJECT
    Q_PROPERTY(int MvTagInt MEMBER MvTagInt)
    Q_PROPERTY(QString MvTagStr MEMBER MvTagStr)

public:
    Q_INVOKABLE explicit TMvCircle(toolkit::TComponent *AOwner = nullptr) : TCircle(AOwner) {}

    int MvTagInt = 0;
    QString MvTagStr;
};

class TMvImage : public toolkit::TImage {
    Q_OBJECT
    Q_PROPERTY(int MvTagInt MEMBER MvTagInt)
    Q_PROPERTY(QString MvTagStr MEMBER MvTagStr)

public:
    Q_INVOKABLE explicit TMvImage(toolkit::TComponent *AOwner = nullptr) : TImage(AOwner) {}

    int MvTagInt = 0;
    QString MvTagStr;
};

class TMvTimer : public toolkit::TTimer {
    Q_OBJECT
    Q_PROPERTY(int MvTagInt MEMBER MvTagInt)
    Q_PROPERTY(QString MvTagStr MEMBER MvTagStr)

public:
    Q_INVOKABLE explicit TMvTimer(toolkit::TComponent *AOwner = nullptr) : TTimer(AOwner) {}

    int MvTagInt = 0;
    QString MvTagStr;
};

class TMvGridPanelLayout : public toolkit::TGridPanelLayout {
    Q_OBJECT
    Q_PROPERTY(int MvTagInt MEMBER MvTagInt)
    Q_PROPERTY(QString MvTagStr MEMBER MvTagStr)

public:
    Q_INVOKABLE explicit TMvGridPanelLayout(toolkit::TComponent *AOwner = nullptr) : TGridPanelLayout(AOwner) {}

    int MvTagInt = 0;
    QString MvTagStr;
};

class TMvBitMapListAnimation : public toolkit::TBitmapListAnimation {
    Q_OBJECT
    Q_PROPERTY(int MvTagInt MEMBER MvTagInt)
    Q_PROPERTY(QString MvTagStr MEMBER MvTagStr)

public:
    Q_INVOKABLE explicit TMvBitMapListAnimation(toolkit::TComponent *AOwner = nullptr) : TBitmapListAnimation(AOwner)
    {
    }

    int MvTagInt = 0;
    QString MvTagStr;
};

// From here on the wrappers derive from the skinned controls rather than from the toolkit's own
// controls.
class TMvOrPanel : public TSkinFMXPanel {
    Q_OBJECT
    Q_PROPERTY(int MvTagInt MEMBER MvTagInt)
    Q_PROPERTY(QString MvTagStr MEMBER MvTagStr)

public:
    Q_INVOKABLE explicit TMvOrPanel(toolkit::TComponent *AOwner = nullptr) : TSkinFMXPanel(AOwner) {}

    int MvTagInt = 0;
    QString MvTagStr;
};

class TMvOrCheckBox : public TSkinFMXCheckBox {
    Q_OBJECT
    Q_PROPERTY(int MvTagInt MEMBER MvTagInt)
    Q_PROPERTY(QString MvTagStr MEMBER MvTagStr)

public:
    Q_INVOKABLE explicit TMvOrCheckBox(toolkit::TComponent *AOwner = nullptr) : TSkinFMXCheckBox(AOwner) {}

    int MvTagInt = 0;
    QString MvTagStr;
};

class TMvOrImage : public TSkinFMXImage {
    Q_OBJECT
    Q_PROPERTY(int MvTagInt MEMBER MvTagInt)
    Q_PROPERTY(QString MvTagStr MEMBER MvTagStr)

public:
    Q_INVOKABLE explicit TMvOrImage(toolkit::TComponent *AOwner = nullptr) : TSkinFMXImage(AOwner) {}

    int MvTagInt = 0;
    QString MvTagStr;
};

class TMvOrImageList : public TSkinImageList {
    Q_OBJECT
    Q_PROPERTY(int MvTagInt MEMBER MvTagInt)
    Q_PROPERTY(QString MvTagStr MEMBER MvTagStr)

public:
    Q_INVOKABLE explicit TMvOrImageList(toolkit::TComponent *AOwner = nullptr) : TSkinImageList(AOwner) {}

    int MvTagInt = 0;
    QString MvTagStr;
};

} // namespace host::controls
