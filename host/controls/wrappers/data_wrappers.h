#pragma once
// The wrappers of the toolkit's data and page controls: the plain ones
// (tag fields only), and those with behaviour: a combo box with a hidden
// value per item, a number box with plus and minus buttons, a date edit
// with its date as text, a string grid, a page control that takes ready
// containers as pages, and a motion sensor that reports directions.

#include "host/controls/control_types.h"
#include "host/controls/styled/pro_controls.h"
#include "toolkit/controls/combo_box.h"
#include "toolkit/controls/date_time_edit.h"
#include "toolkit/controls/grid.h"
#include "toolkit/controls/number_box.h"
#include "toolkit/controls/sensors.h"
#include "toolkit/controls/tab_control.h"
#include "toolkit/controls/ux_controls.h"
#include "toolkit/controls/web_browser.h"
#include "toolkit/data/data_source.h"
#include "toolkit/data/string_list.h"

#include <QPointer>
#include <QStringList>

namespace host::controls {

class TMvExpander : public toolkit::TExpander {
    Q_OBJECT
    Q_PROPERTY(int MvTagInt MEMBER MvTagInt)
    Q_PROPERTY(QString MvTagStr MEMBER MvTagStr)

public:
    Q_INVOKABLE explicit TMvExpander(toolkit::TComponent *AOwner = nullptr) : TExpander(AOwner) {}

    int MvTagInt = 0;
    QString MvTagStr;
};

class TMVDataSource : public toolkit::TDataSource {
    Q_OBJECT
    Q_PROPERTY(int MvTagInt MEMBER MvTagInt)
    Q_PROPERTY(QString MvTagStr MEMBER MvTagStr)

public:
    Q_INVOKABLE explicit TMVDataSource(toolkit::TComponent *AOwner = nullptr) : TDataSource(AOwner) {}

    int MvTagInt = 0;
    QString MvTagStr;
};

class TMvRadioGroup : public toolkit::TUxRadioGroup {
    Q_OBJECT
    Q_PROPERTY(int MvTagInt MEMBER MvTagInt)
    Q_PROPERTY(QString MvTagStr MEMBER MvTagStr)

public:
    Q_INVOKABLE explicit TMvRadioGroup(toolkit::TComponent *AOwner = nullptr) : TUxRadioGroup(AOwner) {}

    int MvTagInt = 0;
    QString MvTagStr;
};

class TMvProRadioGroup : public toolkit::TUxRadioGroup {
    Q_OBJECT
    Q_PROPERTY(int MvTagInt MEMBER MvTagInt)
    Q_PROPERTY(QString MvTagStr MEMBER MvTagStr)

public:
    Q_INVOKABLE explicit TMvProRadioGroup(toolkit::TComponent *AOwner = nullptr) : TUxRadioGroup(AOwner) {}

    int MvTagInt = 0;
    QString MvTagStr;
};

class TMvPageControlContainer : public toolkit::TUxPageControlContainer {
    Q_OBJECT
    Q_PROPERTY(int MvTagInt MEMBER MvTagInt)
    Q_PROPERTY(QString MvTagStr MEMBER MvTagStr)

public:
    Q_INVOKABLE explicit TMvPageControlContainer(toolkit::TComponent *AOwner = nullptr) : TUxPageControlContainer(AOwner) {}

    int MvTagInt = 0;
    QString MvTagStr;
};

class TMvWebBrowser : public toolkit::TWebBrowser {
    Q_OBJECT

public:
    Q_INVOKABLE explicit TMvWebBrowser(toolkit::TComponent *AOwner = nullptr) : TWebBrowser(AOwner) {}
};

class TMvStringList : public toolkit::TStringList {
    Q_OBJECT
    Q_PROPERTY(int MvTagInt MEMBER MvTagInt)
    Q_PROPERTY(QString MvTagStr MEMBER MvTagStr)

public:
    Q_INVOKABLE TMvStringList() = default;

    int MvTagInt = 0;
    QString MvTagStr;
};

// A drop-down list (no free typing) whose items each carry a hidden value.
class TMvComboBox : public toolkit::TComboBox {
    Q_OBJECT
    Q_PROPERTY(int MvTagInt MEMBER MvTagInt)
    Q_PROPERTY(QString MvTagStr MEMBER MvTagStr)

public:
    Q_INVOKABLE explicit TMvComboBox(toolkit::TComponent *AOwner = nullptr) : TComboBox(AOwner) {}

    // The trimmed key shown, the trimmed value kept at the same place; the
    // first item becomes the selected one.
    Q_INVOKABLE void AddItem(const QString &keyStr, const QString &valueStr);
    // The item's text or value; empty at or past the end. Raises EListError
    // "List index out of bounds (%d)" for a negative index.
    Q_INVOKABLE QString GetItemIndex(int selectedIndex) const;
    Q_INVOKABLE QString GetValueIndex(int selectedIndex) const;
    // Both lists emptied, nothing selected.
    Q_INVOKABLE void ClearItems();

