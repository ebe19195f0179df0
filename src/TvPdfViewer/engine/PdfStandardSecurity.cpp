/*
 * Checks a password against the standard security handler of revisions 2 to 4 and yields the file
 * key. The bytes are first taken as the user password: padded, hashed with the document's values
 * into a key, and proved by computing the stored U value again. If that fails, they are taken as
 * the owner password, which decrypts a user password out of O, and that one goes through the same
 * proof. Working buffers are wiped when their scope ends, and the stack below is overwritten after
 * the last check.
 */
#include "TvPdfViewer/engine/PdfStandardSecurity.h"

#include <windows.h>

#include <cstring>

#include <mupdf/fitz.h>

namespace {

// Clears a buffer that held the password or something derived from it when
// the scope that holds it ends, on every way out.
class WipeOnExit {
public:
    // Keeps only the pointer, so it must be declared in the same scope as its buffer and after it.
    WipeOnExit(void* buffer, size_t size) : buffer(buffer), size(size) {}
    // A plain memset on a buffer about to go out of scope may be optimised away; SecureZeroMemory
    // is not.
    ~WipeOnExit() { SecureZeroMemory(buffer, size); }
    WipeOnExit(const WipeOnExit&) = delete;
    WipeOnExit& operator=(const WipeOnExit&) = delete;

private:
    void* buffer;
    size_t size;
};

// The hash and cipher routines keep copies of their input in their own stack
// frames, out of reach of the buffers above. A zeroed area of the same depth
// overwrites them once the check is done.
__attribute__((noinline)) void ClearUsedStack() {
    // The function is kept from being inlined so that this area lies in a frame of its own, below
    // the caller's, where the earlier calls had theirs.
    unsigned char area[8192];
    SecureZeroMemory(area, sizeof(area));
}

// Serves twice: it fills up short passwords, and it is the known text behind the U value.
const unsigned char PADDING[32] = {0x28, 0xbf, 0x4e, 0x5e, 0x4e, 0x75, 0x8a, 0x41, 0x64, 0x00, 0x4e,
                                   0x56, 0xff, 0xfa, 0x01, 0x08, 0x2e, 0x2e, 0x00, 0xb6, 0xd0, 0x68,
                                   0x3e, 0x80, 0x2f, 0x0c, 0xa9, 0xfe, 0x64, 0x53, 0x69, 0x7a};

// The limit of 16 is the size of an MD5 digest, from which the key bytes are taken: 40 bits give
// 5, 128 give 16, and 256 would still give 16.
int KeyLength(const StandardSecurity& sec) {
    int n = sec.keyBits / 8;
    return n < 0 ? 0 : n > 16 ? 16 : n;
}

// A password of 5 bytes is followed by the first 27 bytes of PADDING. From 32 bytes on there is no
// padding, and bytes past the 32nd do not count.
void PadPassword(const unsigned char* password, size_t length, unsigned char out[32]) {
    if (length > 32)
        length = 32;
    memcpy(out, password, length);
    memcpy(out + length, PADDING, 32 - length);
}

// The file key computed from a user password.
void ComputeKey(const StandardSecurity& sec, const unsigned char* password, size_t length, unsigned char key[16]) {
    unsigned char buf[32];
    WipeOnExit wipeBuf(buf, sizeof(buf));
    PadPassword(password, length, buf);
    fz_md5 md5;
    WipeOnExit wipeMd5(&md5, sizeof(md5));
    fz_md5_init(&md5);
    fz_md5_update(&md5, buf, 32);
    fz_md5_update(&md5, sec.o, 32);
    // The permissions are hashed as four bytes, lowest first, on any machine. As an unsigned
    // value, -4 gives fc ff ff ff.
    unsigned int p = static_cast<unsigned int>(sec.permissions);
    unsigned char pBytes[4] = {static_cast<unsigned char>(p), static_cast<unsigned char>(p >> 8),
                               static_cast<unsigned char>(p >> 16), static_cast<unsigned char>(p >> 24)};
    fz_md5_update(&md5, pBytes, 4);
    fz_md5_update(&md5, sec.id, sec.idLength);
    // Unencrypted metadata changes the key, but only from revision 4 on.
    if (sec.revision >= 4 && !sec.encryptMetadata) {
        const unsigned char ones[4] = {0xff, 0xff, 0xff, 0xff};
        fz_md5_update(&md5, ones, 4);
    }
    unsigned char digest[16];
    WipeOnExit wipeDigest(digest, sizeof(digest));
    fz_md5_final(&md5, digest);
    int n = KeyLength(sec);
    if (sec.revision >= 3) {
        // Each turn hashes just the first n bytes of the digest, yet replaces all 16.
        for (int i = 0; i < 50; i++) {
            fz_md5_init(&md5);
            fz_md5_update(&md5, digest, static_cast<size_t>(n));
            fz_md5_final(&md5, digest);
        }
    }
    // All 16 bytes are handed out, though the ciphers here use only the first n.
    memcpy(key, digest, 16);
}

bool CheckUserPassword(const StandardSecurity& sec, const unsigned char* password, size_t length,
                       unsigned char key[16]) {
    ComputeKey(sec, password, length, key);
    int n = KeyLength(sec);
    fz_arc4 arc4;
    WipeOnExit wipeArc4(&arc4, sizeof(arc4));
    // Revision 2 encrypts PADDING once with the key and compares all 32 bytes of U.
    if (sec.revision == 2) {
        unsigned char u[32];
        WipeOnExit wipeU(u, sizeof(u));
        fz_arc4_init(&arc4, key, static_cast<size_t>(n));
        fz_arc4_encrypt(&arc4, u, PADDING, 32);
        return memcmp(u, sec.u, 32) == 0;
    }
    fz_md5 md5;
    WipeOnExit wipeMd5(&md5, sizeof(md5));
    unsigned char u[16];
    WipeOnExit wipeU(u, sizeof(u));
    // Later revisions hash PADDING and the ID, then encrypt the result 20 times: once with the key
    // itself and 19 times with variants of it.
    fz_md5_init(&md5);
    fz_md5_update(&md5, PADDING, 32);
    fz_md5_update(&md5, sec.id, sec.idLength);
    fz_md5_final(&md5, u);
    fz_arc4_init(&arc4, key, static_cast<size_t>(n));
    fz_arc4_encrypt(&arc4, u, u, 16);
    unsigned char xored[16];
    WipeOnExit wipeXored(xored, sizeof(xored));
    for (int round = 1; round <= 19; round++) {
        // Each variant is made from the original key, not from the one before: a key byte 0x41
        // becomes 0x40 in round 1 and 0x43 in round 2.
        for (int i = 0; i < n; i++)
            xored[i] = static_cast<unsigned char>(key[i] ^ round);
        fz_arc4_init(&arc4, xored, static_cast<size_t>(n));
        fz_arc4_encrypt(&arc4, u, u, 16);
    }
    // Only the first 16 bytes of U are computed in these revisions; the rest is filler and must
    // not be compared.
    return memcmp(u, sec.u, 16) == 0;
}

// The user password that an owner password unlocks.
void UserPasswordFromOwner(const StandardSecurity& sec, const unsigned char* owner, size_t length,
                           unsigned char user[32]) {
    unsigned char buf[32];
    WipeOnExit wipeBuf(buf, sizeof(buf));
    PadPassword(owner, length, buf);
    unsigned char digest[16];
    WipeOnExit wipeDigest(digest, sizeof(digest));
    fz_md5 md5;
    WipeOnExit wipeMd5(&md5, sizeof(md5));
    fz_md5_init(&md5);
    fz_md5_update(&md5, buf, 32);
    fz_md5_final(&md5, digest);
    int n = KeyLength(sec);
    fz_arc4 arc4;
    WipeOnExit wipeArc4(&arc4, sizeof(arc4));
    if (sec.revision == 2) {
        fz_arc4_init(&arc4, digest, static_cast<size_t>(n));
        // RC4 is its own inverse, so the encrypt call decrypts O here.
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
    WipeOnExit wipeXored(xored, sizeof(xored));
    // The 20 passes undo those that made O. Round 0 leaves the digest bytes unchanged and so uses
    // the plain key.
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
    // Other revisions use different algorithms. The key is not written on this way out.
    if (sec.revision < 2 || sec.revision > 4)
        return false;
    bool ok = CheckUserPassword(sec, password, length, key);
    if (!ok) {
        unsigned char user[32];
        WipeOnExit wipeUser(user, sizeof(user));
        UserPasswordFromOwner(sec, password, length, user);
        // The recovered password is already padded to 32 bytes, so it is passed at full length and
        // PadPassword adds nothing.
        ok = CheckUserPassword(sec, user, 32, key);
    }
    // A failed check has still written a computed key into the caller's buffer, so it is cleared.
    if (!ok)
        SecureZeroMemory(key, 16);
    // Must follow the last check, so that the frames of both attempts are overwritten.
    ClearUsedStack();
    return ok;
}
