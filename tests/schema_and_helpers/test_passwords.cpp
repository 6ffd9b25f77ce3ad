/*
 * Checks the mapping between bytes and characters of code page 874 and the two stored forms of a
 * password built around it. The older form raises each character's code by its position, so it can
 * be undone only if every one of the 256 codes has a distinct character; the mapping test
 * establishes that first. The newer form is a salted hash known by a marker, and PasswordMatches
 * handles both. Recorded messages tell the scrambling functions, which report a character they
 * must leave out, from matching, which stays silent.
 */
#include "platform/core/message_sink.h"
#include "schema_and_helpers/code_page_874.h"
#include "platform/core/error.h"
#include "schema_and_helpers/passwords.h"

#include <QSet>
#include <gtest/gtest.h>
#include <iconv.h>

using namespace Vantrel_Module;
namespace cp = vw::cp874;

namespace {

// Builds text from raw codes, for characters that cannot sensibly be typed into a literal, such as
// those of unassigned bytes.
QString fromCodes(std::initializer_list<int> codes) {
    QString s;
    for (int c : codes) s += cp::charOf(static_cast<quint8>(c));
    return s;
}

// What the C library's own table makes of a byte, or 0 when it has none.
char16_t systemCp874(quint8 byte) {
    // The byte order is named so that iconv writes no byte order mark, which would take up two
    // bytes of the output.
    iconv_t cd = iconv_open("UTF-16LE", "WINDOWS-874");
    // 0xFFFF means that the system has no such converter, and the caller then skips the
    // comparison; 0 means that the byte has no character.
    if (cd == reinterpret_cast<iconv_t>(-1)) return 0xFFFF;
    char in[1] = {static_cast<char>(byte)};
    char out[4] = {};
    char* ip = in;
    char* op = out;
    size_t il = 1, ol = sizeof out;
    const size_t rc = iconv(cd, &ip, &il, &op, &ol);
    iconv_close(cd);
    // ol starts at 4, so 2 left over means that exactly one UTF-16 unit was written.
    if (rc == static_cast<size_t>(-1) || ol != 2) return 0;
    // Low byte first: 0xA1 gives the bytes 01 0E, which join to 0x0E01. The casts to quint8 keep a
    // negative char from spreading its sign over the high bits.
    return static_cast<char16_t>(static_cast<quint8>(out[0]) | (static_cast<quint8>(out[1]) << 8));
}

class PasswordTest : public ::testing::Test {
protected:
    vw::RecordingSink sink;
    vw::ScopedMessageSink scope{sink};
};

}  // namespace

TEST(CodePage874, EveryByteHasACharacterOfItsOwnAndComesBack) {
    QSet<char16_t> seen;
    QList<int> unassigned;
    for (int b = 0; b < 256; ++b) {
        const QChar ch = cp::charOf(static_cast<quint8>(b));
        // Together with the count of 256 distinct characters below, this makes the mapping one to
        // one.
        EXPECT_EQ(cp::codeOf(ch), b);
        seen.insert(ch.unicode());
        if (cp::isUnassigned(static_cast<quint8>(b))) {
            unassigned << b;
            EXPECT_EQ(ch.category(), QChar::Other_PrivateUse) << b;
        } else if (const char16_t sys = systemCp874(static_cast<quint8>(b)); sys != 0xFFFF) {
            EXPECT_EQ(ch.unicode(), sys) << "byte " << b;
        }
    }
    EXPECT_EQ(seen.size(), 256);
    QList<int> expected;
    // 31 bytes in all: 4, 11, 8, 4 and 4.
    for (auto [lo, hi] : {std::pair{129, 132}, {134, 144}, {152, 159}, {219, 222}, {252, 255}})
        for (int c = lo; c <= hi; ++c) expected << c;
    EXPECT_EQ(unassigned, expected);

    QByteArray all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    EXPECT_EQ(cp::encode(cp::decode(all)), all);
    EXPECT_EQ(cp::encode(QStringLiteral("ก฿๛")), QByteArray("\xA1\xDF\xFB"));
    // A character the page lacks becomes a question mark, so encode loses information for such
    // text.
    EXPECT_EQ(cp::encode(QStringLiteral("é漢")), QByteArray("??"));
    EXPECT_EQ(cp::codeOf(QChar(0xE0A1)), -1);  // the private code of an assigned byte is no code
}

