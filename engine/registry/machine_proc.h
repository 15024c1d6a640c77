#pragma once
// The shape of every host callback a script reaches: method bodies, property
// getters and setters, breakpoint stops. The callback reads its arguments from
// the machine and writes its result there. The registry owns the callbacks;
// solved call instructions point at them.

#include <functional>

class TseVirtualMachine;

using TMachineProc = std::function<void(TseVirtualMachine &)>;
