// Picking a run of the threads view when it names no Pollex: whatever was
// selected before stays (the linked case runs against the stand-in cloud in
// the template list screens' end-to-end test).
#include "shell/templates/picked_run_pollex.h"

#include "services/json_query.h"
#include "services/selected_info.h"

#include <gtest/gtest.h>

namespace shell::templates {
namespace {

TEST(PickedRunPollex, ARunWithoutALinkLeavesTheSelectedPollexAlone)
{
    services::TMvJSONQuery runs;
    runs.LoadFromJSONText(QStringLiteral(R"([{"Thread_GUID":"T1","Thread_Pollex_GUID":""},)"
                                         R"({"Thread_GUID":"T2","Thread_Pollex_GUID":"  "}])"));
    services::TMvJSONQuery unlinkedRuns;
    unlinkedRuns.LoadFromJSONText(QStringLiteral(R"([{"Thread_GUID":"T1","Thread_Name":"no link column"}])"));
    struct Case {
        const char *name;
        services::TMvJSONQuery *rows;
        QString run;
    };
    const Case cases[] = {
        {"empty link", &runs, QStringLiteral("T1")},
        {"blank link", &runs, QStringLiteral("T2")},
        {"run not listed", &runs, QStringLiteral("T9")},
        {"no link column", &unlinkedRuns, QStringLiteral("T1")},
        {"no dataset (offline)", nullptr, QStringLiteral("T1")},
        {"no run", &runs, QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        services::TPSelectedInfo selected;
        services::SetSelectedInfo(selected, services::ftPollexs, QStringLiteral("P1"), QStringLiteral("S1"),
                                  QStringLiteral("Earlier survey"));
        SelectPickedRunPollex(c.rows, QStringLiteral("Thread_GUID"), c.run, selected);
        EXPECT_EQ(selected.Rec_Pollex_GUID, QStringLiteral("P1"));
        EXPECT_EQ(selected.Rec_Pollex_Code, QStringLiteral("S1"));
        EXPECT_EQ(selected.Rec_Pollex_Name, QStringLiteral("Earlier survey"));
    }
}

} // namespace
} // namespace shell::templates
