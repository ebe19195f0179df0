// Passwords of encrypted PDF documents.
#pragma once
#include <windows.h>

#include <mupdf/pdf.h>

#include "TvPdfViewer/engine/PasswordUI.h"

// Answers the password request of an engine copy with the key of the engine
// it copies, without asking anybody.
class PasswordCloner : public PasswordUI {
public:
    explicit PasswordCloner(const unsigned char* key) : key(key) {}
    WCHAR* AskPassword(const WCHAR* fileName, const unsigned char* fileDigest, unsigned char* decryptionKey,
                       bool* saveKey) override;

private:
    const unsigned char* key;  // 32 bytes
};

// Tries the password as raw bytes against the document's security handler;
// on success the document's key is set for decrypting.
bool AuthenticatePasswordBytes(fz_context* ctx, pdf_document* doc, const char* bytes);
// The password in PDFDocEncoding; none when a character has no code there.
char* ToPdfDocEncoding(const WCHAR* password);
// 16 bytes of fingerprint and 32 bytes of key as 96 lower-case hex digits.
char* FormatDecryptionKey(const unsigned char fingerprint[16], const unsigned char key[32]);
// Overwrites a secret string before freeing it.
void FreeSecret(char* s);
void FreeSecret(WCHAR* s);
