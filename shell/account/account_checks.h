#pragma once
// The account screens' input checks, as pure functions over the typed texts.

#include "shell/account/accepted_mails.h"

#include <QString>

namespace shell {

// At least 2 characters after trimming.
bool IsValidAccountName(const QString &typedName);

// The typed address with every blank removed (what the mail edit then holds).
QString RemoveMailBlanks(const QString &typedMail);

// The list check on the text of the mail edit: blanks removed, not empty
// when trimmed, no blank and none of "ğ", "ı", "ş", "ü", "ç", and at least
// one of the accepted texts contained (exact case).
bool PassesMailListCheck(const QString &mailText, const TAcceptedMails &accepted);

// The format check on the trimmed address: the usual address shape and a
// domain ending (case ignored) with one of the accepted endings.
bool PassesMailFormatCheck(const QString &mail, const TAcceptedMails &accepted);

// 6 to 50 characters after trimming, with at least one ASCII digit and one
// ASCII letter.
bool IsValidAccountPassword(const QString &typedPassword);

// The reference part of the inviter text: ";RefCode:" and the trimmed
// reference, sent only when the trimmed text is not empty and the text as
// typed (blanks counted) is shorter than 50 characters.
QString ReferencePart(const QString &typedReference);

// An invitation code: five upper-case letters or digits, "-", five more.
bool IsJoinCodeFormat(const QString &code);

} // namespace shell
