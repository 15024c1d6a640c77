/*
 * Finds the Pollex link on the picked run's row and, when there is one, loads that Pollex's record
 * and makes it the selected Pollex.
 */
#include "shell/templates/picked_run_pollex.h"

#include "services/json_query.h"
#include "services/selected_info.h"
#include "shell/pollex/pollex_cloud.h"

namespace shell::templates {

namespace {

QString linkedPollex(const services::TMvJSONQuery &rows, const QString &guidColumn, const QString &runGUID)
{
    const platform::Field *guid = rows.findField(guidColumn);
    const platform::Field *pollex = rows.findField(QStringLiteral("Thread_Pollex_GUID"));
    // A closed query or a missing column answers no link.
    if (!rows.active() || !guid || !pollex)
        return QString();
    const int guidIndex = rows.fieldIndexOf(guid);
    const int pollexIndex = rows.fieldIndexOf(pollex);
    // The first row holding the run's GUID decides; its link is trimmed, so a blank link counts as
    // none.
    for (int row = 0; row < rows.recordCount(); ++row)
        if (rows.textAt(row, guidIndex) == runGUID)
            return rows.textAt(row, pollexIndex).trimmed();
    return QString();
}

} // namespace

void SelectPickedRunPollex(services::TMvJSONQuery *rows, const QString &guidColumn, const QString &runGUID,
                           services::TPSelectedInfo &selected)
{
    if (!rows || runGUID.isEmpty())
        return;
    const QString pollexGUID = linkedPollex(*rows, guidColumn, runGUID);
    if (pollexGUID.isEmpty())
        return;
    // A record that cannot be read still selects the GUID, with empty code and name.
    const auto record = pollex::LoadPollexRecord(pollexGUID);
    services::SetSelectedInfo(selected, services::ftPollexs, pollexGUID, record ? record->code : QString(),
                              record ? record->name : QString());
}

} // namespace shell::templates
