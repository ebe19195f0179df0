// Opening encrypted documents: the password rounds, the password's three
// encodings, the key kept for later, and copies that reuse the key.
#include "TvPdfViewer/engine/PdfPassword.h"

#include <cstring>

#include "TvPdfViewer/engine/EngineLock.h"
#include "TvPdfViewer/engine/PdfEngineImpl.h"
#include "TvPdfViewer/engine/PdfSource.h"
#include "TvPdfViewer/engine/PdfStandardSecurity.h"
#include "base/StrUtil.h"

namespace {

// Rounds of asking before Authenticate gives up. One round can try the same password in up to
// three encodings.
constexpr int PASSWORD_ROUNDS = 3;

// Gathers from MuPDF's crypt object what CheckStandardPassword needs. The O and U values are
// copied, but the ID stays a pointer into the trailer's string, so sec must not outlive the
// document.
bool FillStandardSecurity(fz_context* ctx, pdf_document* doc, StandardSecurity* sec) {
    pdf_crypt* crypt = doc->crypt;
    sec->revision = pdf_crypt_revision(ctx, crypt);
    sec->keyBits = pdf_crypt_length(ctx, crypt);
    memcpy(sec->o, pdf_crypt_owner_password(ctx, crypt), 32);
    memcpy(sec->u, pdf_crypt_user_password(ctx, crypt), 32);
    sec->permissions = pdf_crypt_permissions(ctx, crypt);
    sec->encryptMetadata = pdf_crypt_encrypt_metadata(ctx, crypt) != 0;
    sec->id = reinterpret_cast<const unsigned char*>("");
    // With length zero no ID bytes enter the key hash. A document without a two-element ID array
    // is still checked this way; only an exception makes the function fail.
    sec->idLength = 0;
    bool ok = true;
    fz_try(ctx) {
        pdf_obj* ids = pdf_dict_get(ctx, pdf_trailer(ctx, doc), PDF_NAME(ID));
        if (pdf_is_array(ctx, ids) && pdf_array_len(ctx, ids) == 2) {
            pdf_obj* first = pdf_array_get(ctx, ids, 0);
            sec->id = reinterpret_cast<const unsigned char*>(pdf_to_str_buf(ctx, first));
            sec->idLength = pdf_to_str_len(ctx, first);
        }
    }
    fz_catch(ctx) { ok = false; }
    return ok;
}

// The fingerprint handed to the password callback: the MD5 digest of the
// whole document file.
void Fingerprint(fz_context* ctx, PdfSource* source, unsigned char digest[16]) {
    fz_buffer* all = nullptr;
    // fz_try is built on setjmp, so a local that is set inside it and read in fz_always or
    // fz_catch needs fz_var to keep its value after a throw.
    fz_var(all);
    memset(digest, 0, 16);
    fz_try(ctx) {
        all = source->ReadAll(ctx);
        fz_md5 md5;
        fz_md5_init(&md5);
        fz_md5_update(&md5, all->data, all->len);
        fz_md5_final(&md5, digest);
    }
    fz_always(ctx) { fz_drop_buffer(ctx, all); }
    fz_catch(ctx) {
        fz_warn(ctx, "couldn't read stream data, using a NULL fingerprint instead");
        memset(digest, 0, 16);
    }
}

}  // namespace

// No password is returned in either case: saveKey alone tells Authenticate that the key buffer was
// filled, and it ends its rounds with success. All 32 bytes are copied whatever key length is in
// use, so both buffers must hold that many.
WCHAR* PasswordCloner::AskPassword(const WCHAR*, const unsigned char*, unsigned char* decryptionKey,
                                   bool* saveKey) {
    if (decryptionKey && key) {
        memcpy(decryptionKey, key, 32);
        *saveKey = true;
    }
    return nullptr;
}

// A document without encryption accepts whatever is given. Revisions from 5 up are left to MuPDF,
// older ones go through CheckStandardPassword. An exception on either way counts as a refused
// password.
bool AuthenticatePasswordBytes(fz_context* ctx, pdf_document* doc, const char* bytes) {
    if (!doc->crypt)
        return true;
    if (pdf_crypt_revision(ctx, doc->crypt) >= 5) {
        // For revisions 5 and 6 MuPDF checks the bytes exactly as given.
        int ok = 0;
        fz_try(ctx) { ok = pdf_authenticate_password(ctx, doc, bytes); }
        fz_catch(ctx) { ok = 0; }
        return ok != 0;
    }
    StandardSecurity sec;
    unsigned char key[16];
    if (!FillStandardSecurity(ctx, doc, &sec) ||
        !CheckStandardPassword(sec, reinterpret_cast<const unsigned char*>(bytes), strlen(bytes), key))
        return false;
    // MuPDF decrypts with the key in its own crypt object, so the result is written there. 16
    // bytes are enough for the older revisions, whose keys have at most 128 bits.
    memcpy(pdf_crypt_key(ctx, doc->crypt), key, sizeof(key));
    SecureZeroMemory(key, sizeof(key));
    return true;
}

