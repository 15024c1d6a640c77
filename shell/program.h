#pragma once
// The program: initialises the application, sets the edition, creates the
// main form and runs the message loop; answers the exit status.

namespace shell {

int RunProgram(int argc, char **argv);

} // namespace shell
