#pragma once
// How a code generator describes an identifier it cannot resolve when it
// hands it to the scripter's OnUnknownElement event. The handler may register
// what is missing and set RepeatChecking to have the lookup run once more.

#include <QString>

#include <cstdint>

class TseClass;

enum TDataOperation : std::uint8_t { doRead, doWrite, doExec, doAddr };

struct TElementContext {
    bool HasArgList = false;
    bool HasUpnode = false;
    bool HasSubNode = false;
    bool IsNewClause = false;
    TDataOperation Operation = doRead;
    int ArgCount = 0;
    int IdxCount = 0;
    // False when handed over; the handler's answer goes back to the generator.
    bool RepeatChecking = false;
    QString ElementName;
    TseClass *CurrentClass = nullptr;
};
