#include "core/platform/blowfish.h"
#include "core/platform/cipher.h"

#include <gtest/gtest.h>

#include <QByteArray>

namespace voran {
namespace {

QByteArray hex(const char* text)
{
    return QByteArray::fromHex(text);
}

QByteArray encryptOne(const QByteArray& key, const QByteArray& plain)
{
    Blowfish bf;
    EXPECT_TRUE(bf.setKey(reinterpret_cast<const std::uint8_t*>(key.constData()), std::size_t(key.size())));
    QByteArray block = plain;
    bf.encryptBlock(reinterpret_cast<std::uint8_t*>(block.data()));
    QByteArray back = block;
    bf.decryptBlock(reinterpret_cast<std::uint8_t*>(back.data()));
    EXPECT_EQ(back, plain);
    return block.toHex().toUpper();
}

// Eric Young's published Blowfish test vectors (key, plain, cipher).
struct Vector {
    const char* key;
    const char* plain;
    const char* cipher;
};
const Vector kVectors[] = {
    {"0000000000000000", "0000000000000000", "4EF997456198DD78"},
    {"FFFFFFFFFFFFFFFF", "FFFFFFFFFFFFFFFF", "51866FD5B85ECB8A"},
    {"3000000000000000", "1000000000000001", "7D856F9A613063F2"},
    {"1111111111111111", "1111111111111111", "2466DD878B963C9D"},
    {"0123456789ABCDEF", "1111111111111111", "61F9C3802281B096"},
    {"1111111111111111", "0123456789ABCDEF", "7D0CC630AFDA1EC7"},
    {"FEDCBA9876543210", "0123456789ABCDEF", "0ACEAB0FC6A0A28D"},
    {"7CA110454A1A6E57", "01A1D6D039776742", "59C68245EB05282B"},
    {"0131D9619DC1376E", "5CD54CA83DEF57DA", "B1B8CC0B250F09A0"},
    {"07A1133E4A0B2686", "0248D43806F67172", "1730E5778BEA1DA4"},
    {"FEDCBA9876543210", "FFFFFFFFFFFFFFFF", "6B5C5A9C5D9E0A5A"},
};

TEST(Blowfish, PublishedVectors)
{
    for (const auto& v : kVectors)
        EXPECT_EQ(encryptOne(hex(v.key), hex(v.plain)), QByteArray(v.cipher)) << v.key;
}

// The variable-key-length set: prefixes of one key over one plain block.
TEST(Blowfish, PublishedVariableKeyLengths)
{
    const QByteArray key = hex("F0E1D2C3B4A5968778695A4B3C2D1E0F0011223344556677");
    const char* expected[] = {
        "F9AD597C49DB005E", "E91D21C1D961A6D6", "E9C2B70A1BC65CF3", "BE1E639408640F05", "B39E44481BDB1E6E",
        "9457AA83B1928C0D", "8BB77032F960629D", "E87A244E2CC85E82", "15750E7A4F4EC577", "122BA70B3AB64AE0",
        "3A833C9AFFC537F6", "9409DA87A90F6BF2", "884F80625060B8B4", "1F85031C19E11968", "79D9373A714CA34F",
        "93142887EE3BE15C", "03429E838CE2D14B", "A4299E27469FF67B", "AFD5AED1C1BC96A8", "10851C0E3858DA9F",
        "E6F51ED79B9DB21F", "64A6E14AFD36B46F", "80C7D7D45A5479AD", "05044B62FA52D080",
    };
    for (int n = 1; n <= 24; ++n)
        EXPECT_EQ(encryptOne(key.left(n), hex("FEDCBA9876543210")), QByteArray(expected[n - 1])) << n;
}

TEST(Blowfish, RefusesEmptyAndOverlongKeys)
{
    Blowfish bf;
    const QByteArray tooLong(57, 'k');
    EXPECT_FALSE(bf.setKey(reinterpret_cast<const std::uint8_t*>(tooLong.constData()), 57));
    EXPECT_FALSE(bf.hasKey());
    EXPECT_TRUE(bf.setKey(reinterpret_cast<const std::uint8_t*>(tooLong.constData()), 56));
}

class Cipher : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(InitCipherKey(QString::fromLatin1(kDefaultCipherKey))); }
};