// Searches MuPDF's code-to-Unicode table backwards for each character; the lowest matching code
// wins. The block comes zeroed from calloc with one byte to spare, so the result is terminated at
// every stage.
char* ToPdfDocEncoding(const WCHAR* password) {
    size_t len = wcslen(password);
    char* bytes = static_cast<char*>(calloc(len + 1, 1));
    if (!bytes)
        return nullptr;
    for (size_t i = 0; i < len; i++) {
        int code = 0;
        // Codes 1..255 only: a NUL would end the password.
        for (int k = 1; k < 256 && !code; k++) {
            if (fz_unicode_from_pdf_doc_encoding[k] == password[i])
                code = k;
        }
        // One character without a code gives up the whole form, since leaving it out would make a
        // different password. What was converted so far is wiped.
        if (!code) {
            FreeSecret(bytes);
            return nullptr;
        }
        bytes[i] = static_cast<char>(code);
    }
    return bytes;
}

char* FormatDecryptionKey(const unsigned char fingerprint[16], const unsigned char key[32]) {
    // 48 bytes make 96 digits, plus the closing NUL that calloc has already written.
    char* hex = static_cast<char*>(calloc(97, 1));
    if (!hex)
        return nullptr;
    static const char DIGITS[] = "0123456789abcdef";
    for (int i = 0; i < 48; i++) {
        // Index 15 is the last fingerprint byte, index 16 is key[0]. A byte 0xa7 becomes the
        // digits a and 7.
        unsigned char b = i < 16 ? fingerprint[i] : key[i - 16];
        hex[2 * i] = DIGITS[b >> 4];
        hex[2 * i + 1] = DIGITS[b & 15];
    }
    return hex;
}

// Takes null as well. The wipe reaches up to the first NUL, so the string must be terminated.
void FreeSecret(char* s) {
    if (s)
        SecureZeroMemory(s, strlen(s));
    free(s);
}

void FreeSecret(WCHAR* s) {
    if (s)
        SecureZeroMemory(s, wcslen(s) * sizeof(WCHAR));
    free(s);
}

// The password typed is tried in PDFDocEncoding (what the format asks for),
// then as UTF-8, then in the ANSI code page (what some writers used).
bool CPdfEngine::TryPassword(const WCHAR* password) {
    // A form that could not be made is null and is passed over below. The first form accepted ends
    // the trying, but all three are wiped afterwards.
    char* forms[3] = {ToPdfDocEncoding(password), str::ToCodePage(password, CP_UTF8),
                      str::ToCodePage(password, CP_ACP)};
    bool ok = false;
    {
        ScopedLock lock(&docLock);
        for (char* bytes : forms) {
            if (!ok && bytes)
                ok = AuthenticatePasswordBytes(ctx, doc, bytes);
        }
    }
    for (char* bytes : forms)
        FreeSecret(bytes);
    return ok;
}

// docLock is taken for the fingerprint and for each attempt, but not while AskPassword runs, so
// waiting for an answer does not hold up other users of the document.
bool CPdfEngine::Authenticate(PasswordUI* pwdUI) {
    if (!pwdUI)
        return false;
    unsigned char digest[16];
    unsigned char* key;
    {
        ScopedLock lock(&docLock);
        Fingerprint(ctx, source, digest);
        // This points at the crypt object's own key and is no copy. A key written by the callback
        // is therefore in force at once, and after TryPassword succeeds the same pointer shows the
        // accepted key.
        key = pdf_crypt_key(ctx, doc->crypt);
    }
    bool saveKey = false, ok = false;
    for (int round = 0; round < PASSWORD_ROUNDS && !ok; round++) {
        // Cleared for each round, so that a wish to save given with a refused password does not
        // carry over.
        saveKey = false;
        WCHAR* password = pwdUI->AskPassword(fileName, digest, key, &saveKey);
        if (!password) {
            // The callback may have written a key it knows.
            ok = saveKey;
            break;
        }
        ok = TryPassword(password);
        FreeSecret(password);
    }
    if (ok && saveKey) {
        // The engine owns the stored text, so an earlier one is wiped before it is replaced. If
        // there is no memory for the new one, none is stored and the document still counts as
        // opened.
        FreeSecret(decryptionKey);
        decryptionKey = FormatDecryptionKey(digest, key);
    }
    return ok;
}
