/*
 * Builds, once per process, a case-insensitive index from each host class's lowercased script name
 * to its meta-object. The index draws on each library's class list and then a fixed list of the
 * host's own service, array, SQL, messaging and form classes. ScriptClassNamed lowercases the
 * query and looks it up in that index. ScriptClasses flattens the index into a list.
 * MissingScriptClasses checks the three class-name blocks of the registration tables against the
 * same index, so a class added to any list here drops out of the missing names.
 */
#include "host/app/script_classes.h"

#include "host/ai/ai_python_classes.h"
#include "host/app/api/sql/odbc_connection.h"
#include "host/app/api/sqlite_connection.h"
#include "host/app/helper_objects.h"
#include "host/app/mrv_app.h"
#include "host/app/mv_rtti.h"
#include "host/app/named_script_classes.h"
#include "host/app/registration_tables.h"
#include "host/app/script_console.h"
#include "host/app/toolkit_binding.h"
#include "host/controls/control_classes.h"
#include "host/controls/lists/list_chart_classes.h"
#include "host/drawing/drawing_classes.h"
#include "host/export/export_classes.h"
#include "host/forms/basis/basis_form_classes.h"
#include "host/forms/machine/script_forms_binding.h"
#include "host/messaging/mv_mqtt.h"
#include "host/game/game_classes.h"
#include "host/overlays/overlay_classes.h"
#include "host/printing/printer_services.h"
#include "host/services/mv_array.h"
#include "host/services/mv_device_manager.h"
#include "host/services/mv_emart_services.h"
#include "host/services/mv_game_engine.h"
#include "host/services/mv_remote_service.h"
#include "host/services/mv_utils.h"
#include "host/web/mv_http.h"
#include "host/web/mv_rest.h"
#include "engine/registry/host_type_info.h"
#include "rtl/string_routines.h"
#include "services/json_query.h"
#include "services/selected_info.h"

#include <QHash>

namespace host {

namespace {

const QHash<QString, const QMetaObject *> &classesByName()
{
    // A function-local static built by an immediately called lambda: the language runs the lambda
    // once, on first use, even when several threads call in together.
    static const QHash<QString, const QMetaObject *> classes = [] {
        QHash<QString, const QMetaObject *> byName;
        // QHash::insert replaces an existing key, so when two meta-objects share a lowercased name
        // the one added later wins. For example, a class in OverlayClasses with the same name as
        // one in ToolkitClasses is what lookups return.
        const auto add = [&](const QMetaObject *meta) { byName.insert(rtl::LowerCase(engine::HostClassName(meta)), meta); };
        for (const QMetaObject *meta : toolkit_binding::ToolkitClasses())
            add(meta);
        for (const QMetaObject *meta : aiAndPythonScriptClasses())
            add(meta);
        for (const QMetaObject *meta : controls::StyledControlClasses())
            add(meta);
        for (const QMetaObject *meta : ListAndChartClasses())
            add(meta);
        for (const QMetaObject *meta : exportScriptClasses())
            add(meta);
        for (const QMetaObject *meta : BasisFormClasses())
            add(meta);
        for (const QMetaObject *meta : forms::ScriptFormClasses())
            add(meta);
        for (const QMetaObject *meta : DrawingClasses())
            add(meta);
        for (const QMetaObject *meta : GameClasses())
            add(meta);
        for (const QMetaObject *meta : OverlayClasses())
            add(meta);
        for (const QMetaObject *meta : {
                 &TOpenFormParams::staticMetaObject, &TmvRemoteService::staticMetaObject,
                 &TmvGameEngine::staticMetaObject, &TmvDeviceManager::staticMetaObject,
                 &TmvEMartServices::staticMetaObject, &printing::TmvPrinterServices::staticMetaObject,
                 &TmvConsole::staticMetaObject, &services::TPSelectedInfo::staticMetaObject,
                 &TMrvApp::staticMetaObject, &services::TMvJSONQuery::staticMetaObject, &TmvValue::staticMetaObject,
                 &TmvProLVPanelObject::staticMetaObject, &TMvUtils::staticMetaObject,
                 &TMvArrayInteger::staticMetaObject, &TMvArrayString::staticMetaObject,
                 &TMvArrayDouble::staticMetaObject, &TMvArrayBoolean::staticMetaObject,
                 &TMvArraySingle::staticMetaObject, &TMvArrayWord::staticMetaObject,
                 &TMvArrayExtended::staticMetaObject, &sql::SqlQuery::staticMetaObject,
                 &sql::TUniConnection::staticMetaObject, &sql::TUniQuery::staticMetaObject,
                 &sql::TMvSQLQuery::staticMetaObject, &TFDConnection::staticMetaObject,
                 &TMvSQLiteQuery::staticMetaObject, &TmvMQTT::staticMetaObject, &TMVRest::staticMetaObject,
                 &TMvHttp::staticMetaObject, &TmvForm::staticMetaObject, &TmvGuideForm::staticMetaObject,
                 &TIdHTTPRequest::staticMetaObject})
            add(meta);
        return byName;
    }();
    return classes;
}

} // namespace

// QHash::value returns a default-constructed value for an absent key, which is how an unknown name
// yields nullptr.
const QMetaObject *ScriptClassNamed(const QString &name) { return classesByName().value(rtl::LowerCase(name)); }

QList<const QMetaObject *> ScriptClasses()
{
    QList<const QMetaObject *> classes;
    // The list follows the hash's iteration order, not the order the classes were added. The
    // contains check keeps each meta-object once, with a linear scan per entry.
    for (const QMetaObject *meta : classesByName())
        if (!classes.contains(meta))
            classes.append(meta);
    return classes;
}

QStringList MissingScriptClasses()
{
    QStringList missing;
    // Walks the blocks in table order, checking the first block, then the classes after the
    // records, then the second block. A name repeated across blocks is reported once, at its first
    // position.
    for (const auto &block : {FirstClassBlock(), ClassesAfterRecords(), SecondClassBlock()})
        for (const char *name : block)
            if (!ScriptClassNamed(QLatin1String(name)) && !missing.contains(QLatin1String(name)))
                missing.append(QLatin1String(name));
    return missing;
}

} // namespace host
