#pragma once
// The font family the console and the syntax form show source in. Which
// family fontconfig calls "monospace" depends on what the machine has
// installed (some answer a family Qt does not call fixed-pitch), so the
// family is chosen by asking Qt, never assumed.

#include <QString>
#include <QStringList>

#include <functional>

namespace host {

// The rule on its own, for a given set of installed families: Consolas where
// installed and fixed-pitch, then the system's fixed-width family if Qt calls
// it fixed-pitch, then the first installed fixed-pitch family, else the
// system's family as it stands.
QString ChooseSourceFontFamily(const QStringList &installed, const QString &systemFixed,
                               const std::function<bool(const QString &)> &isFixedPitch);

// The rule applied to this machine's font database (decided once a run).
QString SourceFontFamily();

} // namespace host
