/*
 * Tests Pastrel's Encrypt and Decrypt, with a key that each test gets from VORNA_CIPHER_KEY and
 * that is removed afterwards. The helpers run each call into a 256-byte buffer and keep the result
 * only on PASTREL_OK. The tests cover round trips, different output for the same input, refusal of
 * results that would not fit, altered or foreign input, a missing key and bad arguments.
 */
#include <gtest/gtest.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "Pastrel.h"

namespace {

class PastrelTest : public ::testing::Test {
 protected:
  void SetUp() override { setenv("VORNA_CIPHER_KEY", "chave de teste", 1); }
  void TearDown() override { unsetenv("VORNA_CIPHER_KEY"); }

  // On any code but PASTREL_OK the output is set to empty, so a refused call never leaves stale
  // text.
  static int Enc(const std::string& in, std::string& out) {
    char buf[256];
    int r = Encrypt(in.c_str(), buf, sizeof buf);
    out = r == PASTREL_OK ? buf : "";
    return r;
  }
  static int Dec(const std::string& in, std::string& out) {
    char buf[256];
    int r = Decrypt(in.c_str(), buf, sizeof buf);
    out = r == PASTREL_OK ? buf : "";
    return r;
  }
};

TEST_F(PastrelTest, DecryptGivesBackWhatEncryptWasGiven) {
  // 151 characters is the longest plain text these tests expect to fit; 152 is refused below.
  for (const std::string& plain :
       std::vector<std::string>{"", "a", "senha123", "Ação_&%$#@!", std::string(151, 'x')}) {
    std::string cipher, back;
    ASSERT_EQ(Enc(plain, cipher), PASTREL_OK) << plain;
    EXPECT_LE(cipher.size(), 255u);
    // Texts shorter than 8 characters are skipped because they could appear in the cipher by
    // chance.
    if (plain.size() >= 8) {
      EXPECT_EQ(cipher.find(plain), std::string::npos) << "plain text shows";
    }
    for (unsigned char c : cipher) EXPECT_TRUE(c > 32 && c < 127) << "not printable";
    ASSERT_EQ(Dec(cipher, back), PASTREL_OK);
    EXPECT_EQ(back, plain);
  }
}

TEST_F(PastrelTest, SameTextTwiceGivesDifferentCiphers) {
  std::string a, b;
  ASSERT_EQ(Enc("senha", a), PASTREL_OK);
  ASSERT_EQ(Enc("senha", b), PASTREL_OK);
  EXPECT_NE(a, b);
}

TEST_F(PastrelTest, ResultThatWouldNotFitIsRefusedNotCut) {
  std::string out;
  EXPECT_EQ(Enc(std::string(152, 'x'), out), PASTREL_TOO_LONG);
  EXPECT_EQ(Enc(std::string(300, 'x'), out), PASTREL_TOO_LONG);
  EXPECT_EQ(out, "");
}

TEST_F(PastrelTest, AlteredPlainOrForeignTextIsRefused) {
  std::string cipher, out;
  ASSERT_EQ(Enc("senha", cipher), PASTREL_OK);
  std::string altered = cipher;
  // The middle character is set to 'A', or to 'B' when it already is 'A', so it always changes.
  altered[altered.size() / 2] = altered[altered.size() / 2] == 'A' ? 'B' : 'A';
  EXPECT_EQ(Dec(altered, out), PASTREL_NOT_CIPHER);
  EXPECT_EQ(Dec("senha em claro", out), PASTREL_NOT_CIPHER);
  EXPECT_EQ(Dec("", out), PASTREL_NOT_CIPHER);

  setenv("VORNA_CIPHER_KEY", "outra chave", 1);
  // A cipher made under one key is refused under another.
  EXPECT_EQ(Dec(cipher, out), PASTREL_NOT_CIPHER);
}

TEST_F(PastrelTest, MissingKeyIsAClearError) {
  // Set but empty, so a vorna.ini left beside the binary by run.sh does not supply one.
  setenv("VORNA_CIPHER_KEY", "", 1);
  std::string out;
  EXPECT_EQ(Enc("senha", out), PASTREL_NO_KEY);
  EXPECT_EQ(Dec("qualquer", out), PASTREL_NO_KEY);
  EXPECT_NE(std::string(PastrelMessage(PASTREL_NO_KEY)).find("cipher_key"), std::string::npos);
}

TEST_F(PastrelTest, SmallBufferIsRefused) {
  char small[16];
  EXPECT_EQ(Encrypt("senha", small, sizeof small), PASTREL_BAD_ARGUMENT);
  // A null input is refused even when the buffer is large enough.
  EXPECT_EQ(Encrypt(nullptr, small, 256), PASTREL_BAD_ARGUMENT);
}

}  // namespace
