#pragma once
// The internal object of a script: default instance 0 of the script, whose
// registry class carries the script's own routines and properties (such as
// Self). Its class is registered as "TseInternalObject" followed by a serial
// number unique in the process, never an address.

#include <QLatin1StringView>
#include <QString>

#include <cstdint>

class TseScript;

inline constexpr QLatin1StringView kInternalObjectClassName("TseInternalObject");

// True for the class name of a script's internal object: it begins with
// "TseInternalObject" (ignoring case) and has something after it. The plain
// name "TseInternalObject" is the scripter's own internal object, an ordinary
// registry entry.
bool IsScriptInternalObjectClassName(const QString &className);

class TseInternalObject {
public:
    // With a nullptr script: the scripter's own internal object, whose class
    // is "TseInternalObject" itself and whose serial is 0.
    explicit TseInternalObject(TseScript *script);
    TseInternalObject(const TseInternalObject &) = delete;
    TseInternalObject &operator=(const TseInternalObject &) = delete;

    TseScript *Script() const { return script_; }
    std::uint64_t Serial() const { return serial_; }
    QString ClassName() const;

private:
    TseScript *script_;
    std::uint64_t serial_;
};
