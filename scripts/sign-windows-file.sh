#!/usr/bin/env bash
# Signs Windows programs in place with Authenticode (osslsigncode, SHA-256), with the certificate
# and private key that the environment names; called by scripts/build-windows-installer.sh for
# kugidama.scr and, through makensis, for the installer and its uninstaller. The certificate, the
# key and its password stay outside the repository, and the password is handed to osslsigncode
# on a pipe: it shows up in no command line, log or file.
#   KUGIDAMA_SIGN_CERT           the certificate (PEM or DER; with its chain, if any, after it)
#   KUGIDAMA_SIGN_KEY            its private key (PEM or DER)
#   KUGIDAMA_SIGN_KEY_PASSWORD   the key's password, when it has one
#   KUGIDAMA_SIGN_TIMESTAMP_URL  a time-stamping server (RFC 3161), so that the signature stays
#                                valid after the certificate expires; none when unset
# Usage: scripts/sign-windows-file.sh FILE...
set -euo pipefail

if [ $# -eq 0 ]; then
    echo "usage: scripts/sign-windows-file.sh FILE..." >&2
    exit 2
fi
for setting in KUGIDAMA_SIGN_CERT KUGIDAMA_SIGN_KEY; do
    if [ -z "${!setting:-}" ]; then
        echo "error: $setting is not set; signing needs KUGIDAMA_SIGN_CERT and KUGIDAMA_SIGN_KEY" >&2
        exit 1
    fi
    if [ ! -r "${!setting}" ]; then
        echo "error: $setting names ${!setting}, which cannot be read" >&2
        exit 1
    fi
done

options=(-certs "$KUGIDAMA_SIGN_CERT" -key "$KUGIDAMA_SIGN_KEY" -h sha256 -n "くぎだまホール")
if [ -n "${KUGIDAMA_SIGN_TIMESTAMP_URL:-}" ]; then
    options+=(-ts "$KUGIDAMA_SIGN_TIMESTAMP_URL")
fi
for file in "$@"; do
    signed=$file.signing
    rm -f "$signed"
    status=0
    if [ -n "${KUGIDAMA_SIGN_KEY_PASSWORD:-}" ]; then
        printf '%s' "$KUGIDAMA_SIGN_KEY_PASSWORD" |
            osslsigncode sign "${options[@]}" -readpass /dev/stdin -in "$file" -out "$signed" \
                >"$signed.log" 2>&1 || status=$?
    else
        osslsigncode sign "${options[@]}" -in "$file" -out "$signed" >"$signed.log" 2>&1 ||
            status=$?
    fi
    if [ "$status" -ne 0 ]; then
        echo "error: osslsigncode could not sign $file:" >&2
        cat "$signed.log" >&2
        rm -f "$signed" "$signed.log"
        exit 1
    fi
    rm -f "$signed.log"
    mv "$signed" "$file"
    echo "signed: $file"
done
