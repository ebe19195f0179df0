// What a web or mail address from a document may hand to the shell. The
// address comes from the file, and the browser or mail program that the
// shell starts gets it on its command line: anything that could end or
// extend that argument, or an address that names no server, is refused.
// Any thread.
#pragma once
#include <string>

// The address to open for `url`, or empty when it is refused:
// - control characters (C0, DEL, C1), quotes and backslashes refuse any address;
// - http and https need a host ("http://host/...");
// - mailto keeps its recipients and only the subject and body fields
//   (no cc, bcc, attachments or other headers).
// The scheme itself is not checked against the allowed list here.
std::wstring SafeLinkAddress(const std::wstring& url);
