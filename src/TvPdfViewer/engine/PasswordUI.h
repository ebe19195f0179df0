// How an engine asks for the password of an encrypted document.
#pragma once
#include <windows.h>

class PasswordUI {
public:
    virtual ~PasswordUI() = default;

    // fileName: the path the engine loaded, or none for a stream.
    // fileDigest: 16 bytes, the MD5 digest of the document file (all zero when
    //   its bytes could not be read).
    // decryptionKey: the document's 32-byte key buffer inside the parser, or
    //   none; an implementation that already knows the key may write it there.
    // saveKey: set to true to have the engine keep the key; returning no
    //   password with saveKey set tells the engine the key written is valid.
    // Returns a new string with the password, or none when the user cancelled
    // or none can be given.
    virtual WCHAR* AskPassword(const WCHAR* fileName, const unsigned char* fileDigest,
                               unsigned char* decryptionKey, bool* saveKey) = 0;
};
