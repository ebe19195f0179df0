// Encrypted documents (made by qpdf in the fixture set-up) opened through a
// password callback.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <mupdf/fitz.h>

#include "EngineTestUtil.h"
#include "TvPdfViewer/engine/PdfPassword.h"
#include "TvPdfViewer/engine/PdfStandardSecurity.h"
#include "base/StrUtil.h"

namespace {

// Answers with the given passwords in turn (none when they run out, or for
// an empty entry), and records what it was asked.
class ScriptedPasswords : public PasswordUI {
public:
    explicit ScriptedPasswords(std::vector<std::wstring> answers, bool saveKey = false)
        : answers(std::move(answers)), saveKey(saveKey) {}

    WCHAR* AskPassword(const WCHAR* fileName, const unsigned char* fileDigest, unsigned char* decryptionKey,
                       bool* save) override {
        rounds++;
        lastFileName = fileName ? fileName : L"";
        memcpy(digest, fileDigest, 16);
        keyOffered = decryptionKey != nullptr;
        *save = saveKey;
        if (rounds > static_cast<int>(answers.size()) || answers[rounds - 1].empty())
            return nullptr;
        return str::Dup(answers[rounds - 1].c_str());
    }

    std::vector<std::wstring> answers;
    bool saveKey;
    int rounds = 0;
    std::wstring lastFileName;
    unsigned char digest[16] = {};
    bool keyOffered = false;
};

std::string Fixture(const wchar_t* name) {
    std::wstring path = FixturePath(name);
    return path.empty() ? std::string() : ReadFileBytes(path);
}

#define REQUIRE_FIXTURE(var, name)                                            \
    std::string var = Fixture(name);                                          \
    if (var.empty())                                                          \
        FAIL() << "fixture missing (run with --fixtures=): " << #name;

TEST(Password, RightPasswordOnTheSecondRound) {
    REQUIRE_FIXTURE(pdf, L"r4-docenc.pdf");
    ScriptedPasswords ui({L"wrong", L"caf\u00e9"});
    auto engine = LoadPdf(pdf, &ui);
    ASSERT_TRUE(engine);
    EXPECT_EQ(2, ui.rounds);
    EXPECT_TRUE(ui.keyOffered);
    EXPECT_EQ(L"", ui.lastFileName);
    EXPECT_GT(InkPixels(RenderWithEngine(engine.get(), 1, 0.5f, 0)), size_t(100));
    // Without being asked to keep it, the key is not kept.
    EXPECT_EQ(nullptr, engine->DecryptionKey());
}

TEST(Password, WrongPasswordFailsAfterThreeRounds) {
    REQUIRE_FIXTURE(pdf, L"r4-docenc.pdf");
    ScriptedPasswords ui({L"a", L"b", L"c", L"caf\u00e9"});
    EXPECT_FALSE(LoadPdf(pdf, &ui));
    EXPECT_EQ(3, ui.rounds);
}

TEST(Password, CancelFailsAfterOneRound) {
    REQUIRE_FIXTURE(pdf, L"r4-docenc.pdf");
    ScriptedPasswords ui({});
    EXPECT_FALSE(LoadPdf(pdf, &ui));
    EXPECT_EQ(1, ui.rounds);
    EXPECT_FALSE(LoadPdf(pdf, nullptr));
}

// The same typed password reaches files that stored it in PDFDocEncoding,
// in UTF-8 (whose bytes PDFDocEncoding cannot carry) or in the ANSI code
// page, under every revision of the standard security handler.
TEST(Password, EveryEncodingOfTheTypedPassword) {
    struct Case {
        const wchar_t* file;
        const wchar_t* password;
        bool needsChineseAnsi;
    } cases[] = {{L"r4-docenc.pdf", L"caf\u00e9", false},    {L"r4-utf8.pdf", L"\u4E2D\u6587", false},
                 {L"r4-ansi.pdf", L"\u4E2D\u6587", true},      {L"r3-utf8.pdf", L"\u4E2D\u6587", false},
                 {L"r2-ascii.pdf", L"secret", false},           {L"r2-ascii.pdf", L"owner", false},
                 {L"r6-utf8.pdf", L"\u5BC6\u7801", false},      {L"r4-aes-docenc.pdf", L"caf\u00e9", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::string(c.file, c.file + wcslen(c.file)));
        if (c.needsChineseAnsi && GetACP() != 936) {
            ADD_FAILURE() << "the ANSI case needs code page 936, this is " << GetACP();
            continue;
        }
        std::wstring path = FixturePath(c.file);
        if (path.empty())
            FAIL() << "fixtures missing (run with --fixtures=)";
        std::string pdf = ReadFileBytes(path);
        ScriptedPasswords right({c.password});
        auto engine = LoadPdf(pdf, &right);
        ASSERT_TRUE(engine);
        EXPECT_EQ(1, right.rounds);
        EXPECT_GT(InkPixels(RenderWithEngine(engine.get(), 1, 0.5f, 0)), size_t(100));
        ScriptedPasswords wrong({L"\u4E2D", L"caf", L"secreT"});
        EXPECT_FALSE(LoadPdf(pdf, &wrong));
    }
}

TEST(Password, KeptKeyIsFingerprintAndKeyInHex) {
    REQUIRE_FIXTURE(pdf, L"r4-docenc.pdf");
    ScriptedPasswords ui({L"caf\u00e9"}, true);
    auto engine = LoadPdf(pdf, &ui);
    ASSERT_TRUE(engine);
    unsigned char digest[16];
    fz_md5 md5;
    fz_md5_init(&md5);
    fz_md5_update(&md5, reinterpret_cast<const unsigned char*>(pdf.data()), pdf.size());
    fz_md5_final(&md5, digest);
    EXPECT_EQ(0, memcmp(digest, ui.digest, 16));
    char* key = engine->DecryptionKey();
    ASSERT_TRUE(key);
    std::string text = key;
    free(key);
    ASSERT_EQ(96u, text.size());
    char hex[33] = {};
    for (int i = 0; i < 16; i++)
        snprintf(hex + 2 * i, 3, "%02x", digest[i]);
    EXPECT_EQ(std::string(hex), text.substr(0, 32));
    EXPECT_EQ(std::string::npos, text.find_first_not_of("0123456789abcdef"));
}

// A callback that knows the key writes it and asks to keep it: no password
// is needed. This is how copies reopen a document.
TEST(Password, KnownKeyOpensWithoutPassword) {
    REQUIRE_FIXTURE(pdf, L"r4-docenc.pdf");
    ScriptedPasswords ui({L"caf\u00e9"}, true);
    auto engine = LoadPdf(pdf, &ui);
    ASSERT_TRUE(engine);
    std::unique_ptr<BaseEngine> copy(engine->CreateCopy());
    ASSERT_TRUE(copy);
    char* key = copy->DecryptionKey();
    EXPECT_TRUE(key);
    free(key);
    Image a = RenderWithEngine(engine.get(), 1, 0.5f, 0), b = RenderWithEngine(copy.get(), 1, 0.5f, 0);
    EXPECT_EQ(0, CompareImages(a, b, 0).maxDiff);
    // A copy of an engine that keeps no key keeps none either.
    ScriptedPasswords plain({L"caf\u00e9"});
    auto other = LoadPdf(pdf, &plain);
    ASSERT_TRUE(other);
    std::unique_ptr<BaseEngine> otherCopy(other->CreateCopy());
    ASSERT_TRUE(otherCopy);
    EXPECT_EQ(nullptr, otherCopy->DecryptionKey());
    EXPECT_EQ(1, plain.rounds);
}

TEST(Password, PdfDocEncodingOfTypedPasswords) {
    char* bytes = ToPdfDocEncoding(L"caf\u00e9\u20ac\u2022");
    ASSERT_TRUE(bytes);
    EXPECT_STREQ("caf\xe9\xa0\x80", bytes);
    FreeSecret(bytes);
    EXPECT_EQ(nullptr, ToPdfDocEncoding(L"\u4E2D"));
}

// Overwrites what earlier calls left below the caller's frame.
__attribute__((noinline)) void ZeroStackBelow() {
    volatile unsigned char area[16 * 1024];
    for (size_t i = 0; i < sizeof(area); i++)
        area[i] = 0;
}

// Whether one of the patterns is still in the 16 KB below the caller's
// frame, where the calls it made just before had their frames. Touches the
// pages downward, as a growing stack does, and calls nothing while it
// searches, so that it overwrites nothing it reads.
__attribute__((noinline)) bool LeftBelowStack(const std::vector<std::vector<unsigned char>>& patterns) {
    volatile unsigned char marker = 0;
    // Through an integer the compiler cannot follow: the area is outside any
    // object this function has.
    volatile uintptr_t topAddress = reinterpret_cast<uintptr_t>(&marker);
    const volatile unsigned char* top = reinterpret_cast<const volatile unsigned char*>(topAddress);
    const size_t depth = 16 * 1024;
    for (size_t down = 0; down < depth; down += 4096)
        (void)top[-static_cast<ptrdiff_t>(down)];
    const volatile unsigned char* bottom = top - depth;
    for (const std::vector<unsigned char>& pattern : patterns) {
        const unsigned char* want = pattern.data();
        size_t n = pattern.size();
        for (const volatile unsigned char* p = bottom; p + n <= top; p++) {
            size_t i = 0;
            while (i < n && p[i] == want[i])
                i++;
            if (i == n)
                return true;
        }
    }
    return false;
}

// The padded password and the key derived from it do not outlive the check:
// the stack the check ran on keeps neither, and the caller's key buffer
// keeps nothing after a wrong password.
TEST(Password, CheckLeavesNoPasswordOrKeyBehind) {
    static const unsigned char PASSWORD_PADDING[32] = {0x28, 0xbf, 0x4e, 0x5e, 0x4e, 0x75, 0x8a, 0x41, 0x64, 0x00, 0x4e,
                                               0x56, 0xff, 0xfa, 0x01, 0x08, 0x2e, 0x2e, 0x00, 0xb6, 0xd0, 0x68,
                                               0x3e, 0x80, 0x2f, 0x0c, 0xa9, 0xfe, 0x64, 0x53, 0x69, 0x7a};
    const std::string password = "Qx7!pWz";
    StandardSecurity sec = {};
    sec.revision = 2;
    sec.keyBits = 40;
    memset(sec.o, 0x11, 32);
    sec.permissions = -4;
    sec.id = reinterpret_cast<const unsigned char*>("0123456789abcdef");
    sec.idLength = 16;
    sec.encryptMetadata = true;

    // Revision 2 as the format gives it: the key is the MD5 of the padded
    // password, O, P and the ID; U is the padding encrypted with its first
    // five bytes.
    std::vector<std::vector<unsigned char>> secrets(2);
    std::vector<unsigned char>& padded = secrets[0];
    std::vector<unsigned char>& key = secrets[1];
    padded.assign(password.begin(), password.end());
    padded.insert(padded.end(), PASSWORD_PADDING, PASSWORD_PADDING + 32 - password.size());
    {
        std::vector<unsigned char> input(padded);
        input.insert(input.end(), sec.o, sec.o + 32);
        const unsigned char p[4] = {0xfc, 0xff, 0xff, 0xff};
        input.insert(input.end(), p, p + 4);
        input.insert(input.end(), sec.id, sec.id + sec.idLength);
        key.resize(16);
        fz_md5 md5;
        fz_md5_init(&md5);
        fz_md5_update(&md5, input.data(), input.size());
        fz_md5_final(&md5, key.data());
        fz_arc4 arc4;
        fz_arc4_init(&arc4, key.data(), 5);
        fz_arc4_encrypt(&arc4, sec.u, PASSWORD_PADDING, 32);
    }
    ZeroStackBelow();
    ASSERT_FALSE(LeftBelowStack(secrets)) << "the test's own copies are in the way";

    unsigned char found[16] = {};
    bool ok = CheckStandardPassword(sec, reinterpret_cast<const unsigned char*>(password.data()),
                                    password.size(), found);
    bool left = LeftBelowStack(secrets);
    ASSERT_TRUE(ok);
    EXPECT_EQ(0, memcmp(found, key.data(), 16));
    EXPECT_FALSE(left) << "a copy of the password or of its key stayed on the stack";

    memset(found, 0x5a, sizeof(found));
    const char wrong[] = "Qx7!pWy";
    EXPECT_FALSE(CheckStandardPassword(sec, reinterpret_cast<const unsigned char*>(wrong), strlen(wrong), found));
    const unsigned char zeros[16] = {};
    EXPECT_EQ(0, memcmp(found, zeros, sizeof(found))) << "the key of a wrong password was left to the caller";
}

}  // namespace
