/*
 * Declares the display, list, record and filter options for opening a template screen, and the
 * QObject that carries those parameters from a script. Each parameter is a Q_PROPERTY, so scripts
 * reach it by name. The options are stored as plain int holding the enumerators' values. The two
 * object slots are QPointers behind getter and setter pairs, because their property types are raw
 * pointers while the members are QPointers, so MEMBER cannot bind them.
 */
#pragma once
// How scripts open the built-in template screens: the kinds of display,
// list, record and filter options (their numbers are script constants too),
// and the parameter object of RunOpenForm.

#include "services/form_template.h"

#include <QObject>
#include <QPointer>
#include <QString>

namespace services {
// A forward declaration is enough here. Q_MOC_INCLUDE gives the generated meta code the full
// headers it needs.
class TMvJSONQuery;
}
namespace toolkit {
class TComponent;
}

namespace host {

using services::TFormTemplate;

// Values follow declaration order, so fdtGuide is 3 and fdtBasketPopup is 4, the same numbers the
// script constants carry.
enum TFormDisplayType : int {
    fdtNone,
    fdtSingle,
    fdtBasket,
    fdtGuide,
    fdtBasketPopup,
    fdtBasketCheckList,
    fdtBasketWithMaster,
};
// Each enumerator's number is its position, starting at 0 (loTmListView is 3).
enum TFormListObject : int { loDefault, loProListView, loAlListView, loTmListView };
enum TFormRecordOption : int { froReadOnly, froAddNew, froAddNewDetail, froUpdate };
enum TFormFilterOption : int { ffoNoFilter, ffoDoFilter, ffoDoFilterWithEmpty };

class TOpenFormParams : public QObject {
    Q_OBJECT
    Q_MOC_INCLUDE("services/json_query.h")
    Q_MOC_INCLUDE("toolkit/component.h")
    Q_PROPERTY(int OpenFormTemplate MEMBER OpenFormTemplate)
    Q_PROPERTY(int OpenDisplayType MEMBER OpenDisplayType)
    Q_PROPERTY(int OpenListObject MEMBER OpenListObject)
    Q_PROPERTY(int RecordOption MEMBER RecordOption)
    Q_PROPERTY(int FilterOption MEMBER FilterOption)
    Q_PROPERTY(QString QueryFilter MEMBER QueryFilter)
    Q_PROPERTY(services::TMvJSONQuery *CustomDataSource READ customDataSource WRITE SetCustomDataSource)
    Q_PROPERTY(bool CustomDataSourceDirectRefreshable MEMBER CustomDataSourceDirectRefreshable)
    Q_PROPERTY(QString CustomDataProcedureName MEMBER CustomDataProcedureName)
    Q_PROPERTY(QString CustomFormName MEMBER CustomFormName)
    Q_PROPERTY(QString CustomFormDisplayName MEMBER CustomFormDisplayName)
    Q_PROPERTY(QString CustomFormGUIDFieldName MEMBER CustomFormGUIDFieldName)
    Q_PROPERTY(QString CustomFormNameFieldName MEMBER CustomFormNameFieldName)
    Q_PROPERTY(QString CustomFormCodeFieldName MEMBER CustomFormCodeFieldName)
    Q_PROPERTY(QString CustomFormReferenceFieldName MEMBER CustomFormReferenceFieldName)
    Q_PROPERTY(QString CustomBackFormGUIDFiledValue MEMBER CustomBackFormGUIDFiledValue)
    Q_PROPERTY(QString CustomBackFormSelectedFilter MEMBER CustomBackFormSelectedFilter)
    Q_PROPERTY(QString CustomParamID MEMBER CustomParamID)
    Q_PROPERTY(bool CustomBackFormValuesOverWrite MEMBER CustomBackFormValuesOverWrite)
    Q_PROPERTY(toolkit::TComponent *OwnerForm READ ownerForm WRITE SetOwnerForm)

public:
    using QObject::QObject;

    // The defaults choose ftNone and the zero value of every option: no display type, the default
    // list, read-only, no filter.
    int OpenFormTemplate = services::ftNone;
    int OpenDisplayType = fdtNone;
    int OpenListObject = loDefault;
    int RecordOption = froReadOnly;
    int FilterOption = ffoNoFilter;
    QString QueryFilter;
    // Made and owned by the application object; scripts may put a dataset
    // of their own here. Both slots read as nil once their object is gone.
    QPointer<services::TMvJSONQuery> CustomDataSource;
    bool CustomDataSourceDirectRefreshable = false;
    QString CustomDataProcedureName;
    QString CustomFormName;
    QString CustomFormDisplayName;
    QString CustomFormGUIDFieldName;
    QString CustomFormNameFieldName;
    QString CustomFormCodeFieldName;
    QString CustomFormReferenceFieldName;
    QString CustomBackFormGUIDFiledValue;
    QString CustomBackFormSelectedFilter;
    QString CustomParamID;
    bool CustomBackFormValuesOverWrite = false;
    QPointer<toolkit::TComponent> OwnerForm;

    // Only the two pointer properties go through these functions. Every other field is bound with
    // MEMBER.
    services::TMvJSONQuery *customDataSource() const;
    void SetCustomDataSource(services::TMvJSONQuery *value);
    toolkit::TComponent *ownerForm() const;
    void SetOwnerForm(toolkit::TComponent *value);
};

} // namespace host
