#pragma once
// A run listed in the threads view answers the Pollex it links to. Picking
// the run selects the run alone; without its Pollex the answering form
// would open on no survey, and its opening post would write an empty link
// over the run's own.

#include <QString>

namespace services {
class TMvJSONQuery;
class TPSelectedInfo;
} // namespace services

namespace shell::templates {

// The row of `rows` whose `guidColumn` holds `runGUID` names its Pollex in
// Thread_Pollex_GUID: that Pollex becomes the selected one, with the code
// and name of its record (both empty when the record cannot be read). A
// row without a link, or no such row, leaves the selected Pollex alone.
void SelectPickedRunPollex(services::TMvJSONQuery *rows, const QString &guidColumn, const QString &runGUID,
                           services::TPSelectedInfo &selected);

} // namespace shell::templates
