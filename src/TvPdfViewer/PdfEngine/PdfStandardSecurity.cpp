/*
 * Checks a password against the O and U entries of an encrypted document with MD5 and RC4, and
 * yields the file key. A password is first tried as the user password: a key is derived from it
 * and must reproduce U. If that fails, it is treated as the owner password, which decrypts O into
 * a user password that goes through the same check. So both ways end in a key computed from the
 * user password.
 */
#include "TvPdfViewer/PdfEngine/PdfStandardSecurity.h"

#include <cstring>

#include <mupdf/fitz.h>

namespace {

// Fills short passwords up to 32 bytes and is also the known text that is encrypted or hashed to
// compare with U.
const unsigned char PADDING[32] = {0x28, 0xbf, 0x4e, 0x5e, 0x4e, 0x75, 0x8a, 0x41, 0x64, 0x00, 0x4e,
                                   0x56, 0xff, 0xfa, 0x01, 0x08, 0x2e, 0x2e, 0x00, 0xb6, 0xd0, 0x68,
                                   0x3e, 0x80, 0x2f, 0x0c, 0xa9, 0xfe, 0x64, 0x53, 0x69, 0x7a};

// 40 bits give 5 bytes and 128 give 16. The clamp matters because n indexes 16-byte arrays.
int KeyLength(const StandardSecurity& sec) {
    int n = sec.keyBits / 8;
    return n < 0 ? 0 : n > 16 ? 16 : n;
}

void PadPassword(const unsigned char* password, size_t length, unsigned char out[32]) {
    if (length > 32)
        length = 32;
    memcpy(out, password, length);
    // A 5-byte password is followed by the first 27 padding bytes; one of 32 bytes or more gets
    // none.
    memcpy(out + length, PADDING, 32 - length);
}

// The file key computed from a user password.
void ComputeKey(const StandardSecurity& sec, const unsigned char* password, size_t length, unsigned char key[16]) {
    unsigned char buf[32];
    PadPassword(password, length, buf);
    fz_md5 md5;
    fz_md5_init(&md5);
    fz_md5_update(&md5, buf, 32);
    fz_md5_update(&md5, sec.o, 32);
    // P is hashed low byte first whatever the machine's byte order: -4 becomes fc ff ff ff. The
    // unsigned type keeps the shifts free of sign extension.
    unsigned int p = static_cast<unsigned int>(sec.permissions);
    unsigned char pBytes[4] = {static_cast<unsigned char>(p), static_cast<unsigned char>(p >> 8),
                               static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 24)};
    fz_md5_update(&md5, pBytes, 4);
    fz_md5_update(&md5, sec.id, sec.idLength);
    if (sec.revision >= 4 && !sec.encryptMetadata) {
        const unsigned char ones[4] = {0xff, 0xff, 0xff, 0xff};
        fz_md5_update(&md5, ones, 4);
    }
    unsigned char digest[16];
    fz_md5_final(&md5, digest);
    int n = KeyLength(sec);
    if (sec.revision >= 3) {
        // Each round hashes just the first n bytes of the previous digest, so a wrong key length
        // gives a wrong key.
        for (int i = 0; i < 50; i++) {
            fz_md5_init(&md5);
            fz_md5_update(&md5, digest, static_cast<size_t>(n));
            fz_md5_final(&md5, digest);
        }
    }
    memcpy(key, digest, 16);
}

// Overwrites key even when the check fails, so callers may use it only after true.
bool CheckUserPassword(const StandardSecurity& sec, const unsigned char* password, size_t length,
                       unsigned char key[16]) {
    ComputeKey(sec, password, length, key);
    int n = KeyLength(sec);
    fz_arc4 arc4;
    if (sec.revision == 2) {
        unsigned char u[32];
        fz_arc4_init(&arc4, key, static_cast<size_t>(n));
        fz_arc4_encrypt(&arc4, u, PADDING, 32);
        return memcmp(u, sec.u, 32) == 0;
    }
    fz_md5 md5;
    unsigned char u[16];
    fz_md5_init(&md5);
    fz_md5_update(&md5, PADDING, 32);
    fz_md5_update(&md5, sec.id, sec.idLength);
    fz_md5_final(&md5, u);
    fz_arc4_init(&arc4, key, static_cast<size_t>(n));
    fz_arc4_encrypt(&arc4, u, u, 16);
    unsigned char xored[16];
    // With the plain key used above as round 0 this makes 20 passes, each key byte being xored
    // with the round number.
    for (int round = 1; round <= 19; round++) {
        for (int i = 0; i < n; i++)
            xored[i] = static_cast<unsigned char>(key[i] ^ round);
        fz_arc4_init(&arc4, xored, static_cast<size_t>(n));
        fz_arc4_encrypt(&arc4, u, u, 16);
    }
    // Only 16 bytes are compared: from revision 3 on the rest of U is arbitrary filler.
    return memcmp(u, sec.u, 16) == 0;
}

// The user password that an owner password unlocks.
void UserPasswordFromOwner(const StandardSecurity& sec, const unsigned char* owner, size_t length,
                           unsigned char user[32]) {
    unsigned char buf[32];
    PadPassword(owner, length, buf);
    unsigned char digest[16];
    fz_md5 md5;
    fz_md5_init(&md5);
    fz_md5_update(&md5, buf, 32);
    fz_md5_final(&md5, digest);
    int n = KeyLength(sec);
    fz_arc4 arc4;
    if (sec.revision == 2) {
        fz_arc4_init(&arc4, digest, static_cast<size_t>(n));
        // RC4 xors a keystream, so the encrypting call also decrypts.
        fz_arc4_encrypt(&arc4, user, sec.o, 32);
        return;
    }
    for (int i = 0; i < 50; i++) {
        fz_md5_init(&md5);
        fz_md5_update(&md5, digest, static_cast<size_t>(n));
        fz_md5_final(&md5, digest);
    }
    memcpy(user, sec.o, 32);
    unsigned char xored[16];
    // Undoes the 20 passes over O; round 0 uses the digest unchanged.
    for (int round = 19; round >= 0; round--) {
        for (int i = 0; i < n; i++)
            xored[i] = static_cast<unsigned char>(digest[i] ^ round);
        fz_arc4_init(&arc4, xored, static_cast<size_t>(n));
        fz_arc4_encrypt(&arc4, user, user, 32);
    }
}

}  // namespace

bool CheckStandardPassword(const StandardSecurity& sec, const unsigned char* password, size_t length,
                           unsigned char key[16]) {
    // Other revisions derive their keys differently; revisions 5 and up are sent to MuPDF by
    // AuthenticatePasswordBytes.
    if (sec.revision < 2 || sec.revision > 4)
        return false;
    if (CheckUserPassword(sec, password, length, key))
        return true;
    unsigned char user[32];
    UserPasswordFromOwner(sec, password, length, user);
    // The recovered password is already padded, so all 32 bytes go in and PadPassword adds
    // nothing.
    return CheckUserPassword(sec, user, 32, key);
}