TEST_F(Cipher, KnownTextsUnderTheDefaultKey)
{
    // Values computed independently for the default key.
    EXPECT_EQ(CryptText("KELPO", "E"), "C2F41E89C246695A");
    EXPECT_EQ(CryptText("", "e"), "E25BBB2A80582FE4");
    EXPECT_EQ(CryptText("ADMIN1", "E"), "265D97863C0D8A05");
    EXPECT_EQ(CryptText("ABCDEFG", "E"), "B9F0C33C04899A05");
    EXPECT_EQ(CryptText("PASSWORD", "E"), "001EE5B43947C908E25BBB2A80582FE4");
}

TEST_F(Cipher, LengthRules)
{
    const struct {
        int chars;
        int digits;
    } cases[] = {{0, 16}, {7, 16}, {8, 32}, {15, 32}, {16, 48}, {23, 48}, {24, 64}};
    for (const auto& c : cases) {
        const QString text(c.chars, QLatin1Char('x'));
        EXPECT_EQ(CryptText(text, "E").size(), c.digits) << c.chars;
        EXPECT_EQ(CryptText(CryptText(text, "E"), "D"), text);
    }
}

TEST_F(Cipher, RoundTripKeepsBlanksControlsAndCodePageLetters)
{
    for (const QString& text : {QString(" a b  "), QString("x\t\r\n"), QString::fromUtf8("Äpfel Größe é €"), QString("12345678")})
        EXPECT_EQ(CryptText(CryptText(text, "E"), "D"), text);
    // A password is checked by enciphering it again: the same text gives the
    // same hexadecimal text every time, and that deciphers to the text.
    const QString once = CryptText("same", "E");
    EXPECT_EQ(CryptText("same", "E"), once);
    EXPECT_EQ(CryptText(once, "D"), QStringLiteral("same"));
}

TEST_F(Cipher, DecipherAcceptsLowerCaseOddLengthAndDropsPartialBlocks)
{
    EXPECT_EQ(CryptText("c2f41e89c246695a", "D"), "KELPO");
    EXPECT_EQ(CryptText("C2F41E89C246695A12", "D"), "KELPO");  // trailing partial block dropped
    EXPECT_EQ(CryptText("", "D"), "");
    EXPECT_EQ(CryptText("ABCD", "D"), "");  // no whole block
    // An odd length is read with "0" appended.
    EXPECT_EQ(CryptText("C2F41E89C246695", "D"), CryptText("C2F41E89C2466950", "D"));
    // A pair that does not begin with a hexadecimal digit reads as byte 0.
    EXPECT_EQ(CryptText("zzF41E89C246695A", "D"), CryptText("00F41E89C246695A", "D"));
}

TEST_F(Cipher, UnpaddingLooksAtTheLastByteOnly)
{
    // A block whose plain last byte is 0 keeps all eight bytes.
    QByteArray plain("ABCDEFG");
    plain.append(char(0));
    const QByteArray cipher = EncryptBytes(plain).left(8);
    EXPECT_EQ(DecryptBytes(cipher), plain);
    // A last byte of 3 removes three bytes without looking at the others.
    QByteArray three("ABCDEFG");
    three.append(char(3));
    EXPECT_EQ(DecryptBytes(EncryptBytes(three).left(8)), QByteArray("ABCDE"));
}

TEST_F(Cipher, OverlongKeyLeavesScheduleAsItWas)
{
    const QString before = CryptText("KELPO", "E");
    EXPECT_FALSE(InitCipherKey(QString(57, QLatin1Char('k'))));
    EXPECT_EQ(CryptText("KELPO", "E"), before);
    EXPECT_TRUE(InitCipherKey("another key"));
    EXPECT_NE(CryptText("KELPO", "E"), before);
}

TEST(Scramble, RoundTripFromTheSameState)
{
    qint16 state = kScrambleSeed;
    const auto scrambled = ScrambleText("Secret 42", "E", state);
    ASSERT_TRUE(scrambled.has_value());
    EXPECT_NE(*scrambled, "Secret 42");
    state = kScrambleSeed;
    const auto plain = ScrambleText(*scrambled, "D", state);
    ASSERT_TRUE(plain.has_value());
    EXPECT_EQ(*plain, "Secret 42");
}

TEST(Scramble, ShiftOutsideTheCodePageFails)
{
    // From the seed the first shift is negative when scrambling.
    qint16 state = kScrambleSeed;
    EXPECT_FALSE(ScrambleText(QString(QChar(0)), "E", state).has_value());
    state = kScrambleSeed;
    EXPECT_TRUE(ScrambleText(QString(QChar(0)), "D", state).has_value());
}

}  // namespace
}  // namespace voran
