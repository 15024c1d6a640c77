#pragma once
// What the entry screens share about posting to the cloud.
//
// A post can be stored by the cloud and its answer lost on the way back:
// late past the client's time-out, or the connection broken off. The cloud
// changes the row whose key it already holds, so an entry carries a key
// made here from the moment it is begun; posting the same entry again after
// such a failure changes the row the first post may have stored instead of
// adding a second one.

#include <QString>

namespace shell {

// A new record key written as the cloud writes its own: upper case, without
// braces.
QString NewEntryKey();

// A post that got no answer (no connection, an HTTP error status, the
// time-out): the transport's account goes to the script console, where the
// project's developer looks; the user is told in the screen's own words.
// Main thread.
void NotePostWithoutAnswer(const QString &post, const QString &transportText);

} // namespace shell
