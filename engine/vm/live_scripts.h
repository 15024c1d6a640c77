#pragma once
// The scripts that exist right now, by the id that "[id]routine" labels
// carry. Event routing writes such labels to address a routine of one script
// directly; the id is never an address and never reused, so a label made up
// or kept after its script was freed finds nothing.
//
// A script is registered by its first machine, which lives exactly as long as
// the script. Main thread only.

#include <QString>

#include <cstdint>

class TseScript;

class LiveScripts {
public:
    static void Register(TseScript &script);
    static void Unregister(TseScript &script);

    // The id of a live script (its internal object's serial number).
    static std::uint64_t IdOf(const TseScript &script);
    // The script with that id; nullptr for 0 and for ids of no live script.
    static TseScript *Find(std::uint64_t id);

    // "[id]" followed by the routine name.
    static QString RoutineLabel(const TseScript &script, const QString &routine);
    // For a label of the form "[" digits "]" name: strips the bracketed part
    // from `label`, stores the number in `id` (0 when it is no number) and
    // returns true. Other labels are left alone: false.
    static bool SplitRoutineLabel(QString &label, std::uint64_t &id);
};
