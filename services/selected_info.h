/*
 * One QObject holds thirteen trios of QString fields, a GUID, code and name per kind, each exposed
 * as a Qt property of the same name with MEMBER access. SetSelectedInfo writes the trio of one
 * kind, ClearSelectedInfo empties trios by calling it over a range of kinds, and
 * SelectedInfoThreadJSON reads eleven of the GUIDs into the members of a thread record.
 */
#pragma once
// The records last selected in the template screens, one GUID, code and name
// per kind. Scripts see the instance as a named object, so the field names are
// part of the script interface.

#include "services/form_template.h"

#include <QObject>
#include <QString>

namespace services {

// MEMBER properties give scripts direct read and write access to the fields; no NOTIFY signal is
// declared, so a change made from either side emits nothing.
class TPSelectedInfo : public QObject {
    Q_OBJECT
    Q_PROPERTY(QString Rec_Customer_GUID MEMBER Rec_Customer_GUID)
    Q_PROPERTY(QString Rec_Customer_Code MEMBER Rec_Customer_Code)
    Q_PROPERTY(QString Rec_Customer_Name MEMBER Rec_Customer_Name)
    Q_PROPERTY(QString Rec_Employee_GUID MEMBER Rec_Employee_GUID)
    Q_PROPERTY(QString Rec_Employee_Code MEMBER Rec_Employee_Code)
    Q_PROPERTY(QString Rec_Employee_Name MEMBER Rec_Employee_Name)
    Q_PROPERTY(QString Rec_Item_GUID MEMBER Rec_Item_GUID)
    Q_PROPERTY(QString Rec_Item_Code MEMBER Rec_Item_Code)
    Q_PROPERTY(QString Rec_Item_Name MEMBER Rec_Item_Name)
    Q_PROPERTY(QString Rec_Product_GUID MEMBER Rec_Product_GUID)
    Q_PROPERTY(QString Rec_Product_Code MEMBER Rec_Product_Code)
    Q_PROPERTY(QString Rec_Product_Name MEMBER Rec_Product_Name)
    Q_PROPERTY(QString Rec_Task_GUID MEMBER Rec_Task_GUID)
    Q_PROPERTY(QString Rec_Task_Code MEMBER Rec_Task_Code)
    Q_PROPERTY(QString Rec_Task_Name MEMBER Rec_Task_Name)
    Q_PROPERTY(QString Rec_Group_GUID MEMBER Rec_Group_GUID)
    Q_PROPERTY(QString Rec_Group_Code MEMBER Rec_Group_Code)
    Q_PROPERTY(QString Rec_Group_Name MEMBER Rec_Group_Name)
    Q_PROPERTY(QString Rec_Type_GUID MEMBER Rec_Type_GUID)
    Q_PROPERTY(QString Rec_Type_Code MEMBER Rec_Type_Code)
    Q_PROPERTY(QString Rec_Type_Name MEMBER Rec_Type_Name)
    Q_PROPERTY(QString Rec_Member_GUID MEMBER Rec_Member_GUID)
    Q_PROPERTY(QString Rec_Member_Code MEMBER Rec_Member_Code)
    Q_PROPERTY(QString Rec_Member_Name MEMBER Rec_Member_Name)
    Q_PROPERTY(QString Rec_Master_GUID MEMBER Rec_Master_GUID)
    Q_PROPERTY(QString Rec_Master_Code MEMBER Rec_Master_Code)
    Q_PROPERTY(QString Rec_Master_Name MEMBER Rec_Master_Name)
    Q_PROPERTY(QString Rec_BaseCustom_GUID MEMBER Rec_BaseCustom_GUID)
    Q_PROPERTY(QString Rec_BaseCustom_Code MEMBER Rec_BaseCustom_Code)
    Q_PROPERTY(QString Rec_BaseCustom_Name MEMBER Rec_BaseCustom_Name)
    Q_PROPERTY(QString Rec_Activity_GUID MEMBER Rec_Activity_GUID)
    Q_PROPERTY(QString Rec_Activity_Code MEMBER Rec_Activity_Code)
    Q_PROPERTY(QString Rec_Activity_Name MEMBER Rec_Activity_Name)
    Q_PROPERTY(QString Rec_Thread_GUID MEMBER Rec_Thread_GUID)
    Q_PROPERTY(QString Rec_Thread_Code MEMBER Rec_Thread_Code)
    Q_PROPERTY(QString Rec_Thread_Name MEMBER Rec_Thread_Name)
    Q_PROPERTY(QString Rec_Pollex_GUID MEMBER Rec_Pollex_GUID)
    Q_PROPERTY(QString Rec_Pollex_Code MEMBER Rec_Pollex_Code)
    Q_PROPERTY(QString Rec_Pollex_Name MEMBER Rec_Pollex_Name)

public:
    using QObject::QObject;

    // Each field is reached by a property of the same name and, in the source file, by token
    // pasting on the kind name, so renaming one breaks both scripts and the kind mapping.
    QString Rec_Customer_GUID;
    QString Rec_Customer_Code;
    QString Rec_Customer_Name;
    // The Customer, Employee, Item, Product, Task, Group, Type, Member, Master, Activity and
    // Pollex GUIDs feed the Thread_<Kind>_GUID members of the thread record.
    QString Rec_Employee_GUID;
    QString Rec_Employee_Code;
    QString Rec_Employee_Name;
    QString Rec_Item_GUID;
    QString Rec_Item_Code;
    QString Rec_Item_Name;
    QString Rec_Product_GUID;
    QString Rec_Product_Code;
    QString Rec_Product_Name;
    QString Rec_Task_GUID;
    QString Rec_Task_Code;
    QString Rec_Task_Name;
    QString Rec_Group_GUID;
    QString Rec_Group_Code;
    QString Rec_Group_Name;
    QString Rec_Type_GUID;
    QString Rec_Type_Code;
    QString Rec_Type_Name;
    QString Rec_Member_GUID;
    QString Rec_Member_Code;
    QString Rec_Member_Name;
    QString Rec_Master_GUID;
    QString Rec_Master_Code;
    QString Rec_Master_Name;
    // Written for the ftBaseCustoms kind but left out of the thread record.
    QString Rec_BaseCustom_GUID;
    QString Rec_BaseCustom_Code;
    QString Rec_BaseCustom_Name;
    QString Rec_Activity_GUID;
    QString Rec_Activity_Code;
    QString Rec_Activity_Name;
    // Written for the ftThreadsView kind and also left out of the thread record.
    QString Rec_Thread_GUID;
    QString Rec_Thread_Code;
    QString Rec_Thread_Name;
    // ftPollexs maps to this trio and is the upper end of the range ClearSelectedInfo walks.
    QString Rec_Pollex_GUID;
    QString Rec_Pollex_Code;
    QString Rec_Pollex_Name;
};

// Stores the three texts in the fields of the kind; kinds without fields
// (6 threads, 12 thread details) and unknown kinds change nothing.
void SetSelectedInfo(TPSelectedInfo &info, int kind, const QString &guid, const QString &code,
                     const QString &name);
// Sets to empty strings the trios of the kinds that fieldsOfKind maps within the range from
// ftItems to ftPollexs.
void ClearSelectedInfo(TPSelectedInfo &info);
// The link members of a thread record, without braces:
// "Thread_Customer_GUID":"...","Thread_Employee_GUID":"...",...
QString SelectedInfoThreadJSON(const TPSelectedInfo &info);

} // namespace services
