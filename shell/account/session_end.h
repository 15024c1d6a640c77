#pragma once
// Leaving the signed-in session (logout, a deleted account): the running
// project ends first, so no timer of it calls the cloud any more; then the
// authentication service forgets the token, the key and the password's
// hash, the user record forgets the credentials, and the saved login keeps
// empty fields.

namespace shell {

void EndSignedInSession();

} // namespace shell
