/*
 * Counts each request to solve addressing and marks the attached script solved.
 */
#include "engine/compiler/testsupport/fake_machine.h"

#include "engine/compiler/script.h"

namespace testsupport {

void FakeMachine::SolveAbsoluteAddressing()
{
    ++solveCount;
    if (script)
        script->SetSolvedAddressing(true);
}

} // namespace testsupport
