// TmvGameEngine.WordService against the stand-in cloud's game data.
#include "host/services/mv_game_engine.h"
#include "host/testsupport/host_standin.h"
#include "services/cloud/auth_service.h"
#include "services/session_globals.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace {

// Sets the session globals before each test and clears the two GUIDs after it. installedAuth is
// declared after auth, so it is built after auth and destroyed before it.
class GameEngine : public hosttest::StandInTest {
protected:
    GameEngine()
    {
        services::SetWindowsDeviceInfo();
        services::AppEdition = 1;
        services::ActiveFirmGUID = QStringLiteral("F1000000-0000-4000-8000-00000000000F");
        services::ActiveProjectGUID = QStringLiteral("D1000000-0000-4000-8000-0000000000D1");
    }
    ~GameEngine() override
    {
        services::ActiveFirmGUID.clear();
        services::ActiveProjectGUID.clear();
    }

    services::TAuthService auth;
    services::ScopedAuthService installedAuth{auth};
};

} // namespace

TEST_F(GameEngine, WordServiceWritesTheWordAndItsMeaningAsJson)
{
    // Logs in before any call; ASSERT stops the test if the login fails.
    ASSERT_TRUE(auth.UserLogin(QStringLiteral("alice@example.com"), QStringLiteral("Secret1"), services::cltNormal));
    host::TmvGameEngine engine;

    const QString word = engine.WordService(QStringLiteral("WORD"), QStringLiteral("kedi"));
    // Written without blanks, the members in order, the cloud's texts escaped.
    EXPECT_EQ(word, QStringLiteral("{\"Word\":\"kedi\",\"MeanText\":\"cat, \\\"Felis\\\" \\\\ ğüşıöç\\nline\"}"));
    // Parsing the text back checks that it is valid JSON with exactly the two members.
    const auto parsed = nlohmann::ordered_json::parse(word.toStdString());
    EXPECT_EQ(parsed.size(), 2u);
    EXPECT_EQ(parsed["MeanText"], "cat, \"Felis\" \\ ğüşıöç\nline");

    // A backslash typed into the text is not read as the start of an escape.
    EXPECT_EQ(engine.WordService(QStringLiteral("WORD"), QStringLiteral("path")),
              QStringLiteral(R"({"Word":"C:\\temp\\u00e7","MeanText":"a \\n b"})"));

    // An answer without a Word field gives the empty text, and so does an unknown command.
    EXPECT_EQ(engine.WordService(QStringLiteral("WORD"), QStringLiteral("none")), QString());
    EXPECT_EQ(engine.WordService(QStringLiteral("OTHER"), QStringLiteral("x")), QString());
}
