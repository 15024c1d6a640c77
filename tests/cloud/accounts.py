"""The authentication service: sign-in and the account calls.

Values arrive already unscrambled. Passwords arrive as the lower-case hex
SHA-256 of the password, except in the mobile sign-in, which carries the
password itself. Every answer is a short text (a result code) or, for a
successful sign-in, the session token.
"""

import re

import fixtures as f
import textcipher

_MAIL = re.compile(r"^[^@\s]+@[^@\s]+\.[^@\s]+$")


def _blank_hash(value):
    return value.strip() == "" or value.strip().lower() == textcipher.EMPTY_PASSWORD_HASH


class Accounts:
    def __init__(self, store, issuer, mail_out=None):
        self.store = store
        self.issuer = issuer
        # Where the codes the cloud would send by e-mail go (address, what, code); none: nowhere.
        self.mail_out = mail_out

    def _send_code(self, address, what, code):
        if self.mail_out is not None:
            self.mail_out(address, what, code)
        return code

    def call(self, method, values):
        return getattr(self, method)(**values)

    # ---------------------------------------------------------------- sign-in
    def cLogin(self, User, Password, ABrowser, ALong, ALat):
        member = self.store.member(email=User)
        if member is None or member["status"] == "deleted" or member["password_hash"] != Password.strip().lower():
            return f.LOGIN_BAD_CREDENTIALS
        if member["status"] != "active":
            return f.LOGIN_NOT_ACTIVE
        return self.issuer.issue(member["guid"])

    def cLoginMobile(self, User, Password):
        member = self.store.member(guid=User.strip())
        if (member is None or member["status"] != "active"
                or member["password_hash"] != textcipher.sha256_hex(Password)):
            return f.LOGIN_MOBILE_FAILED
        return self.issuer.issue(member["guid"])

    # ----------------------------------------------------------- registration
    def cDoRegister(self, DisplayName, Email, Password, ABirthDate, AGender, AInviter_GUID):
        mail = Email.strip().lower()
        if len(DisplayName.strip()) < 2:
            return f.REGISTER_BAD_NAME_OR_PASSIVE
        if not _MAIL.match(mail):
            return f.REGISTER_BAD_MAIL
        if _blank_hash(Password):
            return f.REGISTER_BAD_PASSWORD
        inviter = AInviter_GUID
        if f.REFERENCE_MARKER in inviter:
            reference = inviter.split(f.REFERENCE_MARKER, 1)[1].strip()
            found = self.store.query("SELECT guid FROM members WHERE ref_code=? AND status='active'", (reference,))
            if not found:
                return f.REGISTER_BAD_REFERENCE
        member = self.store.member(email=mail)
        if member is not None and member["status"] != "deleted":
            if member["status"] == "active":
                return f.REGISTER_MAIL_USED
            if member["status"] == "passive":
                return f.REGISTER_BAD_NAME_OR_PASSIVE
            self.store.update_member(member["guid"], activation_code=self._send_code(
                mail, "activation code", self.store.new_code()))
            return f.REGISTER_PENDING_RESENT
        fields = dict(password_hash=Password.strip().lower(), status="pending", display_name=DisplayName.strip(),
                      activation_code=self._send_code(mail, "activation code", self.store.new_code()),
                      birth_date=ABirthDate, gender=AGender, inviter=inviter)
        if member is None:
            guid = self.store.add_member(mail, None, password_hash=fields.pop("password_hash"),
                                         display_name=fields.pop("display_name"), status=fields.pop("status"),
                                         activation_code=fields.pop("activation_code"))
        else:
            guid = member["guid"]
        self.store.update_member(guid, **fields)
        return f.REGISTER_SENT

    def cValMemActCode(self, AEmail, AActivationCode):
        if not AEmail.strip():
            return f.ACTIVATE_NO_MAIL
        if not AActivationCode.strip():
            return f.ACTIVATE_NO_CODE
        member = self.store.member(email=AEmail)
        if member is None or member["status"] == "deleted":
            return f.ACTIVATE_NOT_FOUND
        if member["status"] == "pending" and member["activation_code"] == AActivationCode.strip():
            self.store.update_member(member["guid"], status="active", activation_code=None)
            return f.ACTIVATE_DONE
        if member["status"] == "active":
            return f.ACTIVATE_ALREADY
        if member["status"] == "passive":
            return f.ACTIVATE_PASSIVE
        # A wrong code finds no pending record for this address and code.
        return f.ACTIVATE_NOT_FOUND

    def cValMemResendActCode(self, AEmail):
        if not AEmail.strip():
            return f.RESEND_NO_MAIL
        member = self.store.member(email=AEmail)
        if member is None or member["status"] == "deleted":
            return f.RESEND_NOT_FOUND
        if member["status"] == "active":
            return f.RESEND_ACTIVE
        if member["status"] == "passive":
            return f.RESEND_PASSIVE
        self.store.update_member(member["guid"], activation_code=self._send_code(
            member["email"], "activation code", self.store.new_code()))
        return f.RESEND_PENDING

    # --------------------------------------------------------------- password
    def cRecoverPassword(self, AEmail):
        if not AEmail.strip():
            return f.RECOVER_NO_MAIL
        member = self.store.member(email=AEmail)
        if member is None or member["status"] == "deleted":
            return f.RECOVER_NOT_FOUND
        if member["status"] == "pending":
            return f.RECOVER_PENDING
        if member["status"] == "passive":
            return f.RECOVER_PASSIVE
        self.store.update_member(member["guid"], confirm_code=self._send_code(
            member["email"], "password reset code", self.store.new_code()))
        return f.RECOVER_SENT

    def cChangePassword(self, AEmail, AConfirmCode, ANewPassword, AReNewPassword):
        if not AEmail.strip():
            return f.CHANGE_NO_MAIL
        if not AConfirmCode.strip():
            return f.CHANGE_NO_CODE
        if _blank_hash(ANewPassword):
            return f.CHANGE_NO_NEW
        if _blank_hash(AReNewPassword):
            return f.CHANGE_NO_REPEAT
        if ANewPassword.strip().lower() != AReNewPassword.strip().lower():
            return f.CHANGE_NOT_EQUAL
        member = self.store.member(email=AEmail)
        if (member is None or member["status"] != "active" or not member["confirm_code"]
                or member["confirm_code"] != AConfirmCode.strip()):
            return f.CHANGE_WRONG_CODE
        self.store.update_member(member["guid"], password_hash=ANewPassword.strip().lower(), confirm_code=None)
        return f.CHANGE_DONE
