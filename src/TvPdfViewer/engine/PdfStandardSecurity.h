// The password check of the standard security handler, revisions 2 to 4,
// over raw password bytes. MuPDF's own check first converts the password
// from UTF-8 to PDFDocEncoding, which cannot express every byte sequence
// (the UTF-8 and ANSI forms of a password need exactly that).
#pragma once
#include <cstddef>

struct StandardSecurity {
    int revision;       // 2, 3 or 4
    int keyBits;        // 40 to 128
    unsigned char o[32];
    unsigned char u[32];
    int permissions;    // P
    const unsigned char* id;  // first element of the trailer's ID (may be empty)
    size_t idLength;
    bool encryptMetadata;
};

// Whether `password` is the user or the owner password; on success the
// document key is stored in key (its first keyBits / 8 bytes, at most 16).
// Every copy of the password and of keys derived from it made on the way is
// cleared before it returns; the caller clears key when done with it.
bool CheckStandardPassword(const StandardSecurity& sec, const unsigned char* password, size_t length,
                           unsigned char key[16]);
