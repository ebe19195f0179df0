// Encrypted documents (made by qpdf in the fixture set-up) opened through a
// password callback.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <mupdf/fitz.h>

#include "EngineTestUtil.h"
#include "TvPdfViewer/PdfEngine/PdfPassword.h"
#include "TvPdfViewer/utils/StrUtil.h"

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

}  // namespace
