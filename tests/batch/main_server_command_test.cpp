// mok2 with the main database on a server: db create and db copy-main make and fill it,
// recognize --main-db applies its learned words to the regions of a folder; a server that cannot
// be reached is named, and an address with a password is refused without being repeated.
#include <gtest/gtest.h>

#include <cstdio>

#include "batch_test_util.h"
#include "support/test_server.h"

namespace mok::batch {
namespace {

// Runs a shell command line; gives its exit status and what it printed (both streams).
std::pair<int, std::string> Shell(const std::string& command) {
  std::FILE* pipe = ::popen((command + " 2>&1 </dev/null").c_str(), "r");
  std::string out;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;)
    out.append(buffer, n);
  const int status = ::pclose(pipe);
  return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, out};
}

TEST(MainServerCommand, CreateCopyAndRecognizeAgainstTheServer) {
  mok::test::TestServer* server = mok::test::TestServer::Get();
  ASSERT_TRUE(server);
  const std::string name = text::ToUtf8(server->NewDatabase());
  test::TempDir work;
  const std::string tool = std::string(MOK2_EXE) + " ";
  const std::string folder = (work / "db").string();
  // The sample's regions with a learned word of their own, onto the server made by db create.
  ASSERT_EQ(Shell("cp -r '" MOK_SAMPLE_DB "' '" + folder + "'").first, 0);
  const auto [created, createdSays] = Shell(tool + "db create '" + name + "'");
  EXPECT_EQ(created, 0) << createdSays;
  EXPECT_NE(createdSays.find("47 prefectures"), std::string::npos) << createdSays;
  EXPECT_NE(Shell(tool + "db create '" + name + "'").first, 0) << "exists already";
  ASSERT_EQ(Shell("sqlite3 '" + folder +
                  "/mok2.sqlite' \"insert into 学習 values (0, 3, 'まるのうち', '丸の内', 0)\"")
                .first,
            0);
  const auto [copied, copiedSays] = Shell(tool + "db copy-main '" + folder + "' '" + name + "'");
  EXPECT_EQ(copied, 0) << copiedSays;
  EXPECT_NE(copiedSays.find("1 learned words"), std::string::npos) << copiedSays;
  ASSERT_EQ(Shell("rm '" + folder + "/mok2.sqlite'").first, 0);

  const std::string recognize = tool + "recognize --db-dir '" + folder + "' --region 東京都 ";
  const auto [converted, result] =
      Shell(recognize + "--main-db '" + name + "' '東京都千代田区まるのうち1-1-1'");
  EXPECT_EQ(converted, 0) << result;
  EXPECT_EQ(result, "0\t丸の内一丁目１,13101,9,-35327.297,-5986.016,35.68156,139.767201\n");

  // A server that is not there is named; a password is refused and never repeated.
  const std::string away = "postgresql:///mok?host=" + (work / "nothing").string();
  const auto [failed, says] = Shell(recognize + "--main-db '" + away + "' 'x'");
  EXPECT_EQ(failed, 1);
  EXPECT_NE(says.find("メインデータベース " + away + " に接続できません。"), std::string::npos)
      << says;
  const auto [refused, refusal] =
      Shell(recognize + "--main-db 'postgresql://clerk:secret@db.example/mok' 'x'");
  EXPECT_EQ(refused, 1);
  EXPECT_NE(refusal.find("~/.pgpass"), std::string::npos) << refusal;
  EXPECT_EQ(refusal.find("secret"), std::string::npos) << refusal;
}

}  // namespace
}  // namespace mok::batch
