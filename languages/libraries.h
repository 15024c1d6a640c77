#pragma once
// The libraries the languages bring to the engine's library list, in the
// list's order: "General", loaded into every scripter without being named.
// Registered once per process; every application scripter makes sure of it
// before the engine adds the list's libraries to it.

void RegisterLanguageLibraries();