TEST_F(PasswordTest, ScrambleRaisesEachCodeByItsPosition) {
    struct Case {
        QString typed;
        QString stored;
    } cases[] = {
        {QString(), QString()},
        {QStringLiteral("abc"), QStringLiteral("bdf")},
        {QStringLiteral("aa"), QStringLiteral("bc")},
        {QStringLiteral("A"), QStringLiteral("B")},
        {QStringLiteral("aaaaaaz"), QStringLiteral("bcdefg") + fromCodes({129})},  // z reaches an unassigned code
        {QStringLiteral("ก"), fromCodes({0xA2})},
        {fromCodes({251, 251, 251, 251}), fromCodes({252, 253, 254, 255})},
    };
    // "abc" has codes 97, 98 and 99; adding 1, 2 and 3 gives 98, 100 and 102, which is "bdf". Code
    // 251 at positions 1 to 4 fills the range up to its last code, 255.
    for (const Case& c : cases) {
        QString out;
        EXPECT_TRUE(ScramblePassword(c.typed, out));
        EXPECT_EQ(out, c.stored) << c.typed.toStdString();
        QString back;
        EXPECT_TRUE(UnscramblePassword(out, back));
        EXPECT_EQ(back, c.typed);
    }
    EXPECT_EQ(sink.count(), 0);

    // Both functions append to their output and do not clear it, so a caller that reuses a string
    // must empty it first.
    QString kept = QStringLiteral("pre");
    ScramblePassword(QStringLiteral("a"), kept);
    UnscramblePassword(QStringLiteral("b"), kept);
    EXPECT_EQ(kept, QStringLiteral("preba"));
}

TEST_F(PasswordTest, EveryCodeRoundTripsAtEveryPositionItFits) {
    for (int code = 0; code < 256; ++code)
        for (int pos = 1; pos <= 10 && code + pos <= 255; ++pos) {
            // The padding of pos - 1 letters puts the tested code at position pos. The loop ends
            // where the sum would pass 255, so code 250 is tried at positions 1 to 5 only.
            const QString typed = QString(pos - 1, u'a') + cp::charOf(static_cast<quint8>(code));
            QString stored, back;
            ASSERT_TRUE(ScramblePassword(typed, stored));
            ASSERT_EQ(stored.size(), typed.size());
            ASSERT_EQ(cp::codeOf(stored.back()), code + pos);
            ASSERT_TRUE(UnscramblePassword(stored, back));
            ASSERT_EQ(back, typed) << code << " at " << pos;
        }
    EXPECT_EQ(sink.count(), 0);
}

TEST_F(PasswordTest, ACodeOutOfRangeIsShownAndLeftOut) {
    // Code 251 fails from position 5 on, code 246 at position 10.
    QString out;
    EXPECT_FALSE(ScramblePassword(QStringLiteral("abcd") + fromCodes({251}) + QStringLiteral("f"), out));
    // 251 + 5 is 256, one too many, so that character is dropped. The "f" after it still counts as
    // the sixth: 102 + 6 is 108, "l". Positions are those of the input, not of the output.
    EXPECT_EQ(out, QStringLiteral("bdfhl"));
    ASSERT_EQ(sink.count(), 1);
    EXPECT_EQ(sink.entries()[0].text, vw::runtimeDescription(vw::err::InvalidArgument));
    EXPECT_EQ(sink.entries()[0].buttons, vw::MsgButtons::Ok);
    EXPECT_TRUE(sink.entries()[0].title.isEmpty());

    sink.clear();
    out.clear();
    EXPECT_FALSE(ScramblePassword(QString(9, u'a') + fromCodes({246}), out));
    EXPECT_EQ(out.size(), 9);
    EXPECT_EQ(sink.count(), 1);

    sink.clear();
    out.clear();
    EXPECT_FALSE(ScramblePassword(fromCodes({251, 251, 251, 251, 251, 251}), out));
    EXPECT_EQ(out.size(), 4);
    EXPECT_EQ(sink.count(), 2);  // once for each such character

    // A stored code below its position: one character shorter, the rest decoded by their own places.
    sink.clear();
    out.clear();
    EXPECT_FALSE(UnscramblePassword(QStringLiteral("b") + fromCodes({1}) + QStringLiteral("f"), out));
    // "b" less 1 is "a"; 1 less 2 falls below zero and is left out; "f" less 3 is "c".
    EXPECT_EQ(out, QStringLiteral("ac"));
    EXPECT_EQ(sink.count(), 1);
}

