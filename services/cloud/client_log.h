#pragma once
// The client log: script log lines and "ERROR -> " lines of failed cloud
// replies, shortened, shown in the script console. Stored-procedure commands
// are offered too but never kept: a line that mentions the transport
// ("SendQuery2Server") is dropped, so no command text is ever logged.
//
// Once the list holds more than 3 lines, every offer appends the whole list
// to the console and shows it. Offers may come from pool tasks: the list is
// guarded and the console is only touched on the main thread.

#include <QString>
#include <QStringList>

namespace services {

void AddClientLogLine(const QString &line);

// A copy of the kept lines (oldest first).
QStringList ClientLogLines();
// At most this many lines are kept; older ones are dropped first.
inline constexpr int kClientLogCapacity = 500;

// Empties the list (tests).
void ClearClientLog();

} // namespace services