    int MvTagInt = 0;
    QString MvTagStr;

private:
    QStringList values_;
};

class TMvProComboBox : public toolkit::TComboBox {
    Q_OBJECT
    Q_PROPERTY(int MvTagInt MEMBER MvTagInt)
    Q_PROPERTY(QString MvTagStr MEMBER MvTagStr)

public:
    Q_INVOKABLE explicit TMvProComboBox(toolkit::TComponent *AOwner = nullptr) : TComboBox(AOwner) {}

    int MvTagInt = 0;
    QString MvTagStr;
};

// Whole numbers from 0 to 100 stepped by a "+" button at the right end and
// a "-" button at the left; the text itself takes no clicks.
class TMvNumberBox : public toolkit::TNumberBox {
    Q_OBJECT
    Q_PROPERTY(int MvTagInt MEMBER MvTagInt)
    Q_PROPERTY(QString MvTagStr MEMBER MvTagStr)

public:
    Q_INVOKABLE explicit TMvNumberBox(toolkit::TComponent *AOwner = nullptr);

    // The increase (true) or decrease button's work; raises EConvertError
    // for a text that is not a whole number.
    void step(bool increase);
    TMvProButton *increaseButton() const { return increase_.data(); }
    TMvProButton *decreaseButton() const { return decrease_.data(); }

    int MvTagInt = 0;
    QString MvTagStr;

private:
    QPointer<TMvProButton> increase_;
    QPointer<TMvProButton> decrease_;
};

class TMvDateEdit : public toolkit::TDateEdit {
    Q_OBJECT
    Q_PROPERTY(int MvTagInt MEMBER MvTagInt)
    Q_PROPERTY(QString MvTagStr MEMBER MvTagStr)
    Q_PROPERTY(QString DateStr READ GetDateStr STORED false)

public:
    Q_INVOKABLE explicit TMvDateEdit(toolkit::TComponent *AOwner = nullptr) : TDateEdit(AOwner) {}

    // The date in the global date and time format.
    Q_INVOKABLE QString GetDateStr() const;

    int MvTagInt = 0;
    QString MvTagStr;
};

class TMvStringGrid : public toolkit::TStringGrid {
    Q_OBJECT
    Q_PROPERTY(int MvTagInt MEMBER MvTagInt)
    Q_PROPERTY(QString MvTagStr MEMBER MvTagStr)
    Q_PROPERTY(bool MVUseDefaultDrawCell MEMBER MVUseDefaultDrawCell)
    Q_PROPERTY(int SelectedRow MEMBER SelectedRow)
    Q_PROPERTY(int ColorControlColID MEMBER ColorControlColID)
    Q_PROPERTY(QString ColorControlCellValue MEMBER ColorControlCellValue)

public:
    Q_INVOKABLE explicit TMvStringGrid(toolkit::TComponent *AOwner = nullptr);

    // Raises as Cells does.
    Q_INVOKABLE QString GetCellValue(int ACol, int ARow) const { return Cells(ACol, ARow); }

    int MvTagInt = 0;
    QString MvTagStr;
    bool MVUseDefaultDrawCell = false;
    int SelectedRow = -1;
    int ColorControlColID = 0;
    QString ColorControlCellValue;
};

class TMvPageControl : public toolkit::TUxPageControl {
    Q_OBJECT
    Q_PROPERTY(int MvTagInt MEMBER MvTagInt)
    Q_PROPERTY(QString MvTagStr MEMBER MvTagStr)

public:
    Q_INVOKABLE explicit TMvPageControl(toolkit::TComponent *AOwner = nullptr);

    // One new page showing the container, captioned with its name.
    Q_INVOKABLE void AddContainer(host::controls::TMvPageControlContainer *AContainer);

    int MvTagInt = 0;
    QString MvTagStr;
};

class TMvMotionSensor : public toolkit::TMotionSensor {
    Q_OBJECT
    Q_PROPERTY(int MvTagInt MEMBER MvTagInt)
    Q_PROPERTY(QString MvTagStr MEMBER MvTagStr)

public:
    Q_INVOKABLE explicit TMvMotionSensor(toolkit::TComponent *AOwner = nullptr) : TMotionSensor(AOwner) {}

    // 0 while no sensor runs.
    Q_INVOKABLE double SensorAccelerationX() const;
    Q_INVOKABLE double SensorAccelerationY() const;
    Q_INVOKABLE int GetDirectionX() const;
    Q_INVOKABLE int GetDirectionY() const;

    int MvTagInt = 0;
    QString MvTagStr;
};

} // namespace host::controls