TEST_F(PasswordTest, HashedFormsAreSaltedAndMatchOnlyTheirPassword) {
    const QString a = HashPassword(QStringLiteral("Secret1"));
    const QString b = HashPassword(QStringLiteral("Secret1"));
    // The salt makes each hash of the same password different, so a stored hash can be checked
    // only through PasswordMatches, not by hashing again and comparing the texts.
    EXPECT_NE(a, b);
    for (const QString& h : {a, b}) {
        EXPECT_TRUE(h.startsWith(QLatin1String(kHashedPasswordMarker)));
        EXPECT_GT(h.size(), 10);
        EXPECT_LE(h.size(), kHashedPasswordMaxLength);
        EXPECT_TRUE(IsHashedPassword(h));
    }
    EXPECT_TRUE(PasswordMatches(QStringLiteral("Secret1"), a));
    EXPECT_TRUE(PasswordMatches(QStringLiteral("Secret1"), b));
    EXPECT_FALSE(PasswordMatches(QStringLiteral("secret1"), a));
    EXPECT_FALSE(PasswordMatches(QStringLiteral("Secret1 "), a));
    EXPECT_FALSE(PasswordMatches(QString(), a));

    const QString thai = HashPassword(QStringLiteral("รหัสผ่าน"));
    EXPECT_TRUE(PasswordMatches(QStringLiteral("รหัสผ่าน"), thai));
    EXPECT_FALSE(PasswordMatches(QStringLiteral("รหัสผ่าร"), thai));
    const QString empty = HashPassword(QString());
    EXPECT_TRUE(PasswordMatches(QString(), empty));  // a stored hash is not an empty stored value
    EXPECT_EQ(sink.count(), 0);
}

TEST_F(PasswordTest, LegacyFormsMatchOnlyTheTextThatScramblesToThem) {
    QString stored;
    ScramblePassword(QStringLiteral("Admin99"), stored);
    EXPECT_FALSE(IsHashedPassword(stored));
    EXPECT_TRUE(PasswordMatches(QStringLiteral("Admin99"), stored));
    EXPECT_FALSE(PasswordMatches(QStringLiteral("admin99"), stored));
    EXPECT_FALSE(PasswordMatches(QStringLiteral("Admin9"), stored));
    EXPECT_FALSE(PasswordMatches(QStringLiteral("Admin99 "), stored));

    stored.clear();
    ScramblePassword(QStringLiteral("ทดสอบxyz"), stored);  // reaches unassigned codes
    EXPECT_TRUE(PasswordMatches(QStringLiteral("ทดสอบxyz"), stored));

    // Stored from a text whose last character had to be left out: only the text that
    // scrambles whole to the stored form matches, not the one with that character (nor
    // with any other character that has no stored form there).
    const QString typed = QStringLiteral("abcd") + fromCodes({251});
    stored.clear();
    ScramblePassword(typed, stored);
    // The scramble above reported the character it dropped; clearing that lets the final count
    // speak for PasswordMatches alone.
    sink.clear();
    EXPECT_TRUE(PasswordMatches(QStringLiteral("abcd"), stored));
    EXPECT_FALSE(PasswordMatches(typed, stored));
    // 250 + 5 is 255 and does fit, so this text scrambles to one character more than the stored
    // "bdfh".
    EXPECT_FALSE(PasswordMatches(QStringLiteral("abcd") + fromCodes({250}), stored));

    // The marker alone, ten characters long, is a legacy form.
    const QString marker = QString::fromLatin1(kHashedPasswordMarker);
    // A legacy password could happen to scramble to just these characters, so the prefix alone
    // does not make a hash.
    EXPECT_FALSE(IsHashedPassword(marker));
    QString plain;
    UnscramblePassword(marker, plain);
    EXPECT_TRUE(PasswordMatches(plain, marker));

    // A text no scramble can make, or a character the code page lacks, never matches.
    EXPECT_FALSE(PasswordMatches(QStringLiteral("a"), QStringLiteral("b") + fromCodes({1})));
    // Encoding would turn "é" into a question mark, code 63, and position 1 raises that to 64,
    // "@". Matching must therefore refuse the character instead of comparing its replacement.
    EXPECT_FALSE(PasswordMatches(QStringLiteral("é"), QStringLiteral("@")));
    EXPECT_EQ(sink.count(), 0);
}

TEST_F(PasswordTest, NullOrEmptyStoredValuesNeverMatch) {
    // An account with nothing stored cannot be entered, not even with an empty password; the hash
    // of an empty password, tested above, is a different case.
    for (const QVariant& stored : {QVariant(), QVariant(QString()), QVariant(QStringLiteral(""))})
        for (const QString& typed : {QString(), QStringLiteral(""), QStringLiteral("x")}) EXPECT_FALSE(PasswordMatches(typed, stored));
}
