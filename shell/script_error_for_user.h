#pragma once
// What a user is told when a project's script fails: what went wrong and
// where in their script (unit, line, column), once. The machine's own
// account of the failure (the instruction, the stack content) belongs in
// the script console, which the exception report fills.

#include <QString>

#include <exception>

namespace shell {

QString ScriptErrorForUser(const std::exception &error);

// From here on an error that escapes a script's event handler (a button
// whose click routine fails) reaches the user in the same words, its
// machine details going to the script console. A project that sets
// Application.OnException itself takes such errors over.
void TellEventErrorsInUsersWords();

} // namespace shell
