"""A throw-away certificate authority and a loopback server certificate."""

import datetime
import ipaddress
import os

from cryptography import x509
from cryptography.hazmat.primitives import hashes, serialization
from cryptography.hazmat.primitives.asymmetric import ec
from cryptography.x509.oid import ExtendedKeyUsageOID, NameOID


def _name(common_name):
    return x509.Name([x509.NameAttribute(NameOID.ORGANIZATION_NAME, "Morvane stand-in cloud"),
                      x509.NameAttribute(NameOID.COMMON_NAME, common_name)])


def _write(path, data, mode=0o644):
    with open(path, "wb") as f:
        f.write(data)
    os.chmod(path, mode)


def _authority(common_name, start, end):
    key = ec.generate_private_key(ec.SECP256R1())
    name = _name(common_name)
    ski = x509.SubjectKeyIdentifier.from_public_key(key.public_key())
    cert = (x509.CertificateBuilder()
            .subject_name(name).issuer_name(name)
            .public_key(key.public_key())
            .serial_number(x509.random_serial_number())
            .not_valid_before(start).not_valid_after(end)
            .add_extension(x509.BasicConstraints(ca=True, path_length=0), critical=True)
            .add_extension(x509.KeyUsage(digital_signature=True, key_cert_sign=True, crl_sign=True,
                                         content_commitment=False, key_encipherment=False,
                                         data_encipherment=False, key_agreement=False,
                                         encipher_only=False, decipher_only=False), critical=True)
            .add_extension(ski, critical=False)
            .sign(key, hashes.SHA256()))
    return key, name, ski, cert


def _server(ca_key, ca_name, ca_ski, names, start, end):
    key = ec.generate_private_key(ec.SECP256R1())
    cert = (x509.CertificateBuilder()
            .subject_name(_name(names[0].value if isinstance(names[0], x509.DNSName) else "loopback"))
            .issuer_name(ca_name)
            .public_key(key.public_key())
            .serial_number(x509.random_serial_number())
            .not_valid_before(start).not_valid_after(end)
            .add_extension(x509.BasicConstraints(ca=False, path_length=None), critical=True)
            .add_extension(x509.SubjectAlternativeName(names), critical=False)
            .add_extension(x509.ExtendedKeyUsage([ExtendedKeyUsageOID.SERVER_AUTH]), critical=False)
            .add_extension(x509.AuthorityKeyIdentifier.from_issuer_subject_key_identifier(ca_ski), critical=False)
            .sign(ca_key, hashes.SHA256()))
    return key, cert


def _pem(cert):
    return cert.public_bytes(serialization.Encoding.PEM)


def _key_pem(key):
    return key.private_bytes(serialization.Encoding.PEM, serialization.PrivateFormat.PKCS8,
                             serialization.NoEncryption())


def make_certificates(directory):
    """Write the certificates into directory and return their paths:

    ca.pem                      the CA that clients are given
    server.pem, server.key      the loopback server (localhost, 127.0.0.1, ::1), signed by it
    mismatch.pem, mismatch.key  a server signed by it for another name only (stranger.invalid)
    stranger-ca.pem             a CA that signed none of these
    """
    now = datetime.datetime.now(datetime.timezone.utc)
    start, end = now - datetime.timedelta(hours=1), now + datetime.timedelta(days=2)

    ca_key, ca_name, ca_ski, ca_cert = _authority("Morvane stand-in test CA", start, end)
    loopback = [x509.DNSName("localhost"),
                x509.IPAddress(ipaddress.ip_address("127.0.0.1")),
                x509.IPAddress(ipaddress.ip_address("::1"))]
    server_key, server_cert = _server(ca_key, ca_name, ca_ski, loopback, start, end)
    mismatch_key, mismatch_cert = _server(ca_key, ca_name, ca_ski, [x509.DNSName("stranger.invalid")], start, end)
    stranger_cert = _authority("Stranger CA", start, end)[3]

    names = ("ca.pem", "server.pem", "server.key", "mismatch.pem", "mismatch.key", "stranger-ca.pem")
    paths = {name: os.path.join(directory, name) for name in names}
    _write(paths["ca.pem"], _pem(ca_cert))
    _write(paths["server.pem"], _pem(server_cert))
    _write(paths["server.key"], _key_pem(server_key), 0o600)
    _write(paths["mismatch.pem"], _pem(mismatch_cert))
    _write(paths["mismatch.key"], _key_pem(mismatch_key), 0o600)
    _write(paths["stranger-ca.pem"], _pem(stranger_cert))
    return paths
