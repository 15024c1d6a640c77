/*
 * Names the class of a script's internal object "TseInternalObject" plus a serial from one
 * process-wide counter, which advances only when a script is given; with no script the serial is 0
 * and the name is bare.
 */
#include "engine/compiler/internal_object.h"

#include "rtl/string_routines.h"

namespace {
// The engine runs on the main thread only.
std::uint64_t nextSerial = 1;
} // namespace

bool IsScriptInternalObjectClassName(const QString &className)
{
    return className.size() > kInternalObjectClassName.size()
        && rtl::UpperCase(className).startsWith(QLatin1StringView("TSEINTERNALOBJECT"));
}

TseInternalObject::TseInternalObject(TseScript *script) : script_(script), serial_(script ? nextSerial++ : 0) {}

QString TseInternalObject::ClassName() const
{
    if (!script_)
        return kInternalObjectClassName;
    return kInternalObjectClassName + QString::number(serial_);
}
